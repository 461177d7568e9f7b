// The loops BENCH.COM measures the library against.  The floors are
// written for the benchmark's job, a whole screen at (0, 0) on the colour
// text segment: a row of cells unrolled where a routine stores cell by
// cell, one block move or fill where it moves whole words.
#include "bench/bench.h"
#include "machine/bios.h"
#include "screen/scr.h"

void movsw_words(RealAddress dest, RealAddress src, uint16_t count)
{
    uint16_t si = src.offset, di = dest.offset;
    asm volatile("pushw %%ds\n\tpushw %%es\n\tmovw %w3, %%ds\n\tmovw %w4, %%es\n\t"
                 "rep movsw\n\tpopw %%es\n\tpopw %%ds"
                 : "+S"(si), "+D"(di), "+c"(count)
                 : "a"(src.segment), "d"(dest.segment)
                 : "memory");
}

void stosw_words(RealAddress dest, uint16_t value, uint16_t count)
{
    uint16_t di = dest.offset;
    asm volatile("pushw %%es\n\tmovw %w3, %%es\n\trep stosw\n\tpopw %%es"
                 : "+D"(di), "+c"(count)
                 : "a"(value), "d"(dest.segment)
                 : "memory");
}

namespace {

RealAddress video() { return real_address(VIDEO, 0); }

// One write-string call for `count` stored cells from `from`, to the screen
// cell (row, col).
void write_string(RealAddress from, uint8_t row, uint8_t col, uint16_t count)
{
    RegisterSet regs = registers_cleared();
    regs.ax = function_ax(VIDEO_WRITE_STRING, WRITE_STRING_CELLS);
    regs.cx = count;
    regs.dx = make_word(row, col);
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

void floor_present() { movsw_words(video(), scr_shadow_buffer(), SCREEN_CELLS); }
void floor_capture() { movsw_words(scr_shadow_buffer(), video(), SCREEN_CELLS); }
void floor_clear() { stosw_words(video(), cell_word(BLANK, CLEAR_ATTR), SCREEN_CELLS); }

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
    movsw_words(real_address_of(region.cells), video(), SCREEN_CELLS);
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
        movsw_words(video(), stored, SCREEN_CELLS);
        return;
    }
    for (uint16_t r = 0; r < SCREEN_ROWS; ++r) {
        Trimmed t = trimmed_row(r);
        uint16_t at = static_cast<uint16_t>(r * ROW_BYTES + t.first * 2);
        movsw_words(real_offset(video(), at), real_offset(stored, at), t.count);
    }
}

void floor_bios_restore()
{
    RealAddress stored = real_address_of(region.cells);
    for (uint16_t r = 0; r < SCREEN_ROWS; ++r) {
        Trimmed t = trimmed_row(r);
        if (t.count > 0)
            write_string(real_offset(stored, static_cast<uint16_t>(r * ROW_BYTES + t.first * 2)),
                         static_cast<uint8_t>(r), static_cast<uint8_t>(t.first), t.count);
    }
}
