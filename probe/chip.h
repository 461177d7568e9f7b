// Video chip checks on a VGA: an identification text at a fixed place in
// the video BIOS ROM (machine/bios.h) and the ROM's size in its header.
#ifndef VIDPROBE_PROBE_CHIP_H
#define VIDPROBE_PROBE_CHIP_H

#include <stdint.h>

constexpr int ROM_HEADER_BYTES = 3; // 55h AAh, then the size in 512-byte blocks

// One check: `text` at `text_offset` in the ROM, then the ROM's header.
struct ChipCheck {
    const char* text;
    uint16_t text_offset;
    uint8_t header[ROM_HEADER_BYTES];
};

// The checks in the order they are made, the first that holds naming the
// chip: ET4000 ("Tseng Lab" at 76h, a 32 KB ROM), ET3000 (the same text, a
// 24 KB ROM), S3 (" S3 86C8" at 4Bh, a 32 KB ROM).  vidprobe-sim's
// explanation of a run reads them too, so that it compares against the
// very bytes the checks compare against.
enum ChipCheckIndex { CHECK_ET4000, CHECK_ET3000, CHECK_S3, CHIP_CHECK_COUNT };
extern const ChipCheck CHIP_CHECKS[CHIP_CHECK_COUNT];

// Whether the check holds on this PC's ROM.
bool chip_check_holds(const ChipCheck& check);

#endif
