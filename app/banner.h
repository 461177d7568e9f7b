// The title banner: a frame four rows high across the screen from the row
// where the program started, the title on its first inner row and the date
// and usage line on its second.  Positions are the console's: 1-based,
// column first.
#ifndef VIDPROBE_APP_BANNER_H
#define VIDPROBE_APP_BANNER_H

#include <stdint.h>

// Writes the banner with its top edge on row `top`, in double-byte (Big5)
// or single-byte (code page 437) box glyphs; leaves the cursor at column 1
// of row top + 4.
void show_title_banner(int8_t top, bool double_byte, const uint8_t* title);

// Frames with corners at (left, top) and (right, bottom); the cursor is put
// back where it was.
void draw_frame_single(int8_t left, int8_t top, int8_t right, int8_t bottom);
void draw_frame_double_byte(int8_t left, int8_t top, int8_t right, int8_t bottom);

#endif
