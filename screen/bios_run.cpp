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
    r.al = character;
    r.bl = attr; // BH = page 0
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
        r.ah = VIDEO_WRITE_STRING;
        r.al = mode;
        r.bl = attr; // BH = page 0; BL means nothing for pairs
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

namespace {

// The bytes that the write-string function takes as control codes: bell,
// backspace, tab (DOSBox and the LGPL VGABIOS expand it), line feed and
// carriage return.  Such a byte would move the BIOS's position instead of
// showing a character.
constexpr uint8_t LAST_CONTROL_CODE = 0x0D;

bool is_control_code(uint8_t character)
{
    return character == 0x07 || character == 0x08 || character == 0x09 || character == 0x0A ||
           character == LAST_CONTROL_CODE;
}

// The first of `count` characters from `from` that is at most the last
// control code: a text's bytes, or the character bytes of cells.
uint16_t find_low_character(bool pairs, RealAddress from, int32_t count)
{
    uint16_t n = static_cast<uint16_t>(count);
    return pairs ? find_byte_at_most<2>(from, n, LAST_CONTROL_CODE) : find_byte_at_most<1>(from, n, LAST_CONTROL_CODE);
}

} // namespace

void screen_internal::bios_write_characters(uint8_t mode, RealAddress text, int32_t first, int32_t count,
                                            uint8_t attr, KeptCursor& cursor)
{
    if (count <= 0)
        return;
    bool pairs = mode == WRITE_STRING_CELLS;
    int32_t step = pairs ? 2 : 1;
    int32_t stretch = 0; // first cell of the stretch not yet written
    for (int32_t i = 0;; ++i) {
        i += find_low_character(pairs, real_offset(text, static_cast<uint16_t>(step * i)), count - i);
        if (i >= count)
            break;
        RealAddress at = real_offset(text, static_cast<uint16_t>(step * i));
        if (!is_control_code(read_real_byte(at)))
            continue;
        if (i > stretch)
            bios_write_run(mode, real_offset(text, static_cast<uint16_t>(step * stretch)), first + stretch,
                           i - stretch, attr, cursor);
        bios_write_cell(first + i, read_real_byte(at), pairs ? read_real_byte(real_offset(at, 1)) : attr, cursor);
        stretch = i + 1;
    }
    if (count > stretch)
        bios_write_run(mode, real_offset(text, static_cast<uint16_t>(step * stretch)), first + stretch,
                       count - stretch, attr, cursor);
}

void screen_internal::bios_write_text(RealAddress text, int32_t start, int32_t length, uint16_t attr, bool characters)
{
    Span run = clip_run(start, length);
    if (run.count == 0)
        return;
    KeptCursor cursor = NO_CURSOR_KEPT;
    RealAddress on_screen = real_offset(text, static_cast<uint16_t>(run.skipped));
    if (characters)
        bios_write_characters(WRITE_STRING_ONE_ATTR, on_screen, run.first, run.count, low_byte(attr), cursor);
    else
        bios_write_run(WRITE_STRING_ONE_ATTR, on_screen, run.first, run.count, low_byte(attr), cursor);
    put_cursor_back(cursor);
}
