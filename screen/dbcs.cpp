// Double-byte (Big5) text: byte and cell classes, and the repair of
// characters cut by a rectangle's edges.  Only bit 7 is looked at; no table
// of valid lead or trail bytes is used.
#include "screen/clip.h"
#include "screen/scr.h"

namespace {

// Before scr_cell_class: the offset of the byte to sample; after it: the
// byte found there.
PROGRAM_DATA int16_t attr_probe = 7;

// The character byte of the cell (row, col) of `screen`; 0 off the screen.
uint8_t cell_char(RealAddress screen, int32_t row, int32_t col)
{
    return screen_byte(screen, row * ROW_BYTES + col * 2);
}

// The pairing rule, the same for a text and for a screen row: the high
// bytes of a run pair off from its left end, so an odd run of them right
// before `pos` makes the byte at `pos` a trail byte, whatever its own bit 7.
template <typename ByteAt>
CellClass pairing_class(int32_t pos, ByteAt byte_at)
{
    int32_t high_run = 0;
    for (int32_t i = pos - 1; i >= 0 && scr_high_bit(byte_at(i)) != 0; --i)
        ++high_run;
    if (high_run % 2 == 1)
        return CELL_SECOND_HALF;
    return scr_high_bit(byte_at(pos));
}

} // namespace

uint16_t scr_high_bit(uint16_t byte) { return (byte & 0x80) != 0 ? 1 : 0; }

CellClass scr_text_byte_class(RealAddress text, uint16_t pos)
{
    return pairing_class(pos, [text](int32_t i) { return read_real_byte(real_offset(text, static_cast<uint16_t>(i))); });
}

CellClass scr_cell_class(int16_t row, int16_t col)
{
    if (!on_screen(row, col)) {
        attr_probe = 0; // a position off the screen reads as 0
        return CELL_SINGLE;
    }
    RealAddress screen = current_screen();
    int32_t p = int32_t(row) * ROW_BYTES + int32_t(col) * 2;
    attr_probe = screen_byte(screen, p + attr_probe);
    return pairing_class(col, [screen, row](int32_t c) { return cell_char(screen, row, c); });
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
