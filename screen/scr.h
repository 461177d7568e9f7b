// The text-screen library's screen layer: the output target (video memory
// or the shadow screen, an off-screen copy laid out like video memory),
// target-aware writes and clears, attributes, the cursor, and double-byte
// (Big5) text support with frames.  The layer needs no set-up call;
// geometry.h says what happens outside the screen.
//
// Limits the caller keeps: as in vid.h; scr_attr_box also needs
// top < bottom <= 24 and left <= right <= 78, scr_frame an even right - left
// of at least 2, right <= 78 and bottom > top for a proper frame.
#ifndef VIDPROBE_SCREEN_SCR_H
#define VIDPROBE_SCREEN_SCR_H

#include "screen/geometry.h"

// ---- output target ---------------------------------------------------------
// At program start: video memory (flag 0), video segment B000h (the
// monochrome segment: set B800h for colour text), shadow screen all zero.
// scr_select_target keeps the low 8 bits of flag (non-zero: the shadow
// screen) and aims the direct target at the shadow screen or at
// video_segment:0000h.  scr_set_video_segment leaves the direct target where
// it was until the next scr_select_target.
void scr_select_target(uint16_t flag);
uint16_t scr_target_is_buffer();
uint16_t scr_video_segment();
void scr_set_video_segment(uint16_t segment);
RealAddress scr_shadow_buffer();

// Whole-screen copies between video_segment:0000h and the shadow screen.
void scr_capture();
void scr_present();

// Sets the attribute of every cell of the rectangle at (row, col), width x
// height, on the current target, keeping the characters.
void scr_fill_attr(int16_t row, int16_t col, int16_t width, int16_t height, uint16_t attr);
// Sets attr along a frame's outline with corners (top, left) and (bottom,
// right) whose sides are two columns wide: rows top and bottom from column
// left to right + 1, the rows between in columns left, left + 1, right and
// right + 1.
void scr_attr_box(int16_t top, int16_t left, int16_t bottom, int16_t right, uint16_t attr);

// ---- text and windows on the current target --------------------------------
// On the shadow screen these store cells; on video memory they go through
// the video BIOS (write string; scroll window).  Both targets give the same
// cells: every byte of a text is a character, in attr.  On video memory the
// bytes that write string takes as control codes (07h, 08h, 09h, 0Ah, 0Dh)
// go through the write-cell call instead, as in the firmware restore of a
// saved region (vid.h).  Neither target scrolls: a text that reaches the
// screen's last cell ends there on both.
void scr_write(RealAddress text, int16_t row, int16_t col, uint16_t length, uint16_t attr);
void scr_write_str(RealAddress text, int16_t row, int16_t col, uint16_t attr); // NUL-terminated
void scr_clear_window(int16_t top, int16_t left, int16_t bottom, int16_t right, uint16_t attr);
void scr_clear_screen(); // scr_clear_window(0, 0, 24, 79, 7)

// ---- cursor (page 0) -------------------------------------------------------
void scr_cursor_shape(uint16_t start, uint16_t end);
// As scr_cursor_shape, but an end line of 32 or more, or below start
// (compared as unsigned 16-bit values), gives the shape 12..13.
void scr_cursor_shape_or_default(int16_t start, int16_t end);
void scr_cursor_hide(); // start line 32 (bit 5): no cursor
// Places the cursor; a position off the screen is not set (geometry.h).
void scr_cursor_move(int16_t row, int16_t col);

// ---- double-byte text ------------------------------------------------------
// A high byte has bit 7 set.  From the start of a text, or column 0 of a
// row, high bytes pair off: lead, trail, lead, trail; a byte after an
// unpaired lead is a trail byte whatever its own bit 7.
typedef uint16_t CellClass;
constexpr CellClass CELL_SINGLE = 0;
constexpr CellClass CELL_FIRST_HALF = 1;
constexpr CellClass CELL_SECOND_HALF = 2;

uint16_t scr_high_bit(uint16_t byte);
// The class of the byte at `pos` of a text.  Only the bytes 0..pos are
// read, and a NUL is a byte like any other: the text's length is the
// caller's to keep, as every text's is but scr_write_str's.
CellClass scr_text_byte_class(RealAddress text, uint16_t pos);
// The class of a cell of the current target.  Before the scan it samples
// the byte at attr_probe bytes from the cell's character byte (-1: the
// attribute of the cell to the left, +1: its own, +3: the next cell's) and
// leaves that byte in attr_probe.  attr_probe is 7 at program start.
CellClass scr_cell_class(int16_t row, int16_t col);
int16_t scr_get_attr_probe();
int16_t scr_set_attr_probe(int16_t value);
// Blanks every double-byte character that the rectangle's left or right
// edge cuts in two, in the attribute of its outer half.
void scr_repair_edges(int16_t top, int16_t left, int16_t width, int16_t height);
// A frame of Big5 box glyphs (two cells each) over rows top..bottom and
// columns left..right + 1; the inside is not touched.  Its bottom-right
// glyph at (24, 78) goes straight into the direct target, so that the
// firmware's write string does not scroll the screen.
void scr_frame(int16_t top, int16_t left, int16_t bottom, int16_t right, uint16_t attr);
// The same frame in code page 437's single-line box characters, one cell
// each, over the same cells (rows top..bottom, columns left..right + 1):
// what a program draws where the Chinese system is not loaded.  Nothing
// when bottom < top or right < left.
void scr_frame_single(int16_t top, int16_t left, int16_t bottom, int16_t right, uint16_t attr);

#endif
