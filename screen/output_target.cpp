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

// Worked out on each call, so a changed video segment takes effect here at once, before the direct
// target follows it.
RealAddress screen_internal::current_screen() { return buffer_flag != 0 ? scr_shadow_buffer() : video_screen(); }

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

// Both copies ignore the selected target; they move 2000 words, one for each cell.
void scr_capture() { copy_real_words(scr_shadow_buffer(), video_screen(), SCREEN_CELLS); }
void scr_present() { copy_real_words(video_screen(), scr_shadow_buffer(), SCREEN_CELLS); }

void scr_fill_attr(int16_t row, int16_t col, int16_t width, int16_t height, uint16_t attr)
{
    RealAddress screen = current_screen(); // never the direct target
    Rect rect = clip_rect(row, col, width, height);
    if (rect.empty())
        return;
    int32_t rows = rect.rows.count, per_row = rect.cols.count;
    // Full-width rows have no gap between them, so three of them become one run of 240 cells.
    if (rect.whole_rows()) {
        per_row *= rows;
        rows = 1;
    }
    for (int32_t r = 0; r < rows; ++r) {
        int32_t first = cell_index(rect.rows.first + r, rect.cols.first);
        // The + 1 skips the character byte: row 1, column 0 is cell 80, whose attribute is at
        // offset 161.
        fill_every_second_byte(real_offset(screen, static_cast<uint16_t>(first * 2 + 1)), low_byte(attr),
                               static_cast<uint16_t>(per_row));
    }
}

void scr_attr_box(int16_t top, int16_t left, int16_t bottom, int16_t right, uint16_t attr)
{
    // The right side covers right and right + 1: left 10 and right 20 give 12 cells, columns 10 to
    // 21.
    int16_t across = static_cast<int16_t>(right - left + 2);
    // Top 2 and bottom 6 give 3 rows, 3 to 5. With bottom at top + 1 this is 0 and the side fills
    // do nothing.
    int16_t side = static_cast<int16_t>(bottom - top - 1);
    int16_t below_top = static_cast<int16_t>(top + 1);
    scr_fill_attr(top, left, across, 1, attr);
    scr_fill_attr(below_top, left, 2, side, attr);
    scr_fill_attr(below_top, right, 2, side, attr);
    scr_fill_attr(bottom, left, across, 1, attr);
}
