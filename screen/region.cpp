// Saved regions: rows of cells copied from the direct target into the
// caller's buffer, and put back through the BIOS or straight into memory.
#include "screen/bios_run.h"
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

// Stores `count` zero cells: a rectangle's cells off the screen.
RealAddress store_zeros(RealAddress dest, int32_t count)
{
    if (count > 0)
        fill_real_words(dest, 0, static_cast<uint16_t>(count));
    return real_offset(dest, static_cast<uint16_t>(2 * (count > 0 ? count : 0)));
}

// Stores `count` cells of the screen from cell `first` on, then gives where
// the next store goes.
RealAddress store_cells(RealAddress dest, int32_t first, int32_t count)
{
    if (count <= 0)
        return dest;
    copy_real_words(dest, direct_cell(first), static_cast<uint16_t>(count));
    return real_offset(dest, static_cast<uint16_t>(2 * count));
}

} // namespace

void vid_save_region(RealAddress buffer, int16_t row, int16_t col, int16_t width, int16_t height)
{
    int32_t w = clamp(width, 0, SCREEN_COLS);
    int32_t h = clamp(height, 0, SCREEN_ROWS);
    write_real_byte(buffer, static_cast<uint8_t>(w));
    write_real_byte(real_offset(buffer, 1), static_cast<uint8_t>(h));
    Rect rect = clip_rect(row, col, w, h);
    RealAddress dest = stored_row(buffer, w, 0);
    if (rect.whole_rows()) {
        // Whole rows lie one after another on the screen and in the buffer.
        int32_t above = rect.rows.count > 0 ? rect.rows.skipped : h;
        dest = store_zeros(dest, w * above);
        dest = store_cells(dest, cell_index(rect.rows.first, 0), w * rect.rows.count);
        store_zeros(dest, w * (h - above - rect.rows.count));
        return;
    }
    for (int32_t i = 0; i < h; ++i) {
        int32_t r = row + i;
        if (r < 0 || r >= SCREEN_ROWS || rect.cols.count == 0) {
            dest = store_zeros(dest, w);
            continue;
        }
        dest = store_zeros(dest, rect.cols.skipped);
        dest = store_cells(dest, cell_index(r, rect.cols.first), rect.cols.count);
        dest = store_zeros(dest, w - rect.cols.skipped - rect.cols.count);
    }
}

namespace {

// The part of stored row i that a restore at (top, left) writes: trimmed,
// then cut to its row of the screen.  Gives the run's first screen cell
// and count, and where its cells are stored.
struct RestoreRun {
    int32_t first;
    int32_t count;
    RealAddress from;
};

RestoreRun restore_run(RealAddress region, int32_t width, int32_t i, int32_t top, int32_t left)
{
    RealAddress cells = stored_row(region, width, i);
    RowRun row_run = trim_row(cells, width);
    int32_t row = top + i;
    if (row < 0 || row >= SCREEN_ROWS)
        return RestoreRun{0, 0, cells};
    Span cols = clip_span(left + row_run.first, row_run.count, SCREEN_COLS);
    RealAddress from = real_offset(cells, static_cast<uint16_t>(2 * (row_run.first + cols.skipped)));
    return RestoreRun{cell_index(row, cols.first), cols.count, from};
}

} // namespace

void vid_bios_restore_region(RealAddress region, int16_t row, int16_t col)
{
    int32_t w = read_real_byte(region);
    int32_t h = read_real_byte(real_offset(region, 1));
    KeptCursor cursor = NO_CURSOR_KEPT;
    for (int32_t i = 0; i < h; ++i) {
        RestoreRun run = restore_run(region, w, i, row, col);
        bios_write_characters(WRITE_STRING_CELLS, run.from, run.first, run.count, 0, cursor);
    }
    put_cursor_back(cursor);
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
