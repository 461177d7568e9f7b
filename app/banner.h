// The title banner: a frame four rows high across the screen from the row
// where the program started, the title on its first inner row and the date
// and usage line on its second.  Positions are the console's: 1-based,
// column first.
#ifndef VIDPROBE_APP_BANNER_H
#define VIDPROBE_APP_BANNER_H

#include <stdint.h>

// The banner, for a top row r: VIDPROBE's C++ and its 8086 path
// (vidprobe_8086.asm, through its facts and these tables by name) both
// draw it from here.
constexpr int8_t BANNER_LEFT = 1;       // the frame's corner columns
constexpr int8_t BANNER_RIGHT = 79;
constexpr int8_t BANNER_BOTTOM = 3;     // the frame's bottom edge on row r + 3
constexpr int8_t BANNER_TEXT_COL = 4;   // where the title and the date line start
constexpr int8_t BANNER_TITLE_ROW = 1;  // the title on row r + 1
constexpr int8_t BANNER_DATE_ROW = 2;   // the date and usage line on row r + 2
constexpr int8_t BANNER_END_ROW = 4;    // the cursor afterwards, at column 1

// One frame style: each glyph one byte (second byte 0) or two.
struct FrameGlyphs {
    uint8_t top_left[2];
    uint8_t top_right[2];
    uint8_t bottom_left[2];
    uint8_t bottom_right[2];
    uint8_t vertical[2];
    uint8_t horizontal[2];
    int8_t step; // columns a glyph covers
};
extern const FrameGlyphs FRAME_SINGLE_BYTE; // code page 437
extern const FrameGlyphs FRAME_DOUBLE_BYTE; // Big5

// Written before the frame: the rows it takes, and the row below it,
// scrolled into view from the bottom of the screen.
extern const char BANNER_NEWLINES[];
extern const char DATE_LINE[];

// Writes the banner with its top edge on row `top`, in double-byte (Big5)
// or single-byte (code page 437) box glyphs; leaves the cursor at column 1
// of row top + 4.
void show_title_banner(int8_t top, bool double_byte, const uint8_t* title);

// Frames with corners at (left, top) and (right, bottom); the cursor is put
// back where it was.
void draw_frame_single(int8_t left, int8_t top, int8_t right, int8_t bottom);
void draw_frame_double_byte(int8_t left, int8_t top, int8_t right, int8_t bottom);

#endif
