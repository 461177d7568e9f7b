// The cursor of page 0.
#include "screen/clip.h"
#include "machine/bios.h"
#include "screen/scr.h"

namespace {

constexpr uint16_t CURSOR_OFF_LINE = 32;     // start line with bit 5 set
constexpr uint16_t DEFAULT_START_LINE = 12;
constexpr uint16_t DEFAULT_END_LINE = 13;

} // namespace

void scr_cursor_shape(uint16_t start, uint16_t end)
{
    RegisterSet r = registers_cleared();
    r.ax = function_ax(VIDEO_SET_CURSOR_SHAPE);
    r.ch = low_byte(start);
    r.cl = low_byte(end);
    bios_video(r);
}

void scr_cursor_shape_or_default(int16_t start, int16_t end)
{
    uint16_t s = static_cast<uint16_t>(start), e = static_cast<uint16_t>(end);
    // The casts turn a negative line into 32768 or more, so an end of -1 becomes 65535 and gives
    // the default shape. Start needs no limit of its own: with end below 32 and not below start,
    // it is below 32 too.
    if (e >= CURSOR_OFF_LINE || e < s)
        scr_cursor_shape(DEFAULT_START_LINE, DEFAULT_END_LINE);
    else
        scr_cursor_shape(s, e);
}

void scr_cursor_hide() { scr_cursor_shape(CURSOR_OFF_LINE, 0); }

void scr_cursor_move(int16_t row, int16_t col)
{
    if (!on_screen(row, col))
        return;
    RegisterSet r = registers_cleared();
    r.ax = function_ax(VIDEO_SET_CURSOR_POS);
    r.dh = static_cast<uint8_t>(row);
    r.dl = static_cast<uint8_t>(col);
    bios_video(r);
}
