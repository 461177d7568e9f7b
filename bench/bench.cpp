// BENCH.COM: the text-screen library's block routines, timed in one run
// against plain baselines over the same bytes (a rep movsw or rep stosw;
// one write-string call a row for the firmware restore and write) and
// against floors, the best hand-written loops for the same job (loops.cpp).
// Each floor's result is checked cell by cell against the routine's.  It
// reports and never fails.  Run it with standard output redirected: it
// draws all over the screen.
#include "bench/bench.h"
#include "runtime/console.h"
#include "machine/program.h"
#include "screen/scr.h"

PROGRAM_DATA uint8_t text[SCREEN_CELLS];
PROGRAM_DATA uint8_t cells[SCREEN_BYTES];
PROGRAM_DATA SavedRegion region;

namespace {

constexpr uint32_t TICK = 65536;       // timer counts a BIOS tick
constexpr uint32_t WANTED = 18 * TICK; // about a second a measurement

// The result of a job, kept to compare another run's with.
PROGRAM_DATA uint8_t kept[SAVED_REGION_MAX_BYTES];

RealAddress video() { return real_address(VIDEO, 0); }

// A value the compiler cannot see through, so that the routines are timed
// as a program with arguments of its own calls them, not folded with the
// benchmark's constants.
template <typename T> T opaque(T value)
{
    asm("" : "+r"(value));
    return value;
}
constexpr int16_t TOP = 0, LEFT = 0;

// The screens the jobs start from: letters from `first` on, in attr.
void paint(RealAddress screen, uint8_t first, uint8_t attr)
{
    for (uint16_t i = 0; i < SCREEN_CELLS; ++i)
        write_real_word(real_offset(screen, static_cast<uint16_t>(2 * i)),
                        cell_word(static_cast<uint8_t>(first + i % 26), attr));
}

void clear_region() { fill_real_words(real_address_of(&region), 0, SAVED_REGION_MAX_BYTES / 2); }

void start_on_other_screen() { paint(video(), 'a', 0x07); }
void start_present() { paint(scr_shadow_buffer(), 'A', 0x1E), start_on_other_screen(); }
void start_capture() { fill_real_words(scr_shadow_buffer(), 0, SCREEN_CELLS), paint(video(), 'A', 0x1E); }
void start_save() { clear_region(), paint(video(), 'A', 0x1E); }
void start_restore()
{
    paint(video(), 'A', 0x1E);
    vid_save_region(real_address_of(&region), 0, 0, SCREEN_COLS, SCREEN_ROWS);
    start_on_other_screen();
}

void run_present() { scr_present(); }
void base_present() { copy_real_words(video(), scr_shadow_buffer(), SCREEN_CELLS); }
void run_capture() { scr_capture(); }
void base_capture() { copy_real_words(scr_shadow_buffer(), video(), SCREEN_CELLS); }
void run_clear()
{
    vid_direct_clear(opaque(TOP), opaque(LEFT), opaque<int16_t>(SCREEN_ROWS - 1), opaque<int16_t>(SCREEN_COLS - 1),
                     opaque<uint16_t>(CLEAR_ATTR));
}
void base_clear() { fill_real_words(video(), cell_word(BLANK, CLEAR_ATTR), SCREEN_CELLS); }
void run_write()
{
    vid_direct_write(opaque(real_address_of(text)), opaque(TOP), opaque(LEFT), opaque<uint16_t>(SCREEN_CELLS),
                     opaque<uint16_t>(WRITE_ATTR));
}
void base_write() { copy_real_words(video(), real_address_of(cells), SCREEN_CELLS); }
void run_fill()
{
    scr_fill_attr(opaque(TOP), opaque(LEFT), opaque<int16_t>(SCREEN_COLS), opaque<int16_t>(SCREEN_ROWS),
                  opaque<uint16_t>(FILL_ATTR));
}
void base_fill() { fill_real_words(video(), cell_word(BLANK, FILL_ATTR), SCREEN_CELLS); }
void run_save()
{
    vid_save_region(opaque(real_address_of(&region)), opaque(TOP), opaque(LEFT), opaque<int16_t>(SCREEN_COLS),
                    opaque<int16_t>(SCREEN_ROWS));
}
void base_save() { copy_real_words(real_address_of(region.cells), video(), SCREEN_CELLS); }
void run_direct_restore() { vid_direct_restore_region(opaque(real_address_of(&region)), opaque(TOP), opaque(LEFT)); }
void base_direct_restore() { copy_real_words(video(), real_address_of(region.cells), SCREEN_CELLS); }
void run_bios_restore() { vid_bios_restore_region(opaque(real_address_of(&region)), opaque(TOP), opaque(LEFT)); }
void run_bios_write()
{
    scr_write(opaque(real_address_of(text)), opaque(TOP), opaque(LEFT), opaque<uint16_t>(SCREEN_CELLS),
              opaque<uint16_t>(WRITE_ATTR));
}

struct Case {
    const char* name;
    void (*routine)();
    void (*baseline)();
    void (*floor)();
    void (*start)();     // the state the routine and the floor start from
    RealAddress (*result)();
    uint16_t result_bytes;
};

RealAddress shadow() { return scr_shadow_buffer(); }
RealAddress saved() { return real_address_of(&region); }

const Case CASES[] = {
    {"scr_present", run_present, base_present, floor_present, start_present, video, SCREEN_BYTES},
    {"scr_capture", run_capture, base_capture, floor_capture, start_capture, shadow, SCREEN_BYTES},
    {"vid_direct_clear (screen)", run_clear, base_clear, floor_clear, start_on_other_screen, video, SCREEN_BYTES},
    {"vid_direct_write (2000)", run_write, base_write, floor_write, start_on_other_screen, video, SCREEN_BYTES},
    {"scr_fill_attr (screen)", run_fill, base_fill, floor_fill, start_on_other_screen, video, SCREEN_BYTES},
    {"vid_save_region (screen)", run_save, base_save, floor_save, start_save, saved, SAVED_REGION_MAX_BYTES},
    {"vid_direct_restore_region", run_direct_restore, base_direct_restore, floor_direct_restore, start_restore, video,
     SCREEN_BYTES},
    {"vid_bios_restore_region", run_bios_restore, base_bios_restore, floor_bios_restore, start_restore, video,
     SCREEN_BYTES},
    {"scr_write (video, 2000)", run_bios_write, base_bios_write, floor_bios_write, start_on_other_screen, video,
     SCREEN_BYTES},
};

// Timer counts for `reps` runs.
uint32_t timed(void (*op)(), uint32_t reps)
{
    uint32_t start = timer_now();
    for (uint32_t i = 0; i < reps; ++i)
        op();
    return timer_now() - start;
}

uint32_t repetitions_for(void (*op)())
{
    uint32_t reps = 4;
    uint32_t t;
    while ((t = timed(op, reps)) < TICK)
        reps *= 2;
    return reps * (WANTED / t) + reps * (WANTED % t) / t + 1;
}

// a / b in thousandths, rounded.  Both are first scaled down together to
// below 2^22, so that a * 1000 fits 32 bits.
uint32_t per_mille(uint32_t a, uint32_t b)
{
    while (a >= (1ul << 22) || b >= (1ul << 22)) {
        a >>= 1;
        b >>= 1;
    }
    return b == 0 ? 0 : (a * 1000 + b / 2) / b;
}

// Microseconds a run, in tenths.
uint32_t tenth_us_a_run(uint32_t counts, uint32_t reps)
{
    uint32_t tenth_counts = counts / reps * 10 + counts % reps * 10 / reps;
    return per_mille(tenth_counts, TIMER_HZ / 1000); // counts a millisecond, so tenths stay tenths
}

// The first byte (0..bytes - 1) where the result differs from the kept one;
// bytes when none does.
uint16_t first_difference(RealAddress result, uint16_t bytes)
{
    for (uint16_t i = 0; i < bytes; ++i)
        if (read_real_byte(real_offset(result, i)) != kept[i])
            return i;
    return bytes;
}

// Runs the routine and the floor from the same start; puts in `verdict`
// "same", or the first cell where their results differ.
void check(const Case& c, char* verdict)
{
    c.start();
    c.routine();
    RealAddress result = c.result();
    for (uint16_t i = 0; i < c.result_bytes; ++i)
        kept[i] = read_real_byte(real_offset(result, i));
    c.start();
    c.floor();
    uint16_t at = first_difference(result, c.result_bytes);
    if (at == c.result_bytes) {
        verdict[0] = 's', verdict[1] = 'a', verdict[2] = 'm', verdict[3] = 'e', verdict[4] = 0;
        return;
    }
    // A saved region's cells start behind its two header bytes.
    uint16_t cell = c.result_bytes == SCREEN_BYTES ? at / 2 : static_cast<uint16_t>(at < 2 ? 0 : (at - 2) / 2);
    char* p = verdict;
    for (const char* s = "cell "; *s; ++s)
        *p++ = *s;
    char digits[6];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + cell % 10);
        cell = static_cast<uint16_t>(cell / 10);
    } while (cell != 0);
    while (n > 0)
        *p++ = digits[--n];
    *p = 0;
}

