// The text screen the library draws on: 80 x 25 cells, each a character
// byte followed by an attribute byte, row after row (the layout of text-mode
// video memory).  Rows and columns count from 0, and every routine takes the
// row before the column.
//
// Addresses.  Texts, the shadow screen and saved regions are real-mode
// segment:offset addresses (RealAddress, machine/machine.h), because the
// video BIOS reaches them through ES:BP and the direct routines through a
// segment register.  A program hands over its own data with
// real_address_of(&object); the object must be a static declared
// PROGRAM_DATA, as machine.h explains (on DOS any object of the program's
// segment works; the host build needs PROGRAM_DATA).
//
// Safety.  The routines trust their arguments as the limits in vid.h and
// scr.h describe, but whatever the arguments, none reads or writes outside
// the 4000 bytes of the screen it works on (video memory from its segment,
// the shadow screen, or 4000 bytes from the direct target): what would fall
// outside is dropped, and a byte sampled outside reads as 0.  A saved
// region is the caller's buffer and must be as large as its header says.
#ifndef VIDPROBE_SCREEN_GEOMETRY_H
#define VIDPROBE_SCREEN_GEOMETRY_H

#include "machine/machine.h"

#include <stdint.h>

constexpr int SCREEN_COLS = 80;
constexpr int SCREEN_ROWS = 25;
constexpr int ROW_BYTES = 160;
constexpr int SCREEN_BYTES = 4000;
constexpr int SCREEN_CELLS = SCREEN_COLS * SCREEN_ROWS;

// A cell: the character byte, then the attribute byte; as a little-endian
// word the character is the low byte.
struct Cell {
    uint8_t character;
    uint8_t attribute;
};

constexpr uint16_t cell_word(uint8_t character, uint8_t attribute)
{
    return static_cast<uint16_t>(attribute << 8 | character);
}

constexpr uint8_t BLANK = 0x20;

constexpr uint16_t MONO_TEXT_SEGMENT = 0xB000;
constexpr uint16_t COLOUR_TEXT_SEGMENT = 0xB800;

#endif
