// Runs of cells written through the video BIOS on page 0 without ever
// letting it scroll the screen (library-internal; vid_bios_write, the
// firmware path of scr_write and the firmware restore of a saved region
// share them).
//
// Write string (AH = 13h) goes through the BIOS's teletype, which scrolls
// the screen up a line once its position passes the screen's last cell,
// whether or not the cursor is to move.  So a run that ends on that cell
// has its last cell written with the write-cell call (AH = 09h, CX = 1),
// which writes at the cursor and moves nothing: the cursor is put on the
// cell for it, and back where it was afterwards.
#ifndef VIDPROBE_SCREEN_BIOS_RUN_H
#define VIDPROBE_SCREEN_BIOS_RUN_H

#include "screen/clip.h"

namespace screen_internal {

// Where the page-0 cursor was before a routine moved it to write a cell,
// to put it back.
struct KeptCursor {
    uint16_t position; // row << 8 | column, as AH = 03h gives it in DX
    bool kept;
};

// The highest of the bytes that write string takes as control codes (07h,
// 08h, 09h, 0Ah, 0Dh): a character above it is always shown as such.
constexpr uint8_t LAST_CONTROL_CODE = 0x0D;

// A routine's firmware writes: write string's mode in AL
// (WRITE_STRING_ONE_ATTR: bytes of text, each in attr; WRITE_STRING_CELLS:
// character and attribute pairs), and the cursor kept.
struct BiosWrite {
    uint8_t mode;
    uint8_t attr;
    KeptCursor cursor;
};

// The writes of a routine that has not moved the cursor yet.
inline BiosWrite bios_write_of(uint8_t mode, uint8_t attr) { return BiosWrite{mode, attr, {0, false}}; }

// One write-string call: `count` (>= 1) cells from the screen cell `first`
// on, a run that ends before the screen's last cell.
void bios_write_string(const BiosWrite& w, RealAddress text, int32_t first, int32_t count);

// The run of `count` cells that ends on the screen's last cell: that cell
// through the write-cell call, the cells before it through write string.
void bios_write_last_run(BiosWrite& w, RealAddress text, int32_t count);

// `count` cells from the screen cell `first` on, a run that lies on the
// screen, through write string (its last cell through the write-cell call
// when the run ends on the screen's last cell).
__attribute__((always_inline)) inline void bios_write_run(BiosWrite& w, RealAddress text, int32_t first, int32_t count)
{
    if (first + count == SCREEN_CELLS)
        bios_write_last_run(w, text, count);
    else if (count > 0)
        bios_write_string(w, text, first, count);
}

// The same run with every byte written as a character: each stretch
// without a control code of write string (07h, 08h, 09h, 0Ah, 0Dh) goes
// through bios_write_run, and each byte that is one through the write-cell
// call.  Only the bytes at most 0Dh are looked at one by one.
void bios_write_characters(BiosWrite& w, RealAddress text, int32_t first, int32_t count);

// Writes the part on the screen of a text of `length` bytes in attr from
// the screen cell `start` (row * 80 + col) on: through bios_write_run, or
// bios_write_characters when `characters`; then puts the cursor back.
void bios_write_text(RealAddress text, int32_t start, int32_t length, uint16_t attr, bool characters);

// One cell with the write-cell call, which takes every byte as a
// character: the cursor is kept (the first time) and put on the cell.
void bios_write_cell(int32_t cell, uint8_t character, uint8_t attr, KeptCursor& cursor);

// The cursor back where it was kept; nothing when none was kept.
void put_cursor_back(const KeptCursor& cursor);

} // namespace screen_internal

using namespace screen_internal;

#endif
