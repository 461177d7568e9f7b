// Cutting runs of cells to the 80 x 25 screen (library-internal).  Positions
// are counted in cells from the screen's first cell, in 32-bit arithmetic,
// so that no argument can wrap around into the screen.
#ifndef VIDPROBE_SCREEN_CLIP_H
#define VIDPROBE_SCREEN_CLIP_H

#include "screen/geometry.h"

// The part of `count` cells from cell `start` on that lies on the screen:
// `skipped` cells of the run come before it, `count` cells are in it.
struct CellRun {
    int32_t first;
    int32_t skipped;
    int32_t count;
};

inline int32_t cell_index(int32_t row, int32_t col) { return row * SCREEN_COLS + col; }

__attribute__((always_inline)) inline CellRun clip_run(int32_t start, int32_t count)
{
    CellRun run = {start, 0, count < 0 ? 0 : count};
    if (run.first < 0) {
        run.skipped = -run.first;
        run.count -= run.skipped;
        run.first = 0;
    }
    if (run.first + run.count > SCREEN_CELLS)
        run.count = SCREEN_CELLS - run.first;
    if (run.count < 0)
        run.count = 0;
    return run;
}

inline bool on_screen(int32_t row, int32_t col)
{
    return row >= 0 && row < SCREEN_ROWS && col >= 0 && col < SCREEN_COLS;
}

// The cell (0..1999) at the direct target (direct_target.cpp).
RealAddress direct_cell(int32_t cell);
// The first byte of the screen layer's current target: the shadow screen,
// or video_segment:0000h (output_target.cpp).
RealAddress current_screen();

// The screen's byte at `offset` from its start, or 0 outside the screen.
inline uint8_t screen_byte(RealAddress screen, int32_t offset)
{
    if (offset < 0 || offset >= SCREEN_BYTES)
        return 0;
    return read_real_byte(real_offset(screen, static_cast<uint16_t>(offset)));
}

#endif
