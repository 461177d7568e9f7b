// Text and window clears on the current target: cell stores on the shadow
// screen, the video BIOS on video memory.
#include "screen/bios_run.h"
#include "machine/bios.h"
#include "screen/scr.h"
#include "screen/vid.h"

namespace {

// Scroll-window call (AX = 0700h: all lines blanked) for the part of the
// window on the screen.  An empty window makes no call: a BIOS given an
// inverted one may blank more than was asked.
void bios_clear_window(int16_t top, int16_t left, int16_t bottom, int16_t right, uint16_t attr)
{
    Rect rect = clip_corners(top, left, bottom, right);
    if (rect.empty())
        return;
    RegisterSet r = registers_cleared();
    r.ax = function_ax(VIDEO_SCROLL_DOWN); // 0 lines: the whole window blanked
    r.bh = low_byte(attr);
    r.ch = static_cast<uint8_t>(rect.rows.first);
    r.cl = static_cast<uint8_t>(rect.cols.first);
    r.dh = static_cast<uint8_t>(rect.rows.first + rect.rows.count - 1);
    r.dl = static_cast<uint8_t>(rect.cols.first + rect.cols.count - 1);
    bios_video(r);
}

} // namespace

void scr_write(RealAddress text, int16_t row, int16_t col, uint16_t length, uint16_t attr)
{
    if (scr_target_is_buffer() != 0)
        vid_direct_write(text, row, col, length, attr);
    else
        bios_write_text(text, cell_index(row, col), length, attr, true); // every byte a character, as on the shadow screen
}

void scr_write_str(RealAddress text, int16_t row, int16_t col, uint16_t attr)
{
    uint16_t length = 0;
    while (length < 0xFFFF && read_real_byte(real_offset(text, length)) != 0)
        ++length;
    scr_write(text, row, col, length, attr);
}

void scr_clear_window(int16_t top, int16_t left, int16_t bottom, int16_t right, uint16_t attr)
{
    if (scr_target_is_buffer() != 0)
        vid_direct_clear(top, left, bottom, right, attr);
    else
        bios_clear_window(top, left, bottom, right, attr);
}

void scr_clear_screen() { scr_clear_window(0, 0, SCREEN_ROWS - 1, SCREEN_COLS - 1, 0x07); }
