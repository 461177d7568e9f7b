// Cutting runs and rectangles to the 80 x 25 screen (library-internal), as
// geometry.h states the rules.  Positions are counted in 32-bit arithmetic,
// so that no argument can wrap around into the screen.
#ifndef VIDPROBE_SCREEN_CLIP_H
#define VIDPROBE_SCREEN_CLIP_H

#include "screen/geometry.h"

// The library's internals are in a namespace of their own, so that a
// program linking the library kit keeps these names for itself.
namespace screen_internal {

// The part of `count` places from `start` on that lies in 0 .. limit - 1:
// `skipped` places of the span come before it, `count` are in it.
struct Span {
    int32_t first;
    int32_t skipped;
    int32_t count;
};

__attribute__((always_inline)) inline Span clip_span(int32_t start, int32_t count, int32_t limit)
{
    Span span = {start, 0, count < 0 ? 0 : count};
    if (span.first < 0) {
        span.skipped = -span.first;
        span.count -= span.skipped;
        span.first = 0;
    }
    if (span.first + span.count > limit)
        span.count = limit - span.first;
    if (span.count < 0)
        span.count = 0;
    return span;
}

inline int32_t cell_index(int32_t row, int32_t col) { return row * SCREEN_COLS + col; }

// A run: cells in screen order, cut to the screen's 2000.
__attribute__((always_inline)) inline Span clip_run(int32_t start, int32_t count)
{
    return clip_span(start, count, SCREEN_CELLS);
}

// A rectangle at (top, left), width x height, cut to the screen: its rows
// and its columns there.  Empty when either count is 0.
struct Rect {
    Span rows;
    Span cols;

    bool empty() const { return rows.count == 0 || cols.count == 0; }
    // Whole rows lie one after another in memory: one run covers them.
    bool whole_rows() const { return cols.count == SCREEN_COLS; }
};

__attribute__((always_inline)) inline Rect clip_rect(int32_t top, int32_t left, int32_t width, int32_t height)
{
    return Rect{clip_span(top, height, SCREEN_ROWS), clip_span(left, width, SCREEN_COLS)};
}

// A rectangle by its corners, both inclusive.
__attribute__((always_inline)) inline Rect clip_corners(int32_t top, int32_t left, int32_t bottom, int32_t right)
{
    return clip_rect(top, left, right - left + 1, bottom - top + 1);
}

inline bool on_screen(int32_t row, int32_t col)
{
    return row >= 0 && row < SCREEN_ROWS && col >= 0 && col < SCREEN_COLS;
}

// The direct target (direct_target.cpp's), and the address of a cell
// (0..1999) at it.
struct DirectTarget {
    uint16_t segment;
    uint16_t offset;
};
extern DirectTarget direct_target;

__attribute__((always_inline)) inline RealAddress direct_cell(int32_t cell)
{
    return real_address(direct_target.segment, static_cast<uint16_t>(direct_target.offset + cell * 2));
}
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

} // namespace screen_internal

using namespace screen_internal;

#endif
