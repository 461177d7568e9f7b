// DOS file handles, as a C runtime's open/read/write/close give them
// (int 21h functions 3Ch, 3Dh, 3Eh, 3Fh, 40h, 43h), and files replaced
// only when written whole (5Bh, 41h, 56h).  Names and buffers are real-mode
// addresses (PROGRAM_DATA objects, see machine.h).
#ifndef VIDPROBE_RUNTIME_DOS_FILE_H
#define VIDPROBE_RUNTIME_DOS_FILE_H

#include "machine/machine.h"

constexpr int DOS_STDOUT = 1;
constexpr int DOS_STDERR = 2;

// The calls that name a file make a critical error (a write-protected
// disk, a drive without a disk) fail the call from then on, instead of
// DOS asking the user (machine_fail_critical_errors); the first such call
// installs the handler.
//
// A handle (0 or more), or -1 when DOS refused.
int dos_create(RealAddress name);
int dos_open_read(RealAddress name);
// Bytes transferred, or -1.  A write of fewer bytes than asked means the
// disk is full.  dos_write, standard output's, keeps no failure for
// dos_failure_words; dos_write_whole does, and says whether all `count`
// bytes were written: fewer fail as DOS_ERROR_DISK_FULL.
int dos_read(int handle, RealAddress buffer, uint16_t count);
int dos_write(int handle, RealAddress buffer, uint16_t count);
bool dos_write_whole(int handle, RealAddress buffer, uint16_t count);
// 0, or -1 when DOS refused (a file's last data not written).
int dos_close(int handle);
// 0, or -1 when DOS refused (no such file, say).
int dos_delete(RealAddress name);

// DOS opens the device of a device name (CON, PRN, AUX, NUL, COM1-COM9,
// LPT1-LPT9) in any folder and whatever the extension, so that a file
// written there goes to the screen, a printer or nowhere.  True when the
// last part of `path` is one, in any letter case.
bool is_dos_device_name(const char* path);

// Whether DOS takes a name for a character device, which no list of names
// can know (CLOCK$, the names drivers install, "CON:"): DOS is asked about a
// handle on it (IOCTL 4400h, bit 7 of DX).  dos_names_device opens the name
// for reading to ask and closes it again, without reading; a name that DOS
// cannot open is no device.  A colon at the end of the name is not asked
// about: "CON:" is CON wherever DOS would take it for anything.
bool dos_names_device(RealAddress name);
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

// A file replaced only when it was written whole, so that a full disk
// leaves the old one as it was.  dos_create_replacement creates a
// temporary file in the same folder, one that no file had the name of (the
// name with the extension $$$, or $$0 to $$9 when that one is taken or is
// the name's own), and gives its handle; or DOS_REPLACEMENT_FAILED; or
// DOS_REPLACEMENT_READ_ONLY, when `name` is a read-only file, which is
// never replaced (DOS's COPY refuses one too).  Once the temporary file is
// closed, dos_finish_replacement puts it in the place of `name` when
// `written` (DOS renames onto no existing file, so the old one is deleted
// first); otherwise, or when it cannot take the place (a folder of the
// name), it is deleted and the result is false; only when the old file was
// deleted and the rename failed all the same is it kept, as the one copy.
// `name` is a PROGRAM_DATA text of at most DOS_PATH_MAX characters.
constexpr int DOS_PATH_MAX = 127;
constexpr int DOS_REPLACEMENT_FAILED = -1;
constexpr int DOS_REPLACEMENT_READ_ONLY = -2;
int dos_create_replacement(const char* name);
bool dos_finish_replacement(const char* name, bool written);

#endif
