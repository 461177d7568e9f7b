// BENCH.COM's pieces: the timer, and the hand-written loops the library's
// routines are measured against.  DOS only.
#ifndef VIDPROBE_BENCH_BENCH_H
#define VIDPROBE_BENCH_BENCH_H

#include "machine/machine.h"
#include "screen/vid.h"

// ---- timer (pit_timer.cpp) -------------------------------------------------
// A clock in timer counts (1 193 182 a second), from the BIOS tick count's
// low word and timer channel 0: it wraps about once an hour, which the
// difference of two readings does not mind.  timer_start sets channel 0 to
// count down steadily through each tick (mode 2; the BIOS leaves it in
// mode 3, which counts down twice a tick), timer_stop puts mode 3 back.
constexpr uint32_t TIMER_HZ = 1193182;
void timer_start();
void timer_stop();
uint32_t timer_now();

// ---- the data the loops work on (bench.cpp) --------------------------------
constexpr uint16_t VIDEO = COLOUR_TEXT_SEGMENT;
constexpr uint8_t WRITE_ATTR = 0x1E;
constexpr uint8_t CLEAR_ATTR = 0x1F;
constexpr uint8_t FILL_ATTR = 0x2F;
extern uint8_t text[SCREEN_CELLS];   // the text vid_direct_write writes
extern uint8_t cells[SCREEN_BYTES];  // the same text as cells of WRITE_ATTR
extern SavedRegion region;           // a whole screen, saved or to restore

// ---- loops (loops.cpp) -----------------------------------------------------
// The firmware routines' plain baselines, times to compare with only: one
// write-string call a row, which scrolls the screen at its last cell and
// takes control codes as such.  (The others, a rep movsw or rep stosw over
// the screen, are bench.cpp's.)
void base_bios_restore();
void base_bios_write();

// The floors: the best hand-written loop for each routine's whole-screen
// job, with the routine's result cell for cell.  They store cells as the
// library must (16-bit words, or the attribute bytes alone) and reach the
// firmware through bios_video.
void floor_present();
void floor_capture();
void floor_clear();
void floor_write();
void floor_fill();
void floor_save();
void floor_direct_restore();
void floor_bios_restore();
void floor_bios_write();

#endif
