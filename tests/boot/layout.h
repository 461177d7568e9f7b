// The layout of the test boot disk and of memory while it runs: the one
// statement of it.  The host side (tests/firmware/boot_disk.*) that writes
// the disk and reads the records includes this header; the boot sector and
// the monitor include layout.inc, which tests/boot/layout_inc.cpp makes of
// the same list (`make dos` writes it into build/dos/).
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
// the file "@STDOUT", a name no DOS program can create; the commands whose
// output is redirected write one after the other into it.
#ifndef VIDPROBE_TESTS_BOOT_LAYOUT_H
#define VIDPROBE_TESTS_BOOT_LAYOUT_H

#include <cstdint>

// Each entry: the name both sides use, and its value (an expression over
// the names before it).
#define BOOT_LAYOUT(X)                                                                                  \
    X(SECTOR_BYTES, 512)                                                                                \
    X(MONITOR_SEGMENT, 0x0800)                                                                          \
    X(MONITOR_LBA, 1)                                                                                   \
    X(MONITOR_SECTORS, 64)                                                                              \
    X(PROGRAM_SEGMENT, 0x1800)                                                                          \
    X(JOB_SEGMENT, 0x3000)                                                                              \
    X(JOB_LBA, MONITOR_LBA + MONITOR_SECTORS)                                                           \
    X(JOB_HEADER_BYTES, 2048)                                                                           \
    /* The job header. */                                                                               \
    X(JOB_MAGIC, 0)            /* "VPJOB1", NUL padded to 8 bytes */                                    \
    X(JOB_BYTES, 8)            /* dword: header and files */                                            \
    X(JOB_MODE, 12)            /* byte: text mode to set, 3 or 7 */                                     \
    X(JOB_ROW, 13)             /* byte: cursor row, 0-based */                                          \
    X(JOB_COL, 14)             /* byte: cursor column, 0-based (0 from the host) */                     \
    X(JOB_STDOUT_COMMANDS, 15) /* byte: bit i set, command i's handle 1 is the file @STDOUT */          \
    X(JOB_FILE_COUNT, 16)      /* word */                                                               \
    X(JOB_COMMAND_COUNT, 18)   /* word */                                                               \
    X(JOB_DOS_KERNEL, 20)      /* byte: 1, a DOS kernel's ways (see dos.inc); 0, DOSBox's DOS's */     \
    X(JOB_WRITE_PROTECTED, 21) /* byte: 1, the disk refuses every write */                              \
    X(JOB_COMMANDS, 0x20)      /* COMMAND_BYTES each, at most COMMANDS_MAX */                           \
    X(JOB_FILES, 0x300)        /* FILE_ENTRY_BYTES each, at most JOB_FILES_MAX */                       \
    X(COMMAND_BYTES, 0x90)     /* program name (NAME_BYTES, NUL padded), then */                        \
    X(COMMAND_TAIL, 0x10)      /* the PSP's command tail (length, text, CR) */                          \
    X(COMMANDS_MAX, 4)                                                                                  \
    X(NAME_BYTES, 16)                                                                                   \
    X(FILE_ENTRY_BYTES, 32)    /* name (NAME_BYTES, NUL padded), then */                                \
    X(FILE_OFFSET, 16)         /* dword: offset in the job */                                           \
    X(FILE_SIZE, 20)           /* dword */                                                              \
    X(JOB_FILES_MAX, 32)                                                                                \
    /* The ports. */                                                                                    \
    X(DEBUG_PORT, 0xE9)                                                                                 \
    X(QEMU_EXIT_PORT, 0xF4)         /* isa-debug-exit */                                                \
    X(BOCHS_SHUTDOWN_PORT, 0x8900)  /* "Shutdown" ends Bochs */                                         \
    /* The records' types and what they hold. */                                                        \
    X(RECORD_START, 'S')      /* after the mode set: the BIOS data area (256 bytes), the */            \
    X(PALETTE_REGISTERS, 0x15) /* palette registers 00h-14h */                                          \
    X(RECORD_TRAITS, 'T')     /* the teletype's scroll fill in mode 3 (see the monitor), then 1 or 0: */ \
                              /* B000:3000, B800:3000 decoded in the job's mode */                      \
    X(RECORD_EXIT, 'X')       /* command index, 0 ended / 1 resident, status, paragraphs kept (word) */ \
    X(RECORD_VIDEO, 'V')      /* mode, cursor row, column, start line, end line, the BIOS data area */  \
    X(RECORD_PAGE, 'P')       /* the 4000 bytes of the text page (B000h in mode 7, else B800h) */       \
    X(RECORD_FILE, 'F')       /* name (NAME_BYTES, NUL padded), then the contents */                    \
    X(RECORD_FAULT, 'E')      /* a line of text: what went wrong, where */                              \
    X(RECORD_END, 'Z')        /* no data: every record has been sent */

namespace boot_layout {

#define BOOT_LAYOUT_CONSTANT(name, value) constexpr uint32_t name = value;
BOOT_LAYOUT(BOOT_LAYOUT_CONSTANT)
#undef BOOT_LAYOUT_CONSTANT

} // namespace boot_layout

#endif
