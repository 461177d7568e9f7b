// The DOS numbers and tables that the simulated PC's DOS and the boot
// disk's monitor (tests/boot/, through monitor_facts.cpp) both model:
// handles, the drive, the device words, int 24h's questions and the
// devices a DOS knows by name.  Plain constants, for the DOS build's
// compiler too.
#ifndef VIDPROBE_SIM_DOS_TABLES_H
#define VIDPROBE_SIM_DOS_TABLES_H

#include "machine/bios.h"

#include <stdint.h>

// A process's handles: 0 to 4 the standard devices, then its files.
constexpr uint16_t HANDLES_MAX = 20;
constexpr uint16_t FIRST_FILE_HANDLE = 5;
constexpr uint16_t FILE_HANDLES_MAX = HANDLES_MAX - FIRST_FILE_HANDLE;

// The one disk, drive C: (0 is A:).
constexpr uint8_t DRIVE_C = 2;

// IOCTL 4400h's device word.  A file's gives its drive; a device's says
// it is one, a character device (its driver's attribute) not at its end,
// with its kind's bits.
constexpr uint16_t DEVICE_WORD_FILE = DRIVE_C & DEVICE_INFO_DRIVE;
constexpr uint16_t DEVICE_CHARACTER = 0x8000;
constexpr uint16_t DEVICE_NOT_AT_END = 0x0040;
constexpr uint16_t DEVICE_WORD = DEVICE_CHARACTER | DEVICE_INFO_IS_DEVICE | DEVICE_NOT_AT_END;
constexpr uint16_t DEVICE_CONSOLE_IN = 0x01;
constexpr uint16_t DEVICE_INT29_OUT = 0x10;
constexpr uint16_t DEVICE_CONSOLE = DEVICE_CONSOLE_IN | DEVICE_INFO_CONSOLE_OUT | DEVICE_INT29_OUT;
constexpr uint16_t DEVICE_NUL = 0x04;
constexpr uint16_t DEVICE_CLOCK = 0x08;

// int 24h's AH: the answers allowed (fail 08h, retry 10h, ignore 20h); for
// a disk, 01h when it was a write, the area bits 0 as FreeDOS leaves them;
// for a device, CRITICAL_NOT_A_DISK and no write bit.
constexpr uint8_t CRITICAL_ALLOWED = 0x38;
constexpr uint8_t CRITICAL_DISK_WRITE = CRITICAL_ALLOWED | 0x01;
constexpr uint8_t CRITICAL_DEVICE = CRITICAL_NOT_A_DISK | CRITICAL_ALLOWED;
// The handler's answers in AL, besides CRITICAL_FAIL.
constexpr uint8_t CRITICAL_IGNORE = 0;
constexpr uint8_t CRITICAL_RETRY = 1;
constexpr uint8_t CRITICAL_ABORT = 2;

// The clock moves its date and time in records of six bytes; a transfer of
// another length is a request of a bad length (FreeDOS kernel/sysclk.c).
constexpr uint16_t CLOCK_RECORD_BYTES = 6;
constexpr uint8_t CRITICAL_BAD_LENGTH = 0x05;

// A device's name, at most 8 characters, and its device word.
struct DosDevice {
    const char* name;
    uint16_t word;
};
constexpr unsigned DEVICE_NAME_MAX = 8;

// A DOS kernel's own devices (FreeDOS kernel/io.asm and kernel/kernel.asm).
constexpr DosDevice KERNEL_DEVICES[] = {
    {"NUL", DEVICE_WORD | DEVICE_NUL}, {"CON", DEVICE_WORD | DEVICE_CONSOLE},
    {"PRN", DEVICE_WORD},              {"AUX", DEVICE_WORD},
    {"LPT1", DEVICE_WORD},             {"LPT2", DEVICE_WORD},
    {"LPT3", DEVICE_WORD},             {"COM1", DEVICE_WORD},
    {"COM2", DEVICE_WORD},             {"COM3", DEVICE_WORD},
    {"COM4", DEVICE_WORD},             {"CLOCK$", DEVICE_WORD | DEVICE_CLOCK},
};
// DOSBox's DOS: its console, NUL, the printer and the serial ports it sets up.
constexpr DosDevice DOSBOX_DEVICES[] = {
    {"CON", DEVICE_WORD | DEVICE_CONSOLE},
    {"NUL", DEVICE_WORD | DEVICE_NUL},
    {"PRN", DEVICE_WORD},
    {"LPT1", DEVICE_WORD},
    {"AUX", DEVICE_WORD},
    {"COM1", DEVICE_WORD},
    {"COM2", DEVICE_WORD},
};

#endif
