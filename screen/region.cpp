// Saved regions: rows of cells copied from the direct target into the
// caller's buffer, and put back through the BIOS or straight into memory.
#include "screen/bios_run.h"
#include "runtime/text.h"
#include "machine/bios.h"
#include "screen/vid.h"

namespace {

constexpr uint16_t HEADER_BYTES = 2;

// The part of a stored row (width >= 1 cells) that a restore writes: not a
// first or last cell whose character byte is 0, and only the stored cells
// lo .. hi - 1, which fall on the screen's columns.  Empty when count <= 0.
struct RowRun {
    int32_t first; // stored cell the run begins with
    int32_t count;
};

inline RowRun row_run(RealAddress row_cells, int32_t width, int32_t lo, int32_t hi)
{
    int32_t first = read_real_byte(row_cells) == 0 ? 1 : 0;
    int32_t end = width;
    if (end > first && read_real_byte(real_offset(row_cells, static_cast<uint16_t>((width - 1) * 2))) == 0)
        --end;
    if (first < lo)
        first = lo;
    if (end > hi)
        end = hi;
    return RowRun{first, end - first};
}

RealAddress stored_row(RealAddress region, int32_t width, int32_t i)
{
    return real_offset(region, static_cast<uint16_t>(HEADER_BYTES + 2 * width * i));
}

// Where a region restored at (row, col) lands.
struct Placement {
    int32_t width;     // stored cells a row
    int32_t rows;      // its rows on the screen
    RealAddress cells; // the first of them as stored
    int32_t row_start; // that row's screen cell in column col
    int32_t lo;        // in each row, the stored cells lo .. hi - 1 fall on
    int32_t hi;        // the screen's columns
};

inline Placement placement(RealAddress region, int32_t row, int32_t col)
{
    uint16_t header = read_real_word(region); // width, then height
    int32_t w = low_byte(header);
    Span rows = clip_span(row, high_byte(header), SCREEN_ROWS);
    return Placement{w, rows.count, stored_row(region, w, rows.skipped), cell_index(rows.first, col),
                     col < 0 ? -col : 0, SCREEN_COLS - col};
}

// Stores `count` zero cells: a rectangle's cells off the screen.
RealAddress store_zeros(RealAddress dest, int32_t count)
{
    if (count <= 0)
        return dest;
    fill_real_words(dest, 0, static_cast<uint16_t>(count));
    return real_offset(dest, static_cast<uint16_t>(2 * count));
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

// A rectangle that an edge of the screen cuts: its cells off the screen
// are stored as zeros.
[[gnu::noinline]] void save_cut(RealAddress dest, int32_t row, int32_t col, int32_t w, int32_t h)
{
    Span cols = clip_span(col, w, SCREEN_COLS);
    for (int32_t r = row; r < row + h; ++r) {
        if (r < 0 || r >= SCREEN_ROWS || cols.count == 0) {
            dest = store_zeros(dest, w);
            continue;
        }
        dest = store_zeros(dest, cols.skipped);
        dest = store_cells(dest, cell_index(r, cols.first), cols.count);
        dest = store_zeros(dest, w - cols.skipped - cols.count);
    }
}

} // namespace

void vid_save_region(RealAddress buffer, int16_t row, int16_t col, int16_t width, int16_t height)
{
    int32_t w = clamp(width, 0, SCREEN_COLS);
    int32_t h = clamp(height, 0, SCREEN_ROWS);
    write_real_word(buffer, make_word(static_cast<uint8_t>(h), static_cast<uint8_t>(w)));
    RealAddress dest = real_offset(buffer, HEADER_BYTES);
    if (row < 0 || row + h > SCREEN_ROWS || col < 0 || col + w > SCREEN_COLS) {
        save_cut(dest, row, col, w, h);
        return;
    }
    // On the screen, as the caller keeps it: each row copied as one block.
    RealAddress from = direct_cell(cell_index(row, col));
    if (w == SCREEN_COLS) {
        // Whole rows lie one after another on the screen and in the buffer.
        copy_real_words(dest, from, static_cast<uint16_t>(SCREEN_COLS * h));
        return;
    }
    for (int32_t i = 0; i < h; ++i) {
        copy_real_words(dest, from, static_cast<uint16_t>(w));
        dest = real_offset(dest, static_cast<uint16_t>(2 * w));
        from = real_offset(from, ROW_BYTES);
    }
}

void vid_bios_restore_region(RealAddress region, int16_t row, int16_t col)
{
    Placement p = placement(region, row, col);
    if (p.width == 0)
        return;
    BiosWrite write = bios_write_of(WRITE_STRING_CELLS, 0);
    // `at` counts the stored cells of the rows on the screen.  One scan runs
    // ahead to the next cell whose character is at most LAST_CONTROL_CODE,
    // so a row before that cell goes out without a scan of its own.
    int32_t total = p.width * p.rows, low = -1;
    for (int32_t at = 0; at < total; at += p.width, p.row_start += SCREEN_COLS) {
        RowRun run = row_run(real_offset(p.cells, static_cast<uint16_t>(2 * at)), p.width, p.lo, p.hi);
        if (run.count <= 0)
            continue;
        int32_t start = at + run.first;
        RealAddress from = real_offset(p.cells, static_cast<uint16_t>(2 * start));
        if (low < start)
            low = start + find_cell_at_most(from, static_cast<uint16_t>(total - start), LAST_CONTROL_CODE);
        if (low >= start + run.count)
            bios_write_run(write, from, p.row_start + run.first, run.count);
        else
            bios_write_characters(write, from, p.row_start + run.first, run.count);
    }
    put_cursor_back(write.cursor);
}

namespace {

// Restores as one block a region of whole rows put at column 0 and all on
// the screen, no row with a 0 end character: its rows lie one after another
// as on the screen.  False, and nothing written, for any other region.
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
    Placement p = placement(region, row, col);
    if (p.width == 0)
        return;
    // Runs that continue one another both in the region and on the screen
    // (whole rows, untrimmed) go out as one block.
    RealAddress pending_from = p.cells;
    int32_t pending_first = 0, pending_count = 0;
    for (int32_t n = p.rows; n > 0; --n) {
        RowRun run = row_run(p.cells, p.width, p.lo, p.hi);
        RealAddress from = real_offset(p.cells, static_cast<uint16_t>(2 * run.first));
        int32_t first = p.row_start + run.first;
        p.cells = real_offset(p.cells, static_cast<uint16_t>(2 * p.width));
        p.row_start += SCREEN_COLS;
        if (run.count <= 0)
            continue;
        bool continues = pending_count > 0 && first == pending_first + pending_count &&
                         from.offset == static_cast<uint16_t>(pending_from.offset + 2 * pending_count);
        if (!continues) {
            copy_real_bytes(direct_cell(pending_first), pending_from, static_cast<uint16_t>(2 * pending_count));
            pending_from = from;
            pending_first = first;
            pending_count = 0;
        }
        pending_count += run.count;
    }
    copy_real_bytes(direct_cell(pending_first), pending_from, static_cast<uint16_t>(2 * pending_count));
}
