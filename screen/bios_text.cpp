// The cell layer's routines through the video BIOS, page 0.
#include "screen/bios_run.h"
#include "machine/bios.h"
#include "screen/vid.h"

void vid_bios_write(RealAddress text, int16_t row, int16_t col, uint16_t length, uint16_t attr)
{
    bios_write_text(text, cell_index(row, col), length, attr, false);
}

void vid_bios_write_block(RealAddress text, int16_t row, int16_t col, uint16_t width, uint16_t rows,
                          uint16_t attr)
{
    for (int32_t i = 0; i < rows; ++i) {
        int32_t start = cell_index(row + i, col);
        if (start >= SCREEN_CELLS)
            break;
        bios_write_text(real_offset(text, static_cast<uint16_t>(i * width)), start, width, attr, false);
    }
}

void vid_recolor_run(int16_t row, int16_t col, uint16_t count, uint16_t attr)
{
    Span run = clip_run(cell_index(row, col), count);
    // Page, attribute and repeat count are set once: the BIOS keeps BX and
    // CX through the three calls.  The position is set for each cell, as
    // a run that passes column 79 goes on in the next row.
    RegisterSet r = registers_cleared();
    r.bl = low_byte(attr);
    r.cx = 1;
    for (int32_t c = run.first; c < run.first + run.count; ++c) {
        r.dh = static_cast<uint8_t>(c / SCREEN_COLS);
        r.dl = static_cast<uint8_t>(c % SCREEN_COLS);
        r.ax = function_ax(VIDEO_SET_CURSOR_POS);
        bios_video(r);
        r.ax = function_ax(VIDEO_READ_CELL);
        bios_video(r);
        r.ah = VIDEO_WRITE_CELL; // AL: the character just read
        bios_video(r);
    }
}

void vid_set_palette(uint16_t reg, uint16_t value)
{
    RegisterSet r = registers_cleared();
    r.ax = function_ax(VIDEO_PALETTE, PALETTE_SET_REGISTER);
    r.bh = low_byte(value);
    r.bl = low_byte(reg);
    bios_video(r);
}

uint16_t vid_get_palette(uint16_t reg)
{
    // BH goes in as 0, so a BIOS without the function gives 0.
    RegisterSet r = registers_cleared();
    r.ax = function_ax(VIDEO_PALETTE, PALETTE_GET_REGISTER);
    r.bl = low_byte(reg);
    bios_video(r);
    return r.bh;
}
