// BENCH.COM: the text-screen library's block routines against plain
// baselines over the same bytes (hand-written rep movsw / rep stosw, and one
// write-string call a row for the firmware restore), timed in the same run
// with the BIOS tick counter.  Prints each routine's time as a ratio to its
// baseline.  Run it with standard output redirected: it draws all over the
// screen.
#include "runtime/console.h"
#include "machine/bios.h"
#include "machine/machine.h"
#include "machine/program.h"
#include "screen/scr.h"
#include "screen/vid.h"

namespace {

constexpr uint16_t VIDEO = COLOUR_TEXT_SEGMENT;
constexpr uint16_t TICKS_WANTED = 36; // about two seconds a measurement

PROGRAM_DATA uint8_t text[SCREEN_CELLS];
PROGRAM_DATA uint8_t cells[SCREEN_BYTES];
PROGRAM_DATA SavedRegion region;

uint16_t ticks() { return read_real_word(real_address(BIOS_DATA_SEGMENT, BDA_TIMER_TICKS)); }

// Hand-written baselines.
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

RealAddress video() { return real_address(VIDEO, 0); }

void run_present() { scr_present(); }
void base_present() { movsw_words(video(), scr_shadow_buffer(), SCREEN_CELLS); }
void run_capture() { scr_capture(); }
void base_capture() { movsw_words(scr_shadow_buffer(), video(), SCREEN_CELLS); }
void run_clear() { vid_direct_clear(0, 0, SCREEN_ROWS - 1, SCREEN_COLS - 1, 0x1F); }
void base_clear() { stosw_words(video(), 0x1F20, SCREEN_CELLS); }
void run_write() { vid_direct_write(real_address_of(text), 0, 0, SCREEN_CELLS, 0x1E); }
void base_write() { movsw_words(video(), real_address_of(cells), SCREEN_CELLS); }
void run_fill() { scr_fill_attr(0, 0, SCREEN_COLS, SCREEN_ROWS, 0x2F); }
void base_fill() { stosw_words(video(), 0x2F20, SCREEN_CELLS); }
void run_save() { vid_save_region(real_address_of(&region), 0, 0, SCREEN_COLS, SCREEN_ROWS); }
void base_save() { movsw_words(real_address_of(region.cells), video(), SCREEN_CELLS); }
void run_direct_restore() { vid_direct_restore_region(real_address_of(&region), 0, 0); }
void base_direct_restore() { movsw_words(video(), real_address_of(region.cells), SCREEN_CELLS); }
void run_bios_restore() { vid_bios_restore_region(real_address_of(&region), 0, 0); }
void base_bios_restore()
{
    RealAddress rows = real_address_of(region.cells);
    for (uint16_t r = 0; r < SCREEN_ROWS; ++r) {
        RegisterSet regs = registers_cleared();
        RealAddress row = real_offset(rows, static_cast<uint16_t>(r * ROW_BYTES));
        regs.ax = function_ax(VIDEO_WRITE_STRING, WRITE_STRING_CELLS);
        regs.cx = SCREEN_COLS;
        regs.dx = make_word(static_cast<uint8_t>(r), 0);
        regs.es = row.segment;
        regs.bp = row.offset;
        bios_video(regs);
    }
}

struct Case {
    const char* name;
    void (*routine)();
    void (*baseline)();
};

const Case CASES[] = {
    {"scr_present", run_present, base_present},
    {"scr_capture", run_capture, base_capture},
    {"vid_direct_clear (screen)", run_clear, base_clear},
    {"vid_direct_write (2000)", run_write, base_write},
    {"scr_fill_attr (screen)", run_fill, base_fill},
    {"vid_save_region (screen)", run_save, base_save},
    {"vid_direct_restore_region", run_direct_restore, base_direct_restore},
    {"vid_bios_restore_region", run_bios_restore, base_bios_restore},
};

// Ticks for `reps` runs, started on a tick edge.
uint32_t timed(void (*op)(), uint32_t reps)
{
    uint16_t start = ticks();
    while (ticks() == start) {
    }
    start = ticks();
    for (uint32_t i = 0; i < reps; ++i)
        op();
    return static_cast<uint16_t>(ticks() - start);
}

uint32_t repetitions_for(void (*op)())
{
    uint32_t reps = 4;
    uint32_t t;
    while ((t = timed(op, reps)) < 4)
        reps *= 2;
    return reps * TICKS_WANTED / t + 1;
}

} // namespace

extern "C" int program_main(int, char**)
{
    for (int i = 0; i < SCREEN_CELLS; ++i) {
        text[i] = static_cast<uint8_t>('A' + i % 26);
        cells[2 * i] = text[i];
        cells[2 * i + 1] = 0x1E;
    }
    scr_set_video_segment(VIDEO);
    scr_select_target(0);
    vid_save_region(real_address_of(&region), 0, 0, SCREEN_COLS, SCREEN_ROWS);
    console_print("routine                      routine  baseline  ratio\n");
    for (const Case& c : CASES) {
        uint32_t reps = repetitions_for(c.baseline);
        uint32_t base = timed(c.baseline, reps);
        uint32_t mine = timed(c.routine, reps);
        uint32_t ratio = base == 0 ? 0 : (mine * 1000 + base / 2) / base;
        console_print("%-27s %6lu   %6lu   %lu.%03lu\n", c.name, static_cast<unsigned long>(mine),
                      static_cast<unsigned long>(base), static_cast<unsigned long>(ratio / 1000),
                      static_cast<unsigned long>(ratio % 1000));
    }
    console_print("(times in BIOS ticks of 1/18.2 s for the same number of runs)\n");
    return 0;
}
