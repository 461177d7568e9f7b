// The cell layer's routines through the video BIOS, page 0.
#include "screen/clip.h"
#include "machine/bios.h"
#include "screen/vid.h"

namespace {

// One write-string call (AX = 1300h) for the part of the run on the screen.
void write_string_run(RealAddress text, int32_t start, int32_t length, uint16_t attr)
{
    CellRun run = clip_run(start, length);
    if (run.count == 0)
        return;
    RealAddress at = real_offset(text, static_cast<uint16_t>(run.skipped));
    RegisterSet r = registers_cleared();
    r.ax = function_ax(VIDEO_WRITE_STRING, WRITE_STRING_ONE_ATTR);
    r.bx = low_byte(attr); // BH = page 0
    r.cx = static_cast<uint16_t>(run.count);
    r.dx = make_word(static_cast<uint8_t>(run.first / SCREEN_COLS), static_cast<uint8_t>(run.first % SCREEN_COLS));
    r.es = at.segment;
    r.bp = at.offset;
    bios_video(r);
}

} // namespace

void vid_bios_write(RealAddress text, int16_t row, int16_t col, uint16_t length, uint16_t attr)
{
    write_string_run(text, cell_index(row, col), length, attr);
}

void vid_bios_write_block(RealAddress text, int16_t row, int16_t col, uint16_t width, uint16_t rows,
                          uint16_t attr)
{
    for (int32_t i = 0; i < rows; ++i) {
        int32_t start = cell_index(row + i, col);
        if (start >= SCREEN_CELLS)
            break;
        write_string_run(real_offset(text, static_cast<uint16_t>(i * width)), start, width, attr);
    }
}

void vid_recolor_run(int16_t row, int16_t col, uint16_t count, uint16_t attr)
{
    // Only the cells of the run that lie on its row of the screen.
    int32_t first = col < 0 ? 0 : col;
    int32_t end = int32_t(col) + count;
    if (end > SCREEN_COLS)
        end = SCREEN_COLS;
    if (row < 0 || row >= SCREEN_ROWS || first >= end)
        return;
    // Page, attribute, repeat count and row are set once: the BIOS keeps
    // BX, CX and DX through the three calls.
    RegisterSet r = registers_cleared();
    r.bx = low_byte(attr);
    r.cx = 1;
    r.dx = make_word(static_cast<uint8_t>(row), static_cast<uint8_t>(first));
    for (int32_t c = first; c < end; ++c) {
        set_low_byte(r.dx, static_cast<uint8_t>(c));
        r.ax = function_ax(VIDEO_SET_CURSOR_POS);
        bios_video(r);
        r.ax = function_ax(VIDEO_READ_CELL);
        bios_video(r);
        r.ax = make_word(VIDEO_WRITE_CELL, low_byte(r.ax));
        bios_video(r);
    }
}

void vid_set_palette(uint16_t reg, uint16_t value)
{
    RegisterSet r = registers_cleared();
    r.ax = function_ax(VIDEO_PALETTE, PALETTE_SET_REGISTER);
    r.bx = make_word(low_byte(value), low_byte(reg));
    bios_video(r);
}

uint16_t vid_get_palette(uint16_t reg)
{
    // BH goes in as 0, so a BIOS without the function gives 0.
    RegisterSet r = registers_cleared();
    r.ax = function_ax(VIDEO_PALETTE, PALETTE_GET_REGISTER);
    r.bx = low_byte(reg);
    bios_video(r);
    return high_byte(r.bx);
}
