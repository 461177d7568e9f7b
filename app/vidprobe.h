// VIDPROBE's entry routine: probes the machine, shows the banner and the
// help text, writes the result line and exits with the result code, the
// Chinese part (10) plus the adapter part (README.md, "Exit codes").
#ifndef VIDPROBE_APP_VIDPROBE_H
#define VIDPROBE_APP_VIDPROBE_H

#include "machine/program.h"
#include "probe/chip.h"

#include <stdint.h>

typedef uint8_t ResultCode;

constexpr ResultCode CHINESE_PART = 10;
constexpr int8_t BANNER_ROW_MAX = 20;
// The request sent to the Chinese system when it is loaded.
constexpr uint8_t CHINESE_REQUEST = 78;

// Unpacks the part that only a run with messages needs (ON_DEMAND,
// machine/program.h) with packer/unpack.asm; the host build holds it whole.

#if defined(VIDPROBE_DOS)
extern "C" void unpack_on_demand();
#else
inline void unpack_on_demand() {}
#endif

// The whole run; does not return.
[[noreturn]] void vidprobe_main(int argc, char** argv);

// The entry routine that calls it (app/program_entry.cpp; vidprobe_program
// in the host build).
PROGRAM_MAIN(vidprobe);

// The adapter part of the result code for an adapter class; runs the chip
// checks for a VGA.
ResultCode adapter_part(uint16_t adapter_class);

// The adapter parts, 0 to 6, by the name the result line shows.  Parts 4,
// 5 and 6 are the chip checks' (probe/chip.h), in their order.
constexpr int ADAPTER_PARTS = 7;
constexpr int ADAPTER_NAME_BYTES = 14;
constexpr ResultCode UNCLASSIFIED_PART = 0;
constexpr ResultCode EGA_PART = 1;
constexpr ResultCode VGA_PART = 2; // a VGA whose chip no check names
constexpr ResultCode MGA_PART = 3;
constexpr ResultCode FIRST_CHIP_PART = 4;
static_assert(FIRST_CHIP_PART + CHIP_CHECK_COUNT == ADAPTER_PARTS, "a part for each chip check");
extern const char ADAPTER_NAMES[ADAPTER_PARTS][ADAPTER_NAME_BYTES];

// The result line: the format, filled with the adapter part's name; the
// Chinese system's form when it is loaded and the adapter classified.
extern const char RESULT_FORMAT[];
extern const char RESULT_FORMAT_CHINESE[];

// The help text, as written (console_put_line adds one more newline).
extern const char HELP_TEXT[];

#endif