void print_time(uint32_t tenths) { console_print(" %6lu.%lu", tenths / 10, tenths % 10); }
void print_ratio(uint32_t thousandths) { console_print("   %lu.%03lu", thousandths / 1000, thousandths % 1000); }

} // namespace

extern "C" int program_main(int, char**)
{
    for (int i = 0; i < SCREEN_CELLS; ++i) {
        text[i] = static_cast<uint8_t>('A' + i % 26);
        cells[2 * i] = text[i];
        cells[2 * i + 1] = WRITE_ATTR;
    }
    scr_set_video_segment(VIDEO);
    scr_select_target(0);
    timer_start();
    console_print("routine                    routine baseline   ratio    floor   ratio  floor's result\n");
    for (const Case& c : CASES) {
        char verdict[16];
        check(c, verdict);
        c.start();
        uint32_t reps = repetitions_for(c.baseline);
        uint32_t base = timed(c.baseline, reps);
        uint32_t mine = timed(c.routine, reps);
        uint32_t floor = timed(c.floor, reps);
        console_print("%-25s", c.name);
        print_time(tenth_us_a_run(mine, reps));
        print_time(tenth_us_a_run(base, reps));
        print_ratio(per_mille(mine, base));
        print_time(tenth_us_a_run(floor, reps));
        print_ratio(per_mille(mine, floor));
        console_print("  %s\n", verdict);
    }
    timer_stop();
    console_print("(microseconds a run; each ratio is the routine's time to the column before it;\n"
                  " the floor's result is \"same\" when it equals the routine's cell for cell)\n");
    return 0;
}
