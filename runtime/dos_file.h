// DOS file handles, as a C runtime's open/read/write/close give them
// (int 21h functions 3Ch, 3Dh, 3Eh, 3Fh, 40h).  Names and buffers are
// real-mode addresses (PROGRAM_DATA objects, see machine.h).
#ifndef VIDPROBE_RUNTIME_DOS_FILE_H
#define VIDPROBE_RUNTIME_DOS_FILE_H

#include "machine/machine.h"

constexpr int DOS_STDOUT = 1;
constexpr int DOS_STDERR = 2;

// A handle (0 or more), or -1 when DOS refused.
int dos_create(RealAddress name);
int dos_open_read(RealAddress name);
// Bytes transferred, or -1.  A write of fewer bytes than asked means the
// disk is full.
int dos_read(int handle, RealAddress buffer, uint16_t count);
int dos_write(int handle, RealAddress buffer, uint16_t count);
// 0, or -1 when DOS refused (a file's last data not written).
int dos_close(int handle);

#endif
