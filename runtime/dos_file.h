// DOS file handles, as a C runtime's open/read/write/close give them
// (int 21h functions 3Ch, 3Dh, 3Eh, 3Fh, 40h, 43h), and files replaced
// only when written whole (5Bh, 41h, 56h).  Names and buffers are real-mode
// addresses (PROGRAM_DATA objects, see machine.h).
#ifndef VIDPROBE_RUNTIME_DOS_FILE_H
#define VIDPROBE_RUNTIME_DOS_FILE_H

#include "machine/machine.h"

constexpr int DOS_STDOUT = 1;
constexpr int DOS_STDERR = 2;

// From the first call that names a file on, a critical error (a
// write-protected disk, a drive without a disk) fails the call instead of
// DOS asking the user: that call installs the handler
// (machine_fail_critical_errors).
//
// A handle (0 or more), or -1 when DOS refused.
int dos_create(RealAddress name);
int dos_open_read(RealAddress name);
// Bytes transferred, or -1; a write of fewer bytes than asked means the
// disk is full.  dos_write, standard output's, keeps no failure for
// dos_failure_words.  dos_write_whole does, and says whether all `count`
// bytes were written; fewer fail as DOS_ERROR_DISK_FULL.
int dos_read(int handle, RealAddress buffer, uint16_t count);
int dos_write(int handle, RealAddress buffer, uint16_t count);
bool dos_write_whole(int handle, RealAddress buffer, uint16_t count);
// 0, or -1 when DOS refused (a file's last data not written).
int dos_close(int handle);
// 0, or -1 when DOS refused (no such file, say).
int dos_delete(RealAddress name);

// Whether DOS takes a name for a character device, or has a handle on one.
// DOS opens the device of a device name (CON, PRN, AUX, NUL, COM1-COM9,
// LPT1-LPT9) in any folder and whatever the extension, so that a file
// written there goes to the screen, a printer or nowhere: a name whose
// last part is one, in any letter case, is a device.  No list of names
// tells the rest (CLOCK$, the names drivers install, "CON:"), so DOS is
// asked (IOCTL 4400h, bit 7 of DX): dos_names_device opens the name for
// reading and closes it unread; a name DOS cannot open is no device.  A
// colon at the end is left out of the question: where DOS takes "CON:" for
// anything, it is CON.  `name` is a PROGRAM_DATA text.
bool dos_names_device(const char* name);
bool dos_handle_is_device(int handle);

// Why the last call that failed did, in DOS's words for an error line:
// the critical error behind it ("drive B: is write-protected"), or its
// error code's ("path not found"; "DOS error 87" for a code without words).
const char* dos_failure_words();

// The name as DOS keeps it, in place: letters in upper case, and each part
// of the path cut to DOS's 8.3 as DOS cuts a longer one: at most 8
// characters before its dot and 3 after (LONGFILENAME.CAPTURE is
// LONGFILE.CAP, PC. is PC).  A part with a second dot, which DOS refuses,
// is kept whole, and so are the drive, "." and "..".
void dos_short_name(char* path);

// The attributes of a file or folder (function 4300h: DOS_ATTR_READ_ONLY,
// DOS_ATTR_DIRECTORY, ...), or -1 when there is none of the name.
int dos_attributes(RealAddress name);

// A file replaced only once the new one is written whole, so that neither
// a full or failing disk nor Ctrl-Break loses the old one.
//
// dos_create_replacement creates a temporary file in the same folder under
// a name no file had (the name with the extension $$$, or $$0 to $$9 when
// that one is taken or is the name's own) and gives its handle.  Otherwise
// it gives DOS_REPLACEMENT_FAILED; DOS_REPLACEMENT_READ_ONLY when `name` is
// a read-only file, which is never replaced; or DOS_REPLACEMENT_IN_USE when
// `name` is the file of the program's standard output or error, or of the
// handle given to dos_keep_open, as replacing it would take the file from
// under DOS's open handle.  From the creation until the replacement is
// finished, Ctrl-Break no longer ends the program: it is noted (machine.h).
//
// Once the temporary file is closed, dos_finish_replacement puts it in the
// place of `name` when `written`: the old file is renamed aside (to another
// such name), the temporary to `name`, and the old one deleted last.  Any
// failure before the temporary has the name, or a Ctrl-Break noted by then,
// deletes the temporary and renames the old file back.  Only when that
// rename fails too are both kept: DOS_REPLACEMENT_STRANDED, the old file
// under dos_replacement_aside(), the new one under
// dos_replacement_temporary().  A Ctrl-Break after the temporary has the
// name comes too late to undo anything: the replacement is done.
// `name` is a PROGRAM_DATA text of at most DOS_PATH_MAX characters.
constexpr int DOS_PATH_MAX = 127;
constexpr int DOS_REPLACEMENT_FAILED = -1;
constexpr int DOS_REPLACEMENT_READ_ONLY = -2;
constexpr int DOS_REPLACEMENT_IN_USE = -3;
int dos_create_replacement(const char* name);

enum DosReplaced {
    DOS_REPLACED,              // the new file has the name
    DOS_REPLACEMENT_UNWRITTEN, // not written: the old file as it was, if any
    DOS_REPLACEMENT_UNDONE,    // a step failed: the old file as it was, if any
    DOS_REPLACEMENT_BROKEN,    // Ctrl-Break: the old file as it was, if any
    DOS_REPLACEMENT_STRANDED,  // the old file aside, the new one in the temporary
};
DosReplaced dos_finish_replacement(const char* name, bool written);
const char* dos_replacement_temporary();
const char* dos_replacement_aside();

// What dos_create_replacement refused as DOS_REPLACEMENT_IN_USE, in words
// ("this program's standard output", or those given to dos_keep_open).
const char* dos_replacement_in_use();
// A handle whose file is never to be replaced while the program runs, and
// what it is in words for an error line.
void dos_keep_open(int handle, const char* words);

#endif
