// VIDPROBE's entry routine: probes the machine, shows the banner and the
// help text, writes the result line and ends the process with the result
// code as its exit status (ERRORLEVEL):
//   Chinese part  10 when the ZUNO Chinese System is resident, else 0
//   adapter part  1 EGA, 2 VGA (chip unknown), 3 MGA, 4 ET4000, 5 ET3000,
//                 6 S3, 0 unclassified
// The first argument "nomsg" (any letter case) silences all output; any
// other first argument adds the help text.
#ifndef VIDPROBE_APP_VIDPROBE_H
#define VIDPROBE_APP_VIDPROBE_H

#include "machine/program.h"
#include "probe/chip.h"

#include <stdint.h>

typedef uint8_t ResultCode;

constexpr ResultCode CHINESE_PART = 10;
constexpr int8_t BANNER_ROW_MAX = 20;

// The whole run; does not return.
[[noreturn]] void vidprobe_main(int argc, char** argv);

// The entry routine that calls it (app/program_entry.cpp; vidprobe_program
// in the host build).
PROGRAM_MAIN(vidprobe);

// The adapter part of the result code for an adapter class; runs the chip
// checks for a VGA.
ResultCode adapter_part(uint16_t adapter_class);

// The adapter parts, 0 to 6: the name that the result line shows and what
// the part means (for vidprobe-sim's explanation; the DOS program never
// reads the meanings, so they are not in it).  Parts 4, 5 and 6 are the
// chip checks' (probe/chip.h), in their order.
constexpr int ADAPTER_PARTS = 7;
constexpr int ADAPTER_NAME_BYTES = 14;
constexpr ResultCode FIRST_CHIP_PART = 4;
static_assert(FIRST_CHIP_PART + CHIP_CHECK_COUNT == ADAPTER_PARTS, "a part for each chip check");
extern const char ADAPTER_NAMES[ADAPTER_PARTS][ADAPTER_NAME_BYTES];
extern const char* const ADAPTER_MEANINGS[ADAPTER_PARTS];

#endif
