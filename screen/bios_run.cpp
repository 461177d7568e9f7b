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

void screen_internal::bios_write_string(const BiosWrite& w, RealAddress text, int32_t first, int32_t count)
{
    RegisterSet r = registers_cleared();
    r.ah = VIDEO_WRITE_STRING;
    r.al = w.mode;
    r.bl = w.attr; // BH = page 0; BL means nothing for pairs
    r.cx = static_cast<uint16_t>(count);
    r.dx = cell_position(first);
    r.es = text.segment;
    r.bp = text.offset;
    bios_video(r);
}

void screen_internal::bios_write_last_run(BiosWrite& w, RealAddress text, int32_t count)
{
    int32_t through_string = count - 1; // the last cell: see the top of bios_run.h
    if (through_string > 0)
        bios_write_string(w, text, SCREEN_CELLS - count, through_string);
    if (count <= 0)
        return;
    bool pairs = w.mode == WRITE_STRING_CELLS;
    RealAddress last = real_offset(text, static_cast<uint16_t>(pairs ? 2 * through_string : through_string));
    uint8_t last_attr = pairs ? read_real_byte(real_offset(last, 1)) : w.attr;
    bios_write_cell(SCREEN_CELLS - 1, read_real_byte(last), last_attr, w.cursor);
}

namespace {

// The bytes write string may take as control codes: bell, backspace, tab
// (on some BIOSes), line feed and carriage return.  Such a byte moves the
// BIOS's position instead of showing a character.
bool is_control_code(uint8_t character)
{
    return character == 0x07 || character == 0x08 || character == 0x09 || character == 0x0A ||
           character == LAST_CONTROL_CODE;
}

// The index of the first of `count` characters from `from` (a text's bytes,
// or the character bytes of cells) that is at most LAST_CONTROL_CODE.
uint16_t find_low_character(bool pairs, RealAddress from, int32_t count)
{
    uint16_t n = static_cast<uint16_t>(count);
    return pairs ? find_byte_at_most<2>(from, n, LAST_CONTROL_CODE) : find_byte_at_most<1>(from, n, LAST_CONTROL_CODE);
}

} // namespace

void screen_internal::bios_write_characters(BiosWrite& w, RealAddress text, int32_t first, int32_t count)
{
    if (count <= 0)
        return;
    bool pairs = w.mode == WRITE_STRING_CELLS;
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
            bios_write_run(w, real_offset(text, static_cast<uint16_t>(step * stretch)), first + stretch, i - stretch);
        bios_write_cell(first + i, read_real_byte(at), pairs ? read_real_byte(real_offset(at, 1)) : w.attr, w.cursor);
        stretch = i + 1;
    }
    if (count > stretch)
        bios_write_run(w, real_offset(text, static_cast<uint16_t>(step * stretch)), first + stretch, count - stretch);
}

void screen_internal::bios_write_text(RealAddress text, int32_t start, int32_t length, uint16_t attr, bool characters)
{
    Span run = clip_run(start, length);
    if (run.count == 0)
        return;
    BiosWrite w = bios_write_of(WRITE_STRING_ONE_ATTR, low_byte(attr));
    RealAddress on_screen = real_offset(text, static_cast<uint16_t>(run.skipped));
    if (characters)
        bios_write_characters(w, on_screen, run.first, run.count);
    else
        bios_write_run(w, on_screen, run.first, run.count);
    put_cursor_back(w.cursor);
}
