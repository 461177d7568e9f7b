#include "app/banner.h"

#include "app/version.h"
#include "machine/program.h"
#include "runtime/console.h"

ON_DEMAND_DATA const FrameGlyphs FRAME_SINGLE_BYTE = {
    {0xC9, 0}, {0xBB, 0}, {0xC8, 0}, {0xBC, 0}, {0xBA, 0}, {0xCD, 0}, 1,
};
ON_DEMAND_DATA const FrameGlyphs FRAME_DOUBLE_BYTE = {
    {0xF9, 0xFA}, {0xF9, 0xFB}, {0xF9, 0xFC}, {0xF9, 0xFD}, {0xF9, 0xF8}, {0xF9, 0xF9}, 2,
};

ON_DEMAND_DATA constexpr char BANNER_NEWLINES[] = "\n\n\n\n\n";
ON_DEMAND_DATA constexpr char DATE_LINE[] = "Jan,1994    Using   VIDPROBE /?  or  VIDPROBE ?   to see more information";

namespace {

// The frame being drawn: columns a horizontal glyph covers.  Module state
// rather than an argument, so that put_glyph's arguments all travel in
// registers on DOS.
int8_t glyph_step = 1;

void put_glyph(const uint8_t* glyph, int8_t col, int8_t row)
{
    console_goto(col, row);
    console_put_char(glyph[0]);
    if (glyph_step == 2)
        console_put_char(glyph[1]);
}

void draw_frame(const FrameGlyphs& g, int8_t left, int8_t top, int8_t right, int8_t bottom)
{
    int8_t saved_col = static_cast<int8_t>(console_col());
    int8_t saved_row = static_cast<int8_t>(console_row());
    int8_t w = g.step;
    glyph_step = w;
    put_glyph(g.top_left, left, top);
    // A wider counter: in 8 bits, a step of 2 from an even column would
    // wrap past 127 and never reach a right column of 127.
    for (int16_t c = static_cast<int16_t>(left + w); c < right; c = static_cast<int16_t>(c + w)) {
        put_glyph(g.horizontal, static_cast<int8_t>(c), top);
        put_glyph(g.horizontal, static_cast<int8_t>(c), bottom);
    }
    for (int8_t t = static_cast<int8_t>(top + 1); t < bottom; ++t) {
        put_glyph(g.vertical, left, t);
        put_glyph(g.vertical, right, t);
    }
    put_glyph(g.bottom_right, right, bottom);
    put_glyph(g.top_right, right, top);
    put_glyph(g.bottom_left, left, bottom);
    console_goto(saved_col, saved_row);
}

} // namespace

void draw_frame_single(int8_t left, int8_t top, int8_t right, int8_t bottom)
{
    draw_frame(FRAME_SINGLE_BYTE, left, top, right, bottom);
}

void draw_frame_double_byte(int8_t left, int8_t top, int8_t right, int8_t bottom)
{
    draw_frame(FRAME_DOUBLE_BYTE, left, top, right, bottom);
}

ON_DEMAND void show_title_banner(int8_t top, bool double_byte, const uint8_t* title)
{
    int8_t bottom = static_cast<int8_t>(top + BANNER_BOTTOM);
    console_print(BANNER_NEWLINES);
    if (double_byte)
        draw_frame_double_byte(BANNER_LEFT, top, BANNER_RIGHT, bottom);
    else
        draw_frame_single(BANNER_LEFT, top, BANNER_RIGHT, bottom);
    console_goto(BANNER_TEXT_COL, top + BANNER_TITLE_ROW);
    // The title, made at run time, holds no conversion (app/title.cpp).
    console_print_text(reinterpret_cast<const char*>(title), VIDPROBE_VERSION);
    console_goto(BANNER_TEXT_COL, top + BANNER_DATE_ROW);
    console_print(DATE_LINE);
    console_goto(1, top + BANNER_END_ROW);
}
