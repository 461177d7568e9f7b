// Saved regions: rows of cells copied from the direct target into the
// caller's buffer, and put back through the BIOS or straight into memory.
#include "screen/clip.h"
#include "runtime/text.h"
#include "machine/bios.h"
#include "screen/vid.h"

namespace {

constexpr uint16_t HEADER_BYTES = 2;

// The part of a stored row that a restore writes: a character byte of 0 in
// the row's first or last cell keeps that screen cell.
struct RowRun {
    int32_t first; // stored cell the run begins with
    int32_t count;
};

RowRun trim_row(RealAddress row_cells, int32_t width)
{
    RowRun run = {0, width};
    if (width <= 0)
        return RowRun{0, 0};
    if (read_real_byte(row_cells) == 0) {
        run.first = 1;
        run.count -= 1;
    }
    if (run.count > 0 && read_real_byte(real_offset(row_cells, static_cast<uint16_t>((width - 1) * 2))) == 0)
        run.count -= 1;
    return run;
}

RealAddress stored_row(RealAddress region, int32_t width, int32_t i)
{
    return real_offset(region, static_cast<uint16_t>(HEADER_BYTES + 2 * width * i));
}

// Copies `count` cells from the screen cell `start` on into the buffer;
// cells off the screen are saved as 0.
void save_run(RealAddress dest, int32_t start, int32_t count)
{
    CellRun run = clip_run(start, count);
    int32_t before = run.skipped < count ? run.skipped : count;
    fill_real_words(dest, 0, static_cast<uint16_t>(before));
    RealAddress inside = real_offset(dest, static_cast<uint16_t>(2 * before));
    copy_real_words(inside, direct_cell(run.first), static_cast<uint16_t>(run.count));
    int32_t after = count - before - run.count;
    if (after > 0)
        fill_real_words(real_offset(inside, static_cast<uint16_t>(2 * run.count)), 0, static_cast<uint16_t>(after));
}

} // namespace

void vid_save_region(RealAddress buffer, int16_t row, int16_t col, int16_t width, int16_t height)
{
    int32_t w = clamp(width, 0, SCREEN_COLS);
    int32_t h = clamp(height, 0, SCREEN_ROWS);
    write_real_byte(buffer, static_cast<uint8_t>(w));
    write_real_byte(real_offset(buffer, 1), static_cast<uint8_t>(h));
    if (w == SCREEN_COLS) {
        // Whole rows lie one after another on the screen and in the buffer.
        save_run(stored_row(buffer, w, 0), cell_index(row, col), w * h);
        return;
    }
    for (int32_t i = 0; i < h; ++i)
        save_run(stored_row(buffer, w, i), cell_index(row + i, col), w);
}

namespace {

// The part of stored row i that a restore at (top, left) writes: trimmed,
// then cut to the screen.  Gives the run's first screen cell and count, and
// where its cells are stored.
struct RestoreRun {
    int32_t first;
    int32_t count;
    RealAddress from;
};

RestoreRun restore_run(RealAddress region, int32_t width, int32_t i, int32_t top, int32_t left)
{
    RealAddress cells = stored_row(region, width, i);
    RowRun row_run = trim_row(cells, width);
    CellRun run = clip_run(cell_index(top + i, left + row_run.first), row_run.count);
    RealAddress from = real_offset(cells, static_cast<uint16_t>(2 * (row_run.first + run.skipped)));
    return RestoreRun{run.first, run.count, from};
}

} // namespace

void vid_bios_restore_region(RealAddress region, int16_t row, int16_t col)
{
    int32_t w = read_real_byte(region);
    int32_t h = read_real_byte(real_offset(region, 1));
    int32_t top = low_byte(static_cast<uint16_t>(row));
    int32_t left = low_byte(static_cast<uint16_t>(col));
    for (int32_t i = 0; i < h; ++i) {
        RestoreRun run = restore_run(region, w, i, top, left);
        if (run.count == 0)
            continue;
        RegisterSet r = registers_cleared();
        r.ax = function_ax(VIDEO_WRITE_STRING, WRITE_STRING_CELLS);
        r.cx = static_cast<uint16_t>(run.count);
        r.dx = make_word(static_cast<uint8_t>(run.first / SCREEN_COLS), static_cast<uint8_t>(run.first % SCREEN_COLS));
        r.es = run.from.segment;
        r.bp = run.from.offset;
        bios_video(r);
    }
}

namespace {

// Whole rows from column 0, none trimmed, go back as one block: they lie
// one after another in the region as on the screen.  False when the region
// is not such a block.
bool restored_as_one_block(RealAddress region, int16_t row, int16_t col)
{
    uint16_t header = read_real_word(region); // width, then height
    uint8_t rows = high_byte(header);
    if (low_byte(header) != SCREEN_COLS || col != 0 || static_cast<uint16_t>(row) + rows > SCREEN_ROWS)
        return false;
    RealAddress cells = real_offset(region, HEADER_BYTES);
    if (find_strided_pair<ROW_BYTES - 2, ROW_BYTES>(cells, rows, 0) != rows)
        return false;
    copy_real_words(direct_cell(cell_index(row, 0)), cells, static_cast<uint16_t>(rows * SCREEN_COLS));
    return true;
}

} // namespace

void vid_direct_restore_region(RealAddress region, int16_t row, int16_t col)
{
    if (restored_as_one_block(region, row, col))
        return;
    int32_t w = read_real_byte(region);
    int32_t h = read_real_byte(real_offset(region, 1));
    // Runs that continue one another both in the region and on the screen
    // (whole rows, untrimmed) go out as one block.
    RestoreRun pending = {0, 0, region};
    for (int32_t i = 0; i < h; ++i) {
        RestoreRun run = restore_run(region, w, i, row, col);
        if (run.count == 0)
            continue;
        bool continues = pending.count > 0 && run.first == pending.first + pending.count &&
                         run.from.offset == static_cast<uint16_t>(pending.from.offset + 2 * pending.count);
        if (continues) {
            pending.count += run.count;
            continue;
        }
        copy_real_bytes(direct_cell(pending.first), pending.from, static_cast<uint16_t>(2 * pending.count));
        pending = run;
    }
    copy_real_bytes(direct_cell(pending.first), pending.from, static_cast<uint16_t>(2 * pending.count));
}
