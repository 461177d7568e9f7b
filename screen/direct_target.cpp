// The cell layer's direct routines: whole cells stored as words at the
// direct target, one block store a row for clears.
#include "screen/clip.h"
#include "screen/vid.h"

namespace {

PROGRAM_DATA uint16_t direct_segment = MONO_TEXT_SEGMENT;
PROGRAM_DATA uint16_t direct_offset = 0;

} // namespace

// The address of a cell (0..1999) at the direct target.
RealAddress direct_cell(int32_t cell)
{
    return real_address(direct_segment, static_cast<uint16_t>(direct_offset + cell * 2));
}

void vid_set_direct_target(uint16_t segment, uint16_t offset)
{
    direct_segment = segment;
    direct_offset = offset;
}

RealAddress vid_direct_target() { return real_address(direct_segment, direct_offset); }

void vid_direct_write(RealAddress text, int16_t row, int16_t col, uint16_t length, uint16_t attr)
{
    CellRun run = clip_run(cell_index(row, col), length);
    copy_bytes_to_words(direct_cell(run.first), real_offset(text, static_cast<uint16_t>(run.skipped)), low_byte(attr),
                        static_cast<uint16_t>(run.count));
}

void vid_direct_clear(int16_t top, int16_t left, int16_t bottom, int16_t right, uint16_t attr)
{
    int32_t width = int32_t(right) - left + 1;
    int32_t height = int32_t(bottom) - top + 1;
    if (width <= 0 || height <= 0)
        return; // negative sizes are empty too
    // Whole rows follow one another in memory: one block store for all.
    if (width == SCREEN_COLS) {
        width *= height;
        height = 1;
    }
    uint16_t blank = cell_word(BLANK, low_byte(attr));
    for (int32_t r = 0; r < height; ++r) {
        int32_t start = cell_index(top + r, left);
        if (start >= SCREEN_CELLS)
            break;
        CellRun run = clip_run(start, width);
        if (run.count > 0)
            fill_real_words(direct_cell(run.first), blank, static_cast<uint16_t>(run.count));
    }
}
