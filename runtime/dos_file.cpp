#include "runtime/dos_file.h"
#include "machine/bios.h"
#include "runtime/text.h"

namespace {

RegisterSet with_buffer(uint16_t ax, RealAddress data)
{
    RegisterSet r = registers_cleared();
    r.ax = ax;
    r.ds = data.segment;
    r.dx = data.offset;
    return r;
}

int result(const RegisterSet& r) { return r.carry ? -1 : r.ax; }

// The last call that failed: DOS's error code, and the critical error that
// failed it, if one did.
struct Failure {
    uint16_t code;
    CriticalError critical;
};
Failure failure;

// Every call goes through here, so that a failure is the call's own: the
// critical error of an earlier call is forgotten first.
void call(RegisterSet& r)
{
    machine_forget_critical_error();
    dos_call(r);
    if (r.carry) {
        failure.code = r.ax;
        failure.critical = machine_critical_error();
    }
}

// A function that takes a handle in BX and nothing else.
RegisterSet handle_call(uint16_t ax, int handle)
{
    RegisterSet r = registers_cleared();
    r.ax = ax;
    r.bx = static_cast<uint16_t>(handle);
    call(r);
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

PROGRAM_DATA char temporary_name[DOS_PATH_MAX + 5];
PROGRAM_DATA char aside_name[DOS_PATH_MAX + 5];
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

bool is_separator(char c) { return c == '\\' || c == '/' || c == ':'; }

// Where the last part of a path begins: after its drive and folders.
int last_part(const char* path)
{
    int start = 0;
    for (int i = 0; path[i] != '\0'; ++i) {
        if (is_separator(path[i]))
            start = i + 1;
    }
    return start;
}

// The first letters of `part` are `name` (upper case), in any letter case.
bool begins_with(const char* part, const char* name)
{
    for (; *name != '\0'; ++part, ++name) {
        if (upper_case(*part) != *name)
            return false;
    }
    return true;
}

// The name of `part`, up to its extension, is `name`.
bool part_is(const char* part, const char* name)
{
    if (!begins_with(part, name))
        return false;
    char after = part[text_length(name)];
    return after == '\0' || after == '.';
}

// DOS keeps the first three letters of an extension: PC.$$$X is PC.$$$.
bool same_extension(const char* extension, const char* candidate)
{
    for (int i = 0; i < 3; ++i) {
        if (upper_case(extension[i]) != candidate[i])
            return false;
    }
    return true;
}

// The extensions a temporary or an aside name is given, in turn.
constexpr char SIBLING_LAST[] = "$0123456789";
constexpr int SIBLINGS = sizeof(SIBLING_LAST) - 1;

// Sibling `index` of `name` in `to`: the same folder and stem, the
// extension $$$, $$0, ... $$9; false when that is the name's own.
bool sibling_name(char* to, const char* name, int index)
{
    int part = last_part(name);
    const char* extension = "";
    int n = 0;
    for (; name[n] != '\0'; ++n) {
        if (n >= part && name[n] == '.') {
            extension = name + n + 1;
            break;
        }
        to[n] = name[n];
    }
    const char candidate[] = {'$', '$', SIBLING_LAST[index], '\0'};
    to[n] = '.';
    put_words(to + n + 1, candidate);
    return !same_extension(extension, candidate);
}

// create_new's answer when a file or folder has the name already.
constexpr int NAME_TAKEN = -3;

// A created file's handle; NAME_TAKEN when DOS says a file has the name
// (50h) or a folder (5h; 2h on DOSBox's folder drives); otherwise -1.  A
// critical error that failed the call takes no name, whatever the error:
// FreeDOS gives 5 for a write-protected disk, MS-DOS 53h.
int created(const RegisterSet& r)
{
    bool taken = r.ax == DOS_ERROR_FILE_EXISTS || r.ax == DOS_ERROR_ACCESS_DENIED || r.ax == DOS_ERROR_FILE_NOT_FOUND;
    return r.carry && taken && !machine_critical_error().seen ? NAME_TAKEN : result(r);
}

// Function 5Bh: a new file, never one that exists (CX = 0: a normal file).
// DOS 2 gives back AL = 0 and leaves AH, as for every function it does not
// know; there a file or folder of the name is looked for first (4300h).
int create_new(RealAddress name)
{
    RegisterSet r = with_name(function_ax(DOS_CREATE_NEW), name);
    call(r);
    if (r.ax == function_ax(DOS_CREATE_NEW)) {
        if (dos_attributes(name) >= 0)
            return NAME_TAKEN;
        r = with_name(function_ax(DOS_CREATE), name);
        call(r);
    }
    return created(r);
}

// The name as DOS is asked about it: a device's name as users write it,
// with a colon after it ("CON:", "CLOCK$:"), which FreeDOS takes for no
// device and no file, without its colon.  A drive's own colon stays.
RealAddress without_final_colon(RealAddress name)
{
    int n = 0;
    for (; n <= DOS_PATH_MAX; ++n) {
        asked_name[n] = static_cast<char>(read_real_byte(real_offset(name, static_cast<uint16_t>(n))));
        if (asked_name[n] == '\0')
            break;
    }
    if (n > DOS_PATH_MAX || n <= 2 || asked_name[n - 1] != ':')
        return name;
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

// The part of `path` from `in` up to a separator, at `out` as DOS keeps
// it (`out` is never past `in`); gives where the part ends.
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

// Standard output's writes, at every run of every program: the plain call.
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

bool is_dos_device_name(const char* path)
{
    const char* part = path + last_part(path);
    static const char* const DEVICES[] = {"CON", "PRN", "AUX", "NUL"};
    for (const char* device : DEVICES) {
        if (part_is(part, device))
            return true;
    }
    // COM1-COM9, LPT1-LPT9
    bool port = begins_with(part, "COM") || begins_with(part, "LPT");
    return port && part[3] >= '1' && part[3] <= '9' && (part[4] == '\0' || part[4] == '.');
}

bool dos_handle_is_device(int handle)
{
    RegisterSet r = handle_call(function_ax(DOS_IOCTL), handle);
    return !r.carry && (r.dx & DEVICE_INFO_IS_DEVICE);
}

bool dos_names_device(RealAddress name)
{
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

// ---- files the program has open ------------------------------------------------

namespace {

PROGRAM_DATA int kept_handle = -1;
PROGRAM_DATA const char* kept_words = "";
PROGRAM_DATA const char* in_use_words = "";

// What DOS tells of a handle's file, to know the file again by: its drive,
// time, date and size.  DOS gives no name for a handle, but two files of
// one drive with the same time to two seconds and the same size are rare.
struct FileMark {
    uint16_t drive, time, date;
    uint16_t size_low, size_high;
};

// Function 42h: the handle's position moved by CX:DX from `from`; DX:AX
// the new one.
RegisterSet seek(int handle, uint8_t from, uint16_t high, uint16_t low)
{
    RegisterSet r = registers_cleared();
    r.ax = function_ax(DOS_SEEK, from);
    r.bx = static_cast<uint16_t>(handle);
    r.cx = high;
    r.dx = low;
    call(r);
    return r;
}

// False for a device, or a handle DOS does not know.  The size is where
// the end is, the position put back afterwards.
bool mark_of(int handle, FileMark& mark)
{
    RegisterSet r = handle_call(function_ax(DOS_IOCTL), handle);
    if (r.carry || (r.dx & DEVICE_INFO_IS_DEVICE))
        return false;
    mark.drive = r.dx & DEVICE_INFO_DRIVE;
    r = handle_call(function_ax(DOS_FILE_TIME), handle);
    if (r.carry)
        return false;
    mark.time = r.cx;
    mark.date = r.dx;
    RegisterSet here = seek(handle, SEEK_FROM_HERE, 0, 0);
    if (here.carry)
        return false;
    r = seek(handle, SEEK_FROM_END, 0, 0);
    mark.size_low = r.ax;
    mark.size_high = r.dx;
    seek(handle, SEEK_FROM_START, here.dx, here.ax);
    return !r.carry;
}

bool same_mark(const FileMark& a, const FileMark& b)
{
    return a.drive == b.drive && a.time == b.time && a.date == b.date && a.size_low == b.size_low &&
           a.size_high == b.size_high;
}

// Whether `handle` has the file of that mark open.
bool handle_has(int handle, const FileMark& target)
{
    FileMark mark;
    return mark_of(handle, mark) && same_mark(mark, target);
}

// The words for the open handle that `name` is the file of, or nullptr.
const char* open_as(const char* name)
{
    int handle = dos_open_read(real_address_of(const_cast<char*>(name)));
    if (handle < 0)
        return nullptr; // no such file: nothing has it open
    FileMark target;
    bool marked = mark_of(handle, target);
    dos_close(handle);
    if (!marked)
        return nullptr;
    if (handle_has(DOS_STDOUT, target))
        return "this program's standard output";
    if (handle_has(DOS_STDERR, target))
        return "this program's standard error";
    if (kept_handle >= 0 && handle_has(kept_handle, target))
        return kept_words;
    return nullptr;
}

// ---- replacing a file ------------------------------------------------------------

// The temporary: the first sibling no file or folder has the name of.
int create_temporary(const char* name)
{
    for (int i = 0; i < SIBLINGS; ++i) {
        if (!sibling_name(temporary_name, name, i))
            continue;
        int handle = create_new(real_address_of(temporary_name));
        if (handle != NAME_TAKEN)
            return handle;
    }
    return DOS_REPLACEMENT_FAILED;
}

int rename_file(const char* from, const char* to)
{
    RegisterSet r = with_name(function_ax(DOS_RENAME), real_address_of(const_cast<char*>(from)));
    RealAddress target = real_address_of(const_cast<char*>(to));
    r.es = target.segment;
    r.di = target.offset;
    call(r);
    return r.carry ? -1 : 0;
}

// The old file renamed to the first sibling no file has the name of.
bool put_aside(const char* name)
{
    for (int i = 0; i < SIBLINGS; ++i) {
        if (sibling_name(aside_name, name, i) && dos_attributes(real_address_of(aside_name)) < 0)
            return rename_file(name, aside_name) == 0;
    }
    return false;
}

bool is_plain_file(const char* name)
{
    int attributes = dos_attributes(real_address_of(const_cast<char*>(name)));
    return attributes >= 0 && (attributes & DOS_ATTR_DIRECTORY) == 0;
}

// The temporary deleted, the old file (aside when `aside`) back at its
// name.  The failure to report stays the step's that failed.
DosReplaced undo(const char* name, bool aside, DosReplaced why)
{
    Failure step = failure;
    bool back = !aside || rename_file(aside_name, name) == 0;
    if (back)
        dos_delete(real_address_of(temporary_name));
    failure = step;
    return back ? why : DOS_REPLACEMENT_STRANDED;
}

DosReplaced finish(const char* name, bool written)
{
    if (!written)
        return undo(name, false, DOS_REPLACEMENT_UNDONE);
    if (machine_break_pressed())
        return undo(name, false, DOS_REPLACEMENT_BROKEN);
    bool aside = is_plain_file(name);
    if (aside && !put_aside(name))
        return undo(name, false, DOS_REPLACEMENT_UNDONE);
    if (machine_break_pressed())
        return undo(name, aside, DOS_REPLACEMENT_BROKEN);
    if (rename_file(temporary_name, name) != 0)
        return undo(name, aside, DOS_REPLACEMENT_UNDONE);
    if (aside) // a failure leaves the old file aside, the new one in place
        dos_delete(real_address_of(aside_name));
    return DOS_REPLACED;
}

} // namespace

void dos_keep_open(int handle, const char* words)
{
    kept_handle = handle;
    kept_words = words;
}

const char* dos_replacement_in_use() { return in_use_words; }

int dos_create_replacement(const char* name)
{
    int attributes = dos_attributes(real_address_of(const_cast<char*>(name)));
    if (attributes >= 0 && (attributes & (DOS_ATTR_READ_ONLY | DOS_ATTR_DIRECTORY)) == DOS_ATTR_READ_ONLY)
        return DOS_REPLACEMENT_READ_ONLY;
    const char* words = open_as(name);
    if (words != nullptr) {
        in_use_words = words;
        return DOS_REPLACEMENT_IN_USE;
    }
    machine_catch_breaks();
    int handle = create_temporary(name);
    if (handle < 0)
        machine_release_breaks();
    return handle;
}

DosReplaced dos_finish_replacement(const char* name, bool written)
{
    DosReplaced result = finish(name, written);
    machine_release_breaks();
    return result;
}

const char* dos_replacement_temporary() { return temporary_name; }
const char* dos_replacement_aside() { return aside_name; }

int dos_close(int handle) { return handle_call(function_ax(DOS_CLOSE), handle).carry ? -1 : 0; }
