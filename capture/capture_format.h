// The capture file: everything VIDPROBE's probes look at on one PC, as
// VPCAPT.COM asked it there, for vidprobe-sim --machine to replay.  VPCAPT
// writes it and the simulated PC reads it; both take the layout from here.
//
// Version 1: 65664 bytes, a 128-byte header and then the video ROM.  Words
// are little-endian.
//
//   offset  bytes  field
//   0       8      magic: "VPCAPT", CR, LF (a copy made in text mode breaks it)
//   8       2      format version: 1
//   10      1      video mode, BIOS data area 0040:0049
//   11      1      rows - 1, 0040:0084 (zero from a BIOS before the EGA: 25 rows)
//   12      2      text segment in use: B000h in mode 7, else B800h
//   14      1      cursor row at start, 1-based (int 10h AH = 03h, page 0)
//   15      1      EGA information byte, 0040:0087
//   16      2      Chinese system: BX after int 10h AX = 9100h (BX, CX, DX zero)
//   18      2      resident display service: the presence block's reply word
//                  after int 16h AX = DB00h, DX = 0 (zero: nothing answered)
//   20      2      resident display service: the class block's reply word
//                  after DX = 2, asked only when the presence reply was "PH"
//                  (else zero)
//   22      1      functionality/state: AL after int 10h AX = 1B00h, BX = 0
//   23      1      zero
//   24      64     functionality/state: the buffer as that call left it
//                  (a BIOS without the function leaves it zero)
//   88      40     zero
//   128     65536  the video ROM: C000:0000 to C000:FFFF
//
// Every request is made as VIDPROBE makes it, with VIDPROBE's own code and
// request blocks; the Chinese system's request 78 is never sent.  The file
// is a whole number of 128-byte blocks, so a transfer that pads to its
// block size (XMODEM) adds nothing.
#ifndef VIDPROBE_CAPTURE_CAPTURE_FORMAT_H
#define VIDPROBE_CAPTURE_CAPTURE_FORMAT_H

#include <stdint.h>

constexpr int CAPTURE_MAGIC_BYTES = 8;
constexpr uint8_t CAPTURE_MAGIC[CAPTURE_MAGIC_BYTES] = {'V', 'P', 'C', 'A', 'P', 'T', 0x0D, 0x0A};
constexpr uint16_t CAPTURE_VERSION = 1;
constexpr int CAPTURE_STATE_BYTES = 64;
constexpr uint16_t CAPTURE_HEADER_BYTES = 128;
constexpr uint32_t CAPTURE_ROM_BYTES = 0x10000;
constexpr uint32_t CAPTURE_FILE_BYTES = CAPTURE_HEADER_BYTES + CAPTURE_ROM_BYTES;

// The header, byte for byte (every member is bytes, so there is no padding
// and no byte order to mind in either build).
struct CaptureHeader {
    uint8_t magic[CAPTURE_MAGIC_BYTES];
    uint8_t version[2];
    uint8_t video_mode;
    uint8_t rows_minus_1;
    uint8_t text_segment[2];
    uint8_t cursor_row;
    uint8_t ega_info;
    uint8_t chinese_bx[2];
    uint8_t resident_presence[2];
    uint8_t resident_class[2];
    uint8_t state_al;
    uint8_t zero;
    uint8_t state_buffer[CAPTURE_STATE_BYTES];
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
