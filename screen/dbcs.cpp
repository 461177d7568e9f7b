// Double-byte (Big5) text: byte and cell classes, and the repair of
// characters cut by a rectangle's edges.  Only bit 7 is looked at; no table
// of valid lead or trail bytes is used.
#include "screen/clip.h"
#include "screen/scr.h"

namespace {

// Before scr_cell_class: the offset of the byte to sample; after it: the
// byte found there.
PROGRAM_DATA int16_t attr_probe = 7;

// A character byte of the current target, 0 off the screen (so the scan
// of a row never leaves it).
uint8_t cell_char(RealAddress screen, int32_t row, int32_t col)
{
    if (!on_screen(row, col))
        return 0;
    return screen_byte(screen, row * ROW_BYTES + col * 2);
}

} // namespace

uint16_t scr_high_bit(uint16_t byte) { return (byte & 0x80) != 0 ? 1 : 0; }

CellClass scr_text_byte_class(RealAddress text, uint16_t pos)
{
    uint16_t high_run = 0;
    for (uint16_t i = pos; i > 0; --i) {
        if (scr_high_bit(read_real_byte(real_offset(text, static_cast<uint16_t>(i - 1)))) == 0)
            break;
        ++high_run;
    }
    if (high_run % 2 == 1)
        return CELL_SECOND_HALF;
    return scr_high_bit(read_real_byte(real_offset(text, pos)));
}

CellClass scr_cell_class(int16_t row, int16_t col)
{
    RealAddress screen = current_screen();
    int32_t p = int32_t(row) * ROW_BYTES + int32_t(col) * 2;
    attr_probe = screen_byte(screen, p + attr_probe);
    int32_t high_run = 0;
    for (int32_t c = int32_t(col) - 1; c >= 0; --c) {
        if (scr_high_bit(cell_char(screen, row, c)) == 0)
            break;
        ++high_run;
    }
    if (high_run % 2 == 1)
        return CELL_SECOND_HALF;
    return scr_high_bit(cell_char(screen, row, col));
}

int16_t scr_get_attr_probe() { return attr_probe; }

int16_t scr_set_attr_probe(int16_t value)
{
    attr_probe = value;
    return attr_probe;
}

void scr_repair_edges(int16_t top, int16_t left, int16_t width, int16_t height)
{
    int32_t right_edge = int32_t(left) + width - 1; // the rectangle's last column
    if (left > 0) {
        for (int32_t i = 0; i < height; ++i) {
            int16_t r = static_cast<int16_t>(top + i);
            scr_set_attr_probe(-1);
            if (scr_cell_class(r, left) == CELL_SECOND_HALF)
                scr_clear_window(r, static_cast<int16_t>(left - 1), r, left, static_cast<uint16_t>(attr_probe));
        }
    }
    if (right_edge != SCREEN_COLS - 1) {
        int16_t outside = static_cast<int16_t>(right_edge + 1);
        for (int32_t i = 0; i < height; ++i) {
            int16_t r = static_cast<int16_t>(top + i);
            scr_set_attr_probe(3);
            if (scr_cell_class(r, outside) == CELL_SECOND_HALF)
                scr_clear_window(r, static_cast<int16_t>(right_edge), r, outside, static_cast<uint16_t>(attr_probe));
        }
    }
}
