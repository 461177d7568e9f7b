#include "runtime/dos_file.h"
#include "machine/bios.h"
#include "runtime/dos_call.h"
#include "runtime/text.h"

using namespace dos_file_internal;

namespace {

RegisterSet with_buffer(uint16_t ax, RealAddress data)
{
    RegisterSet r = registers_cleared();
    r.ax = ax;
    r.ds = data.segment;
    r.dx = data.offset;
    return r;
}

// Functions 3Fh and 40h: count bytes between a handle and a buffer.
RegisterSet transfer(uint16_t ax, int handle, RealAddress buffer, uint16_t count)
{
    RegisterSet r = with_buffer(ax, buffer);
    r.bx = static_cast<uint16_t>(handle);
    r.cx = count;
    return r;
}

PROGRAM_DATA char asked_name[DOS_PATH_MAX + 1]; // the name dos_names_device asks about
PROGRAM_DATA bool critical_errors_taken = false;
char failure_words[40];

// Before the first call that names a file: a critical error fails the
// call instead of asking the user.
void take_critical_errors()
{
    if (!critical_errors_taken) {
        machine_fail_critical_errors();
        critical_errors_taken = true;
    }
}

bool is_separator(char c) { return c == '\\' || c == '/' || c == ':'; }

} // namespace

namespace dos_file_internal {

Failure failure;

void call(RegisterSet& r)
{
    machine_forget_critical_error();
    dos_call(r);
    if (r.carry) {
        failure.code = r.ax;
        failure.critical = machine_critical_error();
    }
}

RegisterSet handle_call(uint16_t ax, int handle)
{
    RegisterSet r = registers_cleared();
    r.ax = ax;
    r.bx = static_cast<uint16_t>(handle);
    call(r);
    return r;
}

int result(const RegisterSet& r) { return r.carry ? -1 : r.ax; }

RegisterSet with_name(uint16_t ax, RealAddress name)
{
    take_critical_errors();
    return with_buffer(ax, name);
}

char* put_words(char* to, const char* words)
{
    while (*words != '\0')
        *to++ = *words++;
    *to = '\0';
    return to;
}

int last_part(const char* path)
{
    int start = 0;
    for (int i = 0; path[i] != '\0'; ++i) {
        if (is_separator(path[i]))
            start = i + 1;
    }
    return start;
}

} // namespace dos_file_internal

namespace {

// A number's decimal digits.
void put_number(char* to, unsigned n)
{
    char digits[6];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    while (count > 0)
        *to++ = digits[--count];
    *to = '\0';
}

// The name of `part`, up to its extension, is `name`.
bool part_is(const char* part, const char* name)
{
    if (!begins_in_any_case(part, name))
        return false;
    char after = part[text_length(name)];
    return after == '\0' || after == '.';
}

// The last part of `path` is one of DOS's own device names.
bool is_dos_device_name(const char* path)
{
    const char* part = path + last_part(path);
    static const char* const DEVICES[] = {"CON", "PRN", "AUX", "NUL"};
    for (const char* device : DEVICES) {
        if (part_is(part, device))
            return true;
    }
    // COM1-COM9, LPT1-LPT9
    bool port = begins_in_any_case(part, "COM") || begins_in_any_case(part, "LPT");
    return port && part[3] >= '1' && part[3] <= '9' && (part[4] == '\0' || part[4] == '.');
}

// The name to ask DOS about: without a colon at its end, as users write a
// device ("CON:", "CLOCK$:"), which a DOS kernel takes for no device and no
// file.  A drive's own colon ("A:") stays.
RealAddress without_final_colon(const char* name)
{
    int n = text_copy(asked_name, name, DOS_PATH_MAX);
    if (n <= 2 || asked_name[n - 1] != ':')
        return real_address_of(name);
    asked_name[n - 1] = '\0';
    return real_address_of(asked_name);
}

// DOS's words for its error codes, as its own messages give them.
const char* code_words(uint16_t code)
{
    switch (code) {
    case DOS_ERROR_FILE_NOT_FOUND:
        return "file not found";
    case DOS_ERROR_PATH_NOT_FOUND:
        return "path not found";
    case DOS_ERROR_TOO_MANY_FILES:
        return "too many open files";
    case DOS_ERROR_ACCESS_DENIED:
        return "access denied";
    case DOS_ERROR_INVALID_DRIVE:
        return "invalid drive";
    case DOS_ERROR_DISK_FULL:
        return "insufficient disk space";
    case DOS_ERROR_FILE_EXISTS:
        return "file exists";
    default:
        return nullptr;
    }
}

// A critical error in words: the drive and what it said.
void put_critical_words(char* at, const CriticalError& e)
{
    if (high_byte(e.ax) & CRITICAL_NOT_A_DISK) {
        put_words(at, "a device failed");
        return;
    }
    char drive[] = "drive A: ";
    drive[6] = static_cast<char>('A' + low_byte(e.ax));
    at = put_words(at, drive);
    uint8_t code = low_byte(e.di);
    put_words(at, code == CRITICAL_WRITE_PROTECTED ? "is write-protected"
                  : code == CRITICAL_NOT_READY     ? "is not ready"
                  : code == CRITICAL_WRITE_FAULT   ? "had a write fault"
                                                   : "failed");
}

// DOS keeps 8 characters of a name and 3 of its extension.
constexpr int NAME_CHARS = 8;
constexpr int EXTENSION_CHARS = 3;

// Writes the part of `path` from `in` to the next separator at `out`, as
// DOS keeps it (`out` is never past `in`); gives where the part ends.
int put_short_part(char* path, int in, int& out)
{
    int end = in, dot = -1, dots = 0;
    for (; path[end] != '\0' && !is_separator(path[end]); ++end) {
        if (path[end] == '.') {
            dot = end;
            ++dots;
        }
    }
    int name_end = dots == 1 ? dot : end;
    int name_limit = dots > 1 ? end : in + NAME_CHARS;
    for (int i = in; i < name_end && i < name_limit; ++i)
        path[out++] = upper_case(path[i]);
    if (dots == 1 && (dot + 1 < end || dot == in)) { // "PC." is PC; "." stays
        path[out++] = '.';
        for (int i = dot + 1; i < end && i <= dot + EXTENSION_CHARS; ++i)
            path[out++] = upper_case(path[i]);
    }
    return end;
}

} // namespace

