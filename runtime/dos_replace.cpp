// Files replaced only when written whole (runtime/dos_file.h): the
// temporary beside the old file, the old file put aside and back, and the
// files the program has open, which it never replaces.
#include "runtime/dos_file.h"
#include "machine/bios.h"
#include "runtime/dos_call.h"
#include "runtime/error_line.h"
#include "runtime/text.h"

using namespace dos_file_internal;

namespace {

PROGRAM_DATA char temporary_name[DOS_PATH_MAX + 5];
PROGRAM_DATA char aside_name[DOS_PATH_MAX + 5];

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
// (50h) or a folder (5h or 2h, as DOSes differ); otherwise -1.  A call
// that a critical error failed is no name taken, whatever its error code.
int created(const RegisterSet& r)
{
    bool taken = r.ax == DOS_ERROR_FILE_EXISTS || r.ax == DOS_ERROR_ACCESS_DENIED || r.ax == DOS_ERROR_FILE_NOT_FOUND;
    return r.carry && taken && !machine_critical_error().seen ? NAME_TAKEN : result(r);
}

// Function 5Bh: a new file, never one that exists (CX = 0: a normal file).
// DOS 2 has no 5Bh and answers AL = 0, AH as it was, as for any function it
// does not know: there the name is looked up (4300h), then created (3Ch).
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

// ---- files the program has open --------------------------------------------

PROGRAM_DATA int kept_handle = -1;
PROGRAM_DATA const char* kept_words = "";
PROGRAM_DATA const char* in_use_words = "";

// What DOS tells of a handle's file, to know the file again by: its drive,
// time, date and size.  DOS gives no name for a handle, and two files of
// one drive with the same size and time to two seconds are rare.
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

// The mark of a handle's file; false for a device, or a handle DOS does
// not know.  The size is a seek to the end, the position put back after.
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

// A kernel keeps the size of a file being written in the handle's own
// entry until a handle on the file is closed: closing a duplicate (45h,
// 3Eh) writes it to the directory entry, as DOS 2 commits a file.  A seek
// first writes out what DOSBox's DOS still holds in its host buffer.
void commit(int handle)
{
    seek(handle, SEEK_FROM_HERE, 0, 0);
    RegisterSet r = handle_call(function_ax(DOS_DUPLICATE_HANDLE), handle);
    if (!r.carry)
        dos_close(r.ax);
}

// The words for the open handle that `name` is the file of, or nullptr.
// The program's handles are committed first, so that an open of the name
// reads the size their writes gave the file.
const char* open_as(const char* name)
{
    commit(DOS_STDOUT);
    commit(DOS_STDERR);
    if (kept_handle >= 0)
        commit(kept_handle);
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

// ---- replacing a file ------------------------------------------------------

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

// Gives the old file its name back when it was put aside, then deletes the
// temporary; when that rename fails, both stay.  The failure to report is
// still that of the step that failed.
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
        return undo(name, false, DOS_REPLACEMENT_UNWRITTEN);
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

// Each line is `before`, the name, `after` and `words`; a stranded one
// goes on to where the new file is.
void runtime_internal::error_replacement(const char* name, int result, const char* made)
{
    const char* before = "";
    const char* after = ": ";
    const char* words = "";
    switch (result) {
    case DOS_REPLACEMENT_READ_ONLY:
        after = " is read-only";
        break;
    case DOS_REPLACEMENT_IN_USE:
        after = " is ";
        words = in_use_words;
        break;
    case DOS_REPLACEMENT_BROKEN:
        before = "Ctrl-Break: ";
        after = " left as it was";
        break;
    case DOS_REPLACEMENT_STRANDED:
        before = "the old ";
        after = " is in ";
        words = aside_name;
        break;
    default: // DOS_REPLACEMENT_FAILED, DOS_REPLACEMENT_UNDONE, DOS_REPLACEMENT_UNWRITTEN
        before = result == DOS_REPLACEMENT_UNWRITTEN ? "cannot write " : "cannot create ";
        words = dos_failure_words();
    }
    error_text(before);
    error_text(name);
    error_text(after);
    error_text(words);
    if (result == DOS_REPLACEMENT_STRANDED) {
        error_text(", the ");
        error_text(made);
        error_text(" in ");
        error_text(temporary_name);
    }
}
