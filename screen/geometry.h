// The 80 x 25 text screen: cells of a character byte and an attribute byte,
// row after row, as in text-mode video memory.  Rows and columns count from
// 0, row first.  Texts, the shadow screen and saved regions are handed over
// as RealAddresses of PROGRAM_DATA statics (machine/machine.h).
//
// Keeping arguments on the screen is the caller's part (vid.h and scr.h give
// each routine's limits).  Past the edges, on every target and adapter:
// - a run (a text or a count of cells from (row, col): vid_direct_write,
//   vid_bios_write, each row of vid_bios_write_block, scr_write,
//   scr_write_str, vid_recolor_run) covers the cells row * 80 + col on, so
//   it goes on from column 79 into the next row; only its cells on the
//   screen are written, the text's bytes before the screen skipped;
// - a rectangle (vid_direct_clear, scr_clear_window, scr_fill_attr,
//   scr_attr_box, vid_save_region, both restores, scr_repair_edges,
//   scr_frame, scr_frame_single) is cut at the edges and never goes on
//   into another row: scr_clear_window(0, 75, 0, 85, 0x70) blanks
//   (0, 75..79).  An inverted or zero-sized one is empty; a save stores
//   cells off the screen as 0;
// - a position off the screen (scr_cursor_move, scr_cell_class) reads as 0
//   and does not move the cursor, and a byte sampled off it reads as 0.
// No routine touches memory outside the 4000 bytes of the screen it works
// on, and none scrolls it but through the control codes that vid_bios_write
// and vid_bios_write_block hand the firmware (vid.h).
#ifndef VIDPROBE_SCREEN_GEOMETRY_H
#define VIDPROBE_SCREEN_GEOMETRY_H

#include "machine/bios.h"
#include "machine/machine.h"

#include <stdint.h>

// The screen is a text mode's page as the mode is set; the text segments it
// lies at are the machine's (machine/bios.h), as is the one the adapter
// shows (shown_text_segment, machine/machine.h).
constexpr int SCREEN_COLS = TEXT_COLUMNS;
constexpr int SCREEN_ROWS = TEXT_ROWS;
constexpr int ROW_BYTES = TEXT_ROW_BYTES;
constexpr int SCREEN_BYTES = ROW_BYTES * SCREEN_ROWS;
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

#endif
