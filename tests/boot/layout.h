// The layout of the test boot disk and of memory while it runs: the one
// statement of it, BOOT_LAYOUT.  The host side (tests/firmware/boot_disk.*)
// that writes the disk and reads the records takes its constants from this
// header; the boot sector and the monitor include layout_facts.inc, which
// layout_facts.cpp makes of the same list (machine/dos/asm_facts.h).
//
// Disk (512-byte sectors, read by LBA):
//   sector 0                   the boot sector
//   sectors 1 .. 64            the monitor (32 KiB, zero padded)
//   sectors 65 on              the job: a 2 KiB header, then the files
//
// Memory:
//   0800:0000                  the monitor, its data and its stack (64 KiB)
//   1800:0000 on               the programs, each .COM at a fresh PSP above
//                              the resident ones before it
//   3000:0000 on               the job as read from the disk
//   above the job              the files the programs create, to the top of
//                              conventional memory (0040:0013)
//
// Records go through port E9h: "VPR{", type, dword length, the data, the
// data's byte sum (mod 256), "}".  A redirected standard output is sent as
// the file "@STDOUT", a name no DOS program can create, or under the name
// the job gives it (as "> NAME" creates it); the commands whose output is
// redirected write one after the other into it.
#ifndef VIDPROBE_TESTS_BOOT_LAYOUT_H
#define VIDPROBE_TESTS_BOOT_LAYOUT_H

#include <stdint.h>

// Each FACT(NAME, value): a constant of namespace boot_layout, and a fact
// for the nasm sources.
#define BOOT_LAYOUT(FACT)                                                                                          \
    FACT(SECTOR_BYTES, 512)                                                                                        \
    FACT(MONITOR_SEGMENT, 0x0800)                                                                                  \
    FACT(MONITOR_LBA, 1)                                                                                           \
    FACT(MONITOR_SECTORS, 64)                                                                                      \
    FACT(PROGRAM_SEGMENT, 0x1800)                                                                                  \
    FACT(JOB_SEGMENT, 0x3000)                                                                                      \
    FACT(JOB_LBA, MONITOR_LBA + MONITOR_SECTORS)                                                                   \
    FACT(JOB_HEADER_BYTES, 2048)                                                                                   \
    /* The job header. */                                                                                          \
    FACT(JOB_MAGIC, 0)             /* "VPJOB1", NUL padded to 8 bytes */                                           \
    FACT(JOB_BYTES, 8)             /* dword: header and files */                                                   \
    FACT(JOB_MODE, 12)             /* byte: text mode to set, 3 or 7 */                                            \
    FACT(JOB_ROW, 13)              /* byte: cursor row, 0-based */                                                 \
    FACT(JOB_COL, 14)              /* byte: cursor column, 0-based (0 from the host) */                            \
    FACT(JOB_STDOUT_COMMANDS, 15)  /* byte: bit i set, command i's handle 1 is the file @STDOUT */                 \
    FACT(JOB_FILE_COUNT, 16)       /* word */                                                                      \
    FACT(JOB_COMMAND_COUNT, 18)    /* word */                                                                      \
    FACT(JOB_DOS_KERNEL, 20)       /* byte: 1, a DOS kernel's ways (see dos.inc); 0, DOSBox's DOS's */             \
    FACT(JOB_WRITE_PROTECTED, 21)  /* byte: 1, the disk refuses every write */                                     \
    FACT(JOB_DISK_FAULT_AT, 22)    /* word: the disk's write (1 the first) that fails as a write fault; 0 none */  \
    FACT(JOB_DISK_FAULTS, 24)      /* word: how many writes fail from there on (FFFFh: all) */                     \
    FACT(JOB_BREAK_AT, 26)         /* word: a kernel's Ctrl-Break before each command's Nth int 21h; 0 none */     \
    FACT(JOB_BREAK_FUNCTION, 28)   /* byte: only the calls of this AH counted for it; 0 all */                     \
    FACT(JOB_COMMANDS, 0x20)       /* COMMAND_BYTES each, at most COMMANDS_MAX */                                  \
    FACT(JOB_STDOUT_NAME, 0x2E0)   /* NAME_BYTES: the file @STDOUT's name instead, when not empty */               \
    FACT(JOB_FILES, 0x300)         /* FILE_ENTRY_BYTES each, at most JOB_FILES_MAX */                              \
    FACT(COMMAND_BYTES, 0x90)      /* program name (NAME_BYTES, NUL padded), then */                               \
    FACT(COMMAND_TAIL, 0x10)       /* the PSP's command tail (length, text, CR) */                                 \
    FACT(COMMANDS_MAX, 4)                                                                                          \
    FACT(NAME_BYTES, 16)                                                                                           \
    FACT(FILE_ENTRY_BYTES, 32)     /* name (NAME_BYTES, NUL padded), then */                                       \
    FACT(FILE_OFFSET, 16)          /* dword: offset in the job */                                                  \
    FACT(FILE_SIZE, 20)            /* dword */                                                                     \
    FACT(JOB_FILES_MAX, 32)                                                                                        \
    /* The ports. */                                                                                               \
    FACT(DEBUG_PORT, 0xE9)                                                                                         \
    FACT(QEMU_EXIT_PORT, 0xF4)     /* isa-debug-exit */                                                            \
    FACT(BOCHS_SHUTDOWN_PORT, 0x8900) /* "Shutdown" ends Bochs */                                                  \
    /* The records' types and what they hold. */                                                                   \
    FACT(RECORD_START, 'S')        /* after the mode set: the BIOS data area (256 bytes), then */                  \
    FACT(PALETTE_REGISTERS, 0x15)  /* the palette registers 00h-14h, PALETTE_REGISTERS bytes */                    \
    FACT(RECORD_TRAITS, 'T')       /* the teletype's scroll fill in mode 3 (machine.inc), then 1 */                \
                                   /* or 0 each: B000:3000, B800:3000 decoded in the job's mode */                 \
    FACT(RECORD_EXIT, 'X')         /* command index, 0 ended / 1 resident, status, paragraphs kept (word) */       \
    FACT(RECORD_VIDEO, 'V')        /* mode, cursor row, column, start line, end line, the BIOS data area */        \
    FACT(RECORD_PAGE, 'P')         /* the 4000 bytes of the text page (B000h in mode 7, else B800h) */             \
    FACT(RECORD_FILE, 'F')         /* a file created or renamed: name (NAME_BYTES, NUL padded), contents */        \
    FACT(RECORD_NAMES, 'N')        /* the name (NAME_BYTES) of every file on the disk at the end */                \
    FACT(RECORD_FAULT, 'E')        /* a line of text: what went wrong, where */                                    \
    FACT(RECORD_END, 'Z')          /* no data: every record has been sent */

namespace boot_layout {

#define BOOT_LAYOUT_CONSTANT(name, value) constexpr uint32_t name = value;
BOOT_LAYOUT(BOOT_LAYOUT_CONSTANT)
#undef BOOT_LAYOUT_CONSTANT

} // namespace boot_layout

#endif
