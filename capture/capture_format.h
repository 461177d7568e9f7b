// The capture file that VPCAPT writes and vidprobe-sim --machine replays:
// what VIDPROBE's probes see on one PC, asked with VIDPROBE's own code
// (docs/TESTING.md, "The capture file").  A 128-byte header, then the
// whole video ROM window: a whole number of 128-byte blocks, so XMODEM's
// padding adds nothing.
#ifndef VIDPROBE_CAPTURE_CAPTURE_FORMAT_H
#define VIDPROBE_CAPTURE_CAPTURE_FORMAT_H

#include "machine/bios.h"

#include <stdint.h>

constexpr int CAPTURE_MAGIC_BYTES = 8;
constexpr uint8_t CAPTURE_MAGIC[CAPTURE_MAGIC_BYTES] = {'V', 'P', 'C', 'A', 'P', 'T', 0x0D, 0x0A};
constexpr uint16_t CAPTURE_VERSION = 1;
constexpr uint16_t CAPTURE_HEADER_BYTES = 128;
constexpr uint32_t CAPTURE_FILE_BYTES = CAPTURE_HEADER_BYTES + VIDEO_ROM_BYTES;

// The header, byte for byte (no padding, no byte order to mind); words are
// little-endian, and every field reads as zero where nothing answered.
struct CaptureHeader {
    uint8_t magic[CAPTURE_MAGIC_BYTES];        // a copy made in text mode breaks it
    uint8_t version[2];
    uint8_t video_mode;                        // 0040:0049
    uint8_t rows_minus_1;                      // 0040:0084; zero from a BIOS before the EGA
    uint8_t text_segment[2];                   // the one the adapter shows
    uint8_t cursor_row;                        // 1-based, int 10h AH = 03h
    uint8_t ega_info;                          // 0040:0087
    uint8_t chinese_bx[2];                     // BX after int 10h AX = 9100h
    uint8_t resident_presence[2];              // the presence block's reply word
    uint8_t resident_class[2];                 // the class block's, asked only after "PH"
    uint8_t state_al;                          // AL after int 10h AX = 1B00h
    uint8_t zero;
    uint8_t state_buffer[STATE_BUFFER_BYTES];  // as that call left it
    uint8_t reserved[CAPTURE_HEADER_BYTES - 88];
};
static_assert(sizeof(CaptureHeader) == CAPTURE_HEADER_BYTES, "the header is 128 bytes");

inline void capture_put_word(uint8_t* field, uint16_t value)
{
    field[0] = static_cast<uint8_t>(value & 0xFF);
    field[1] = static_cast<uint8_t>(value >> 8);
}

inline uint16_t capture_word(const uint8_t* field)
{
    return static_cast<uint16_t>(field[0] | (field[1] << 8));
}

#endif
