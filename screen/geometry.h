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
// Arguments off the screen.  Keeping positions, runs and rectangles on the
// 80 x 25 screen is the caller's part (vid.h and scr.h give each routine's
// limits).  Past them every routine follows the same three rules, on the
// shadow screen, at the direct target and through the video BIOS alike, on
// every adapter:
//
// - A run (a text, or a count of cells, from (row, col) on: vid_direct_write,
//   vid_bios_write, each row of vid_bios_write_block, scr_write,
//   scr_write_str, vid_recolor_run) lies in screen order, as in video
//   memory: its cells are row * 80 + col, row * 80 + col + 1, ... counted
//   from the screen's first cell, so it goes on from column 79 to column 0
//   of the next row (and a column outside 0..79 counts on from its row's
//   start).  Only the part on the screen is written; the text's bytes for
//   the part before the screen are skipped.
// - A rectangle (vid_direct_clear, scr_clear_window, scr_fill_attr,
//   scr_attr_box, vid_save_region, both restores of a saved region,
//   scr_repair_edges, scr_frame, scr_frame_single) is cut at the screen's
//   edges: of the cells it would touch only those on the screen are
//   touched, and nothing goes on into another row.  A width or height of 0
//   or less, or a bottom above its top or a right column left of its left,
//   is empty.  A save stores the cells off the screen as 0.
// - A single position off the screen (scr_cursor_move, scr_cell_class)
//   reads as 0 (character, attribute and class), and the cursor is not
//   moved there.  A byte sampled off the screen reads as 0 too.
//
// Whatever the arguments, no routine reads or writes outside the 4000 bytes
// of the screen it works on (video memory from its segment, the shadow
// screen, or 4000 bytes from the direct target), and none scrolls the
// screen, with one exception the caller asks for: vid_bios_write and
// vid_bios_write_block are the firmware's own write string, whose control
// codes act, so a line feed in their text on the bottom row scrolls (vid.h).
// Every other routine writes each byte of a text as a character.  A saved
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
