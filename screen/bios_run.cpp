// Runs of cells through the video BIOS that never scroll the screen.
#include "screen/bios_run.h"

#include "machine/bios.h"

namespace {

RegisterSet page_zero_call(uint8_t function)
{
    RegisterSet r = registers_cleared(); // BH = page 0
    r.ax = function_ax(function);
    return r;
}

uint16_t cell_position(int32_t cell)
{
    return make_word(static_cast<uint8_t>(cell / SCREEN_COLS), static_cast<uint8_t>(cell % SCREEN_COLS));
}

void move_cursor(uint16_t position)
{
    RegisterSet r = page_zero_call(VIDEO_SET_CURSOR_POS);
    r.dx = position;
    bios_video(r);
}

} // namespace

void screen_internal::bios_write_cell(int32_t cell, uint8_t character, uint8_t attr, KeptCursor& cursor)
{
    if (!cursor.kept) {
        RegisterSet r = page_zero_call(VIDEO_GET_CURSOR_POS);
        bios_video(r);
        cursor = KeptCursor{r.dx, true};
    }
    move_cursor(cell_position(cell));
    RegisterSet r = page_zero_call(VIDEO_WRITE_CELL);
    set_low_byte(r.ax, character);
    r.bx = attr; // BH = page 0
    r.cx = 1;
    bios_video(r);
}

void screen_internal::put_cursor_back(const KeptCursor& cursor)
{
    if (cursor.kept)
        move_cursor(cursor.position);
}

void screen_internal::bios_write_run(uint8_t mode, RealAddress text, int32_t first, int32_t count, uint8_t attr, KeptCursor& cursor)
{
    bool pairs = mode == WRITE_STRING_CELLS;
    int32_t through_string = count;
    if (first + count == SCREEN_CELLS)
        --through_string; // the screen's last cell: see bios_run.h
    if (through_string > 0) {
        RegisterSet r = registers_cleared();
        r.ax = function_ax(VIDEO_WRITE_STRING, mode);
        r.bx = attr; // BH = page 0; BL means nothing for pairs
        r.cx = static_cast<uint16_t>(through_string);
        r.dx = cell_position(first);
        r.es = text.segment;
        r.bp = text.offset;
        bios_video(r);
    }
    if (through_string == count || count <= 0)
        return;
    RealAddress last = real_offset(text, static_cast<uint16_t>(pairs ? 2 * through_string : through_string));
    uint8_t last_attr = pairs ? read_real_byte(real_offset(last, 1)) : attr;
    bios_write_cell(SCREEN_CELLS - 1, read_real_byte(last), last_attr, cursor);
}
