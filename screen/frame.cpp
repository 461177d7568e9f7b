// Frames: of Big5 box glyphs, each glyph two cells wide, and of code page
// 437's box characters, one cell each, over the same cells.
#include "screen/clip.h"
#include "screen/scr.h"
#include "screen/vid.h"

namespace {

constexpr int GLYPH_BYTES = 2;

// A 3 x 3 picture of a frame, row by row; the middle glyph is never drawn.
PROGRAM_DATA uint8_t frame_glyphs[9 * GLYPH_BYTES + 1] = {
    0xA2, 0x7A, 0xA2, 0x77, 0xA2, 0x7B, // ┌ ─ ┐
    0xA2, 0x78, 0x20, 0x20, 0xA2, 0x78, // │   │
    0xA2, 0x7C, 0xA2, 0x77, 0xA2, 0x7D, // └ ─ ┘
    0x00,
};
PROGRAM_DATA uint8_t* frame_glyph_table = frame_glyphs;

// The same picture in code page 437's box characters, which every PC shows.
PROGRAM_DATA uint8_t single_byte_glyphs[9] = {
    0xDA, 0xC4, 0xBF, // ┌ ─ ┐
    0xB3, 0x20, 0xB3, // │   │
    0xC0, 0xC4, 0xD9, // └ ─ ┘
};

enum Glyph { TOP_LEFT, TOP, TOP_RIGHT, LEFT, INSIDE, RIGHT, BOTTOM_LEFT, BOTTOM, BOTTOM_RIGHT };

RealAddress glyph(Glyph g) { return real_address_of(frame_glyph_table + g * GLYPH_BYTES); }

// The cells of a glyph at (row, col) that are on the screen: a frame is a
// rectangle, so none goes on into the next row.
void put_cells(RealAddress cells_text, int width, int32_t row, int32_t col, uint16_t attr)
{
    Span cells = clip_span(col, width, SCREEN_COLS);
    if (row < 0 || row >= SCREEN_ROWS || cells.count == 0)
        return;
    scr_write(real_offset(cells_text, static_cast<uint16_t>(cells.skipped)), static_cast<int16_t>(row),
              static_cast<int16_t>(cells.first), static_cast<uint16_t>(cells.count), attr);
}

void put_glyph(Glyph g, int32_t row, int32_t col, uint16_t attr) { put_cells(glyph(g), GLYPH_BYTES, row, col, attr); }

void put_single(Glyph g, int32_t row, int32_t col, uint16_t attr)
{
    put_cells(real_address_of(single_byte_glyphs + g), 1, row, col, attr);
}

} // namespace

void scr_frame(int16_t top, int16_t left, int16_t bottom, int16_t right, uint16_t attr)
{
    put_glyph(TOP_LEFT, top, left, attr);
    for (int32_t k = 0; k < int32_t(right) - left - 2; k += 2) {
        put_glyph(TOP, top, left + 2 + k, attr);
        put_glyph(BOTTOM, bottom, left + 2 + k, attr);
    }
    put_glyph(TOP_RIGHT, top, right, attr);
    put_glyph(BOTTOM_LEFT, bottom, left, attr);
    for (int32_t k = 0; k < int32_t(bottom) - top - 1; ++k) {
        put_glyph(LEFT, top + 1 + k, left, attr);
        put_glyph(RIGHT, top + 1 + k, right, attr);
    }
    // The last two cells of the screen: a write string there would move
    // the BIOS's position past the end and scroll the screen.
    if (bottom == SCREEN_ROWS - 1 && right == SCREEN_COLS - 2)
        vid_direct_write(glyph(BOTTOM_RIGHT), bottom, right, GLYPH_BYTES, attr);
    else
        put_glyph(BOTTOM_RIGHT, bottom, right, attr);
}

void scr_frame_single(int16_t top, int16_t left, int16_t bottom, int16_t right, uint16_t attr)
{
    if (bottom < top || right < left)
        return;
    int32_t last = int32_t(right) + 1; // scr_frame's right-hand glyphs end there
    // Only the edges' cells on the screen: arguments far off it cost nothing.
    Span cols = clip_span(int32_t(left) + 1, last - left - 1, SCREEN_COLS);
    Span rows = clip_span(int32_t(top) + 1, int32_t(bottom) - top - 1, SCREEN_ROWS);
    for (int32_t c = cols.first; c < cols.first + cols.count; ++c) {
        put_single(TOP, top, c, attr);
        put_single(BOTTOM, bottom, c, attr);
    }
    for (int32_t r = rows.first; r < rows.first + rows.count; ++r) {
        put_single(LEFT, r, left, attr);
        put_single(RIGHT, r, last, attr);
    }
    put_single(TOP_LEFT, top, left, attr);
    put_single(TOP_RIGHT, top, last, attr);
    put_single(BOTTOM_LEFT, bottom, left, attr);
    put_single(BOTTOM_RIGHT, bottom, last, attr);
}
