// Video chip checks on a VGA: an identification text at a fixed place in
// the video BIOS ROM (C000:0000) and the ROM's size in its header.
#ifndef VIDPROBE_PROBE_CHIP_H
#define VIDPROBE_PROBE_CHIP_H

#include <stdint.h>

uint8_t is_et4000(); // "Tseng Lab" at 76h, a 32 KB ROM
uint8_t is_et3000(); // "Tseng Lab" at 76h, a 24 KB ROM
uint8_t is_s3();     // " S3 86C8" at 4Bh, a 32 KB ROM

#endif
