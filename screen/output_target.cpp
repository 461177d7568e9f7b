// The screen layer's output target and shadow screen, the whole-screen
// copies and the attribute fills.
#include "screen/clip.h"
#include "screen/scr.h"
#include "screen/vid.h"

namespace {

PROGRAM_DATA uint8_t buffer_flag = 0;
PROGRAM_DATA uint16_t video_segment = MONO_TEXT_SEGMENT;
PROGRAM_DATA uint8_t shadow_screen[SCREEN_BYTES];

RealAddress video_screen() { return real_address(video_segment, 0); }

} // namespace

RealAddress current_screen() { return buffer_flag != 0 ? scr_shadow_buffer() : video_screen(); }

void scr_select_target(uint16_t flag)
{
    buffer_flag = low_byte(flag);
    RealAddress target = buffer_flag != 0 ? scr_shadow_buffer() : video_screen();
    vid_set_direct_target(target.segment, target.offset);
}

uint16_t scr_target_is_buffer() { return buffer_flag; }
uint16_t scr_video_segment() { return video_segment; }
void scr_set_video_segment(uint16_t segment) { video_segment = segment; }
RealAddress scr_shadow_buffer() { return real_address_of(shadow_screen); }

void scr_capture() { copy_real_words(scr_shadow_buffer(), video_screen(), SCREEN_CELLS); }
void scr_present() { copy_real_words(video_screen(), scr_shadow_buffer(), SCREEN_CELLS); }

void scr_fill_attr(int16_t row, int16_t col, int16_t width, int16_t height, uint16_t attr)
{
    RealAddress screen = current_screen(); // never the direct target
    int32_t w = width;
    if (w == SCREEN_COLS && height > 0) {
        // Whole rows follow one another: one run over all of them.
        w *= height;
        height = 1;
    }
    for (int32_t r = 0; r < height; ++r) {
        int32_t start = cell_index(row + r, col);
        if (start >= SCREEN_CELLS)
            break;
        CellRun run = clip_run(start, w);
        fill_every_second_byte(real_offset(screen, static_cast<uint16_t>(run.first * 2 + 1)), low_byte(attr),
                               static_cast<uint16_t>(run.count));
    }
}

void scr_attr_box(int16_t top, int16_t left, int16_t bottom, int16_t right, uint16_t attr)
{
    int16_t across = static_cast<int16_t>(right - left + 2);
    int16_t side = static_cast<int16_t>(bottom - top - 1);
    int16_t below_top = static_cast<int16_t>(top + 1);
    scr_fill_attr(top, left, across, 1, attr);
    scr_fill_attr(below_top, left, 2, side, attr);
    scr_fill_attr(below_top, right, 2, side, attr);
    scr_fill_attr(bottom, left, across, 1, attr);
}
