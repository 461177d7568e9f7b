// The loops BENCH.COM measures the library against.  The floors are
// written for the benchmark's job, a whole screen at (0, 0) on the colour
// text segment: a row of cells unrolled where a routine stores cell by
// cell, one block move or fill where it moves whole words.
#include "bench/bench.h"
#include "machine/bios.h"
#include "screen/scr.h"

namespace {

RealAddress video() { return real_address(VIDEO, 0); }

// One write-string call for `count` stored cells from `from`, or for
// `count` bytes of text in WRITE_ATTR, to the screen cell (row, col).
void write_string(RealAddress from, uint8_t row, uint8_t col, uint16_t count, uint8_t mode = WRITE_STRING_CELLS)
{
    RegisterSet regs = registers_cleared();
    regs.ah = VIDEO_WRITE_STRING;
    regs.al = mode;
    if (mode == WRITE_STRING_ONE_ATTR)
        regs.bl = WRITE_ATTR;
    regs.cx = count;
    regs.dh = row;
    regs.dl = col;
    regs.es = from.segment;
    regs.bp = from.offset;
    bios_video(regs);
}

// The part of stored row r that a restore writes: a character byte of 0 in
// its first or last cell keeps that screen cell.
struct Trimmed {
    uint16_t first;
    uint16_t count;
};

Trimmed trimmed_row(uint16_t r)
{
    const Cell* row = region.cells + r * SCREEN_COLS;
    Trimmed t = {0, SCREEN_COLS};
    if (row[0].character == 0) {
        t.first = 1;
        --t.count;
    }
    if (row[SCREEN_COLS - 1].character == 0)
        --t.count;
    return t;
}

} // namespace

void base_bios_restore()
{
    RealAddress rows = real_address_of(region.cells);
    for (uint16_t r = 0; r < SCREEN_ROWS; ++r)
        write_string(real_offset(rows, static_cast<uint16_t>(r * ROW_BYTES)), static_cast<uint8_t>(r), 0, SCREEN_COLS);
}

void base_bios_write()
{
    RealAddress rows = real_address_of(text);
    for (uint16_t r = 0; r < SCREEN_ROWS; ++r)
        write_string(real_offset(rows, static_cast<uint16_t>(r * SCREEN_COLS)), static_cast<uint8_t>(r), 0, SCREEN_COLS,
                     WRITE_STRING_ONE_ATTR);
}

void floor_present() { copy_real_words(video(), scr_shadow_buffer(), SCREEN_CELLS); }
void floor_capture() { copy_real_words(scr_shadow_buffer(), video(), SCREEN_CELLS); }
void floor_clear() { fill_real_words(video(), cell_word(BLANK, CLEAR_ATTR), SCREEN_CELLS); }

void floor_write()
{
    uint16_t si = real_address_of(text).offset, di = 0, rows = SCREEN_ROWS;
    asm volatile("pushw %%es\n\tmovw %w4, %%es\n"
                 "1:\n\t.rept %c5\n\tlodsb\n\tstosw\n\t.endr\n\t"
                 "decw %%cx\n\tjnz 1b\n\t"
                 "popw %%es"
                 : "+S"(si), "+D"(di), "+c"(rows)
                 : "a"(static_cast<uint16_t>(WRITE_ATTR << 8)), "d"(VIDEO), "i"(SCREEN_COLS)
                 : "memory", "cc");
}

void floor_fill()
{
    uint16_t di = 0, rows = SCREEN_ROWS;
    asm volatile("pushw %%ds\n\tmovw %w3, %%ds\n"
                 "1:\n\t.set .Lfloor_attr, 1\n\t.rept %c4\n\t"
                 "movb %%al, .Lfloor_attr(%%di)\n\t.set .Lfloor_attr, .Lfloor_attr + 2\n\t.endr\n\t"
                 "addw $%c5, %%di\n\tdecw %%cx\n\tjnz 1b\n\t"
                 "popw %%ds"
                 : "+D"(di), "+c"(rows)
                 : "a"(FILL_ATTR), "d"(VIDEO), "i"(SCREEN_COLS), "i"(ROW_BYTES)
                 : "memory", "cc");
}

void floor_save()
{
    region.width = SCREEN_COLS;
    region.height = SCREEN_ROWS;
    copy_real_words(real_address_of(region.cells), video(), SCREEN_CELLS);
}

void floor_direct_restore()
{
    // Every row's two end characters, tested in one straight run; then one
    // block when none is 0, else row by row.
    uint16_t whole = 0;
    asm volatile(".set .Lfloor_row, 0\n\t.rept %c2\n\t"
                 "cmpb $0, .Lfloor_row(%1)\n\tje 1f\n\t"
                 "cmpb $0, .Lfloor_row + %c3 - 2(%1)\n\tje 1f\n\t"
                 ".set .Lfloor_row, .Lfloor_row + %c3\n\t.endr\n\t"
                 "incw %0\n"
                 "1:"
                 : "+r"(whole)
                 : "b"(region.cells), "i"(SCREEN_ROWS), "i"(ROW_BYTES)
                 : "memory", "cc");
    RealAddress stored = real_address_of(region.cells);
    if (whole) {
        copy_real_words(video(), stored, SCREEN_CELLS);
        return;
    }
    for (uint16_t r = 0; r < SCREEN_ROWS; ++r) {
        Trimmed t = trimmed_row(r);
        uint16_t at = static_cast<uint16_t>(r * ROW_BYTES + t.first * 2);
        copy_real_words(real_offset(video(), at), real_offset(stored, at), t.count);
    }
}

