// The cell layer's direct routines: whole cells stored as words at the
// direct target, one block store a row for clears.
#include "screen/clip.h"
#include "screen/vid.h"

PROGRAM_DATA DirectTarget screen_internal::direct_target = {MONO_TEXT_SEGMENT, 0};

void vid_set_direct_target(uint16_t segment, uint16_t offset) { direct_target = DirectTarget{segment, offset}; }

RealAddress vid_direct_target() { return real_address(direct_target.segment, direct_target.offset); }

void vid_direct_write(RealAddress text, int16_t row, int16_t col, uint16_t length, uint16_t attr)
{
    Span run = clip_run(cell_index(row, col), length);
    copy_bytes_to_words(direct_cell(run.first), real_offset(text, static_cast<uint16_t>(run.skipped)), low_byte(attr),
                        static_cast<uint16_t>(run.count));
}

void vid_direct_clear(int16_t top, int16_t left, int16_t bottom, int16_t right, uint16_t attr)
{
    Rect rect = clip_corners(top, left, bottom, right);
    if (rect.empty())
        return;
    uint16_t blank = cell_word(BLANK, low_byte(attr));
    if (rect.whole_rows()) {
        fill_real_words(direct_cell(cell_index(rect.rows.first, 0)), blank,
                        static_cast<uint16_t>(SCREEN_COLS * rect.rows.count));
        return;
    }
    for (int32_t r = rect.rows.first; r < rect.rows.first + rect.rows.count; ++r)
        fill_real_words(direct_cell(cell_index(r, rect.cols.first)), blank, static_cast<uint16_t>(rect.cols.count));
}
