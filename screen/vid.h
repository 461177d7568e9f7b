// The text-screen library's cell layer: single video BIOS calls, and whole
// cells stored at the direct target, a base address; the cell (row, col)
// lies row * 160 + col * 2 bytes past it (16-bit offset arithmetic).
// geometry.h says what happens outside the screen.
//
// Limits the caller keeps: rows 0..24, columns 0..79, runs that end on the
// screen (row * 80 + col + length <= 2000), rectangles on the screen with
// bottom >= top - 1 and right >= left - 1 (one less is empty).  Attributes
// and register numbers pass through; the firmware takes their low 8 bits.
#ifndef VIDPROBE_SCREEN_VID_H
#define VIDPROBE_SCREEN_VID_H

#include "screen/geometry.h"

// ---- direct target ---------------------------------------------------------
// At program start B000h:0000h.  scr_select_target aims it at video memory
// or at the shadow screen; set it yourself to draw on any 4000 bytes.
void vid_set_direct_target(uint16_t segment, uint16_t offset);
RealAddress vid_direct_target();

// Writes `length` cells from (row, col) on: the text's bytes as characters,
// each with attr.  A run goes on across rows.
void vid_direct_write(RealAddress text, int16_t row, int16_t col, uint16_t length, uint16_t attr);
// Fills the rectangle, corners inclusive, with blanks (20h, attr).
void vid_direct_clear(int16_t top, int16_t left, int16_t bottom, int16_t right, uint16_t attr);

// ---- through the video BIOS (page 0) ---------------------------------------
// Writes `length` bytes of text from (row, col), with attr; the cursor does
// not move (int 10h AX = 1300h).  This is the firmware's own write string,
// through its teletype: 07h, 08h, 0Ah and 0Dh (bell, backspace, line feed,
// carriage return) are control codes on every BIOS, and 09h (tab) on some.
// They move the BIOS's position instead of showing a character, and a line
// feed on the bottom row scrolls the screen.  The library still counts each
// byte as one cell, and writes a byte that falls on the screen's last cell
// with the write-cell call, as a character.  scr_write (scr.h) writes every
// byte as a character.
void vid_bios_write(RealAddress text, int16_t row, int16_t col, uint16_t length, uint16_t attr);
// Writes `rows` rows of `width` bytes: row i takes bytes i*width.. of text
// and goes to (row + i, col).
void vid_bios_write_block(RealAddress text, int16_t row, int16_t col, uint16_t width, uint16_t rows,
                          uint16_t attr);
// Gives `count` cells from (row, col) rightwards the attribute attr, keeping
// their characters; the run stays on its row (col + count <= 80) and the
// cursor is left on its last cell.
void vid_recolor_run(int16_t row, int16_t col, uint16_t count, uint16_t attr);
// Palette registers (int 10h AX = 1000h, 1007h).  Where the BIOS cannot
// read them back (an EGA, a monochrome adapter) vid_get_palette gives 0.
void vid_set_palette(uint16_t reg, uint16_t value);
uint16_t vid_get_palette(uint16_t reg);

// ---- saved regions ---------------------------------------------------------
// A SavedRegion is the caller's buffer: width byte (1..80), height byte
// (0..25), then height rows of width cells.  Its size is 2 + 2*width*height
// bytes; a whole screen takes SAVED_REGION_MAX_BYTES.
constexpr int SAVED_REGION_MAX_BYTES = 2 + SCREEN_BYTES;

struct SavedRegion {
    uint8_t width;
    uint8_t height;
    Cell cells[SCREEN_CELLS];
};

// Saves the rectangle at (row, col), width x height, from the direct
// target.  A width above 80 or a height above 25 counts as 80 or 25, so a
// SavedRegion always holds what is saved; cells off the screen save as 0.
void vid_save_region(RealAddress buffer, int16_t row, int16_t col, int16_t width, int16_t height);
// Put a saved region back with its top-left cell at (row, col): through the
// video BIOS (page 0, whatever the output target), or straight into the
// direct target.  A row's first or last cell whose character byte is 0
// leaves that screen cell as it is; a stored width of 0 writes nothing.
// The BIOS restore puts back exactly the cells saved: each row is one
// write-string call (int 10h AX = 1302h), but a cell holding one of write
// string's control codes (07h, 08h, 09h, 0Ah, 0Dh: vid_bios_write) and the
// screen's last cell go through the write-cell call; the cursor is put back
// where it was.
void vid_bios_restore_region(RealAddress region, int16_t row, int16_t col);
void vid_direct_restore_region(RealAddress region, int16_t row, int16_t col);

#endif