int dos_create(RealAddress name)
{
    RegisterSet r = with_name(function_ax(DOS_CREATE), name); // CX = 0: a normal file
    call(r);
    return result(r);
}

int dos_open_read(RealAddress name)
{
    RegisterSet r = with_name(function_ax(DOS_OPEN), name);
    call(r);
    return result(r);
}

int dos_read(int handle, RealAddress buffer, uint16_t count)
{
    RegisterSet r = transfer(function_ax(DOS_READ), handle, buffer, count);
    call(r);
    return result(r);
}

// The plain call, for standard output's writes at every run of every
// program: no failure kept.
int dos_write(int handle, RealAddress buffer, uint16_t count)
{
    RegisterSet r = transfer(function_ax(DOS_WRITE), handle, buffer, count);
    dos_call(r);
    return result(r);
}

bool dos_write_whole(int handle, RealAddress buffer, uint16_t count)
{
    RegisterSet r = transfer(function_ax(DOS_WRITE), handle, buffer, count);
    call(r);
    if (!r.carry && r.ax < count)
        failure = Failure{DOS_ERROR_DISK_FULL, {}};
    return !r.carry && r.ax == count;
}

int dos_delete(RealAddress name)
{
    RegisterSet r = with_name(function_ax(DOS_DELETE), name);
    call(r);
    return r.carry ? -1 : 0;
}

bool dos_handle_is_device(int handle)
{
    RegisterSet r = handle_call(function_ax(DOS_IOCTL), handle);
    return !r.carry && (r.dx & DEVICE_INFO_IS_DEVICE);
}

bool dos_names_device(const char* name)
{
    if (is_dos_device_name(name))
        return true;
    int handle = dos_open_read(without_final_colon(name));
    if (handle < 0)
        return false;
    bool device = dos_handle_is_device(handle);
    dos_close(handle);
    return device;
}

const char* dos_failure_words()
{
    if (failure.critical.seen) {
        put_critical_words(failure_words, failure.critical);
    } else if (const char* words = code_words(failure.code)) {
        put_words(failure_words, words);
    } else {
        put_number(put_words(failure_words, "DOS error "), failure.code);
    }
    return failure_words;
}

void dos_short_name(char* path)
{
    int in = 0, out = 0;
    while (path[in] != '\0') {
        in = put_short_part(path, in, out);
        if (path[in] != '\0')
            path[out++] = path[in++]; // the separator
    }
    path[out] = '\0';
}

int dos_attributes(RealAddress name)
{
    RegisterSet r = with_name(function_ax(DOS_ATTRIBUTES), name);
    call(r);
    return r.carry ? -1 : r.cx;
}

int dos_close(int handle) { return handle_call(function_ax(DOS_CLOSE), handle).carry ? -1 : 0; }