namespace {

bool control_code(uint8_t c) { return c == 0x07 || c == 0x08 || c == 0x09 || c == 0x0A || c == 0x0D; }

// The write-cell call at (row, col) for a stored cell.
void write_cell(const Cell& cell, uint8_t row, uint8_t col)
{
    RegisterSet regs = registers_cleared();
    regs.ax = function_ax(VIDEO_SET_CURSOR_POS);
    regs.dh = row;
    regs.dl = col;
    bios_video(regs);
    regs.ah = VIDEO_WRITE_CELL;
    regs.al = cell.character;
    regs.bl = cell.attribute;
    regs.cx = 1;
    bios_video(regs);
}

} // namespace

// The same job as the library's: every stored cell back as it was, so the
// cells holding a control code of write string, and the screen's last cell
// (where write string would scroll), go through the write-cell call, and
// the cursor is put back.  One scan runs ahead over the rows for the next
// character at most 0Dh, so a row before it goes out without a scan.
void floor_bios_restore()
{
    RealAddress stored = real_address_of(region.cells);
    RegisterSet regs = registers_cleared();
    regs.ax = function_ax(VIDEO_GET_CURSOR_POS);
    bios_video(regs);
    uint16_t cursor = regs.dx;
    int16_t low = -1; // the cell the scan ahead stopped at
    for (uint16_t r = 0; r < SCREEN_ROWS; ++r) {
        Trimmed t = trimmed_row(r);
        const Cell* row = region.cells + r * SCREEN_COLS;
        uint16_t end = static_cast<uint16_t>(t.first + t.count);
        uint16_t through_string = r == SCREEN_ROWS - 1 && end == SCREEN_COLS ? SCREEN_COLS - 1 : end;
        int16_t start = static_cast<int16_t>(r * SCREEN_COLS + t.first);
        if (low < start)
            low = static_cast<int16_t>(start + find_cell_at_most(real_offset(stored, static_cast<uint16_t>(start * 2)),
                                                                 static_cast<uint16_t>(SCREEN_CELLS - start), 0x0D));
        uint16_t stretch = t.first;
        if (low < r * SCREEN_COLS + through_string)
            for (uint16_t c = t.first; c < through_string; ++c) {
                // On to the next cell at most 0Dh, as fast as a scan goes.
                c = static_cast<uint16_t>(
                    c + find_cell_at_most(real_offset(stored, static_cast<uint16_t>(r * ROW_BYTES + c * 2)),
                                          static_cast<uint16_t>(through_string - c), 0x0D));
                if (c >= through_string || !control_code(row[c].character))
                    continue;
                if (c > stretch)
                    write_string(real_offset(stored, static_cast<uint16_t>(r * ROW_BYTES + stretch * 2)),
                                 static_cast<uint8_t>(r), static_cast<uint8_t>(stretch),
                                 static_cast<uint16_t>(c - stretch));
                write_cell(row[c], static_cast<uint8_t>(r), static_cast<uint8_t>(c));
                stretch = static_cast<uint16_t>(c + 1);
            }
        if (through_string > stretch)
            write_string(real_offset(stored, static_cast<uint16_t>(r * ROW_BYTES + stretch * 2)), static_cast<uint8_t>(r),
                         static_cast<uint8_t>(stretch), static_cast<uint16_t>(through_string - stretch));
        if (through_string < end)
            write_cell(row[through_string], static_cast<uint8_t>(r), static_cast<uint8_t>(through_string));
    }
    regs = registers_cleared();
    regs.ax = function_ax(VIDEO_SET_CURSOR_POS);
    regs.dx = cursor;
    bios_video(regs);
}

// The same job as scr_write's on video memory: the text from (0, 0) as
// characters, so its bytes that write string takes as control codes, and
// the screen's last cell, go through the write-cell call, and the cursor
// is put back.
void floor_bios_write()
{
    RealAddress from = real_address_of(text);
    RegisterSet regs = registers_cleared();
    regs.ax = function_ax(VIDEO_GET_CURSOR_POS);
    bios_video(regs);
    uint16_t cursor = regs.dx;
    constexpr uint16_t THROUGH_STRING = SCREEN_CELLS - 1;
    uint16_t stretch = 0;
    for (uint16_t c = 0; c < THROUGH_STRING; ++c) {
        c = static_cast<uint16_t>(
            c + find_byte_at_most<1>(real_offset(from, c), static_cast<uint16_t>(THROUGH_STRING - c), 0x0D));
        if (c >= THROUGH_STRING || !control_code(text[c]))
            continue;
        if (c > stretch)
            write_string(real_offset(from, stretch), static_cast<uint8_t>(stretch / SCREEN_COLS),
                         static_cast<uint8_t>(stretch % SCREEN_COLS), static_cast<uint16_t>(c - stretch),
                         WRITE_STRING_ONE_ATTR);
        write_cell(Cell{text[c], WRITE_ATTR}, static_cast<uint8_t>(c / SCREEN_COLS), static_cast<uint8_t>(c % SCREEN_COLS));
        stretch = static_cast<uint16_t>(c + 1);
    }
    if (THROUGH_STRING > stretch)
        write_string(real_offset(from, stretch), static_cast<uint8_t>(stretch / SCREEN_COLS),
                     static_cast<uint8_t>(stretch % SCREEN_COLS), static_cast<uint16_t>(THROUGH_STRING - stretch),
                     WRITE_STRING_ONE_ATTR);
    write_cell(Cell{text[THROUGH_STRING], WRITE_ATTR}, SCREEN_ROWS - 1, SCREEN_COLS - 1);
    regs = registers_cleared();
    regs.ax = function_ax(VIDEO_SET_CURSOR_POS);
    regs.dx = cursor;
    bios_video(regs);
}
