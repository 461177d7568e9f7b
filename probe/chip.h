// Video chip checks on a VGA: an identification text at a fixed place in
// the video BIOS ROM (C000:0000) and the ROM's size in its header.
#ifndef VIDPROBE_PROBE_CHIP_H
#define VIDPROBE_PROBE_CHIP_H

#include <stdint.h>

uint8_t is_et4000(); // "Tseng Lab" at 76h, a 32 KB ROM
uint8_t is_et3000(); // "Tseng Lab" at 76h, a 24 KB ROM
uint8_t is_s3();     // " S3 86C8" at 4Bh, a 32 KB ROM

// What the checks look for, here so that vidprobe-sim's explanation of a
// run compares against the very bytes the checks compare against.
constexpr uint16_t VIDEO_ROM_SEGMENT = 0xC000;
constexpr int ROM_HEADER_BYTES = 3; // 55h AAh, then the size in 512-byte blocks
constexpr char TSENG_TEXT[] = "Tseng Lab";
constexpr uint16_t TSENG_TEXT_OFFSET = 0x76;
constexpr char S3_TEXT[] = " S3 86C8";
constexpr uint16_t S3_TEXT_OFFSET = 0x4B;
constexpr uint8_t ROM_HEADER_32K[ROM_HEADER_BYTES] = {0x55, 0xAA, 0x40};
constexpr uint8_t ROM_HEADER_24K[ROM_HEADER_BYTES] = {0x55, 0xAA, 0x30};

#endif
