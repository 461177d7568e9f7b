// Text pages, window scrolls and the teletype of the simulated video BIOS.
#include "sim/text_page.h"

#include "sim/bios_data.h"

namespace sim {

uint16_t page_size(int rows) { return static_cast<uint16_t>((rows * TEXT_ROW_BYTES + 0xFF) & ~0xFF); }

uint32_t TextPage::cell(int row, int col) const
{
    return (uint32_t(pc.video_segment()) << 4) + uint32_t(page) * page_size(rows()) +
           uint32_t(row * TEXT_ROW_BYTES + col * 2);
}

namespace {

uint32_t cursor_field(int page) { return bda(BDA_CURSOR_POS) + uint32_t(page & 7) * 2; }

} // namespace

int TextPage::cursor_row() const { return pc.peek(cursor_field(page) + 1); }
int TextPage::cursor_col() const { return pc.peek(cursor_field(page)); }

void TextPage::set_cursor(int row, int col) const
{
    pc.poke(cursor_field(page), static_cast<uint8_t>(col));
    pc.poke(cursor_field(page) + 1, static_cast<uint8_t>(row));
}

void TextPage::put(int row, int col, uint8_t ch, uint8_t attr) const
{
    pc.poke(cell(row, col), ch);
    pc.poke(cell(row, col) + 1, attr);
}

void TextPage::put_char(int row, int col, uint8_t ch) const { pc.poke(cell(row, col), ch); }

void scroll_window(const TextPage& p, int top, int left, int bottom, int right, int lines, uint8_t attr)
{
    // A window reaching past the screen ends at its last row and column, as
    // every BIOS has it; one left empty changes nothing.
    if (bottom >= p.rows())
        bottom = p.rows() - 1;
    if (right >= TEXT_COLUMNS)
        right = TEXT_COLUMNS - 1;
    if (top > bottom || left > right)
        return;
    int height = bottom - top + 1;
    int n = lines < 0 ? -lines : lines;
    if (n == 0 || n >= height)
        n = height;
    for (int i = 0; i < height; ++i) {
        int row = lines >= 0 ? top + i : bottom - i; // row being filled
        int from = lines >= 0 ? row + n : row - n;   // row it takes its cells from
        bool blank = lines >= 0 ? from > bottom : from < top;
        for (int col = left; col <= right; ++col) {
            if (blank)
                p.put(row, col, 0x20, attr);
            else
                p.put(row, col, p.pc.peek(p.cell(from, col)), p.attr_at(from, col));
        }
    }
}

namespace {

// The attribute of the line a teletype scroll brings in.  IBM's BIOS (and
// the LGPL VGABIOS after it) takes the attribute of the cell under the
// cursor, so the new line goes on in the colours the text had; SeaBIOS's
// VGA BIOS and DOSBox's BIOS fill with 07h, light grey on black.
uint8_t scroll_fill(const TextPage& p, int row, int col)
{
    if (p.pc.config().teletype_fill == TeletypeFill::seabios_dosbox)
        return 0x07;
    return p.attr_at(row, col);
}

// One step of the cursor down, scrolling the whole page when it is on the
// bottom row already.
void line_feed(const TextPage& p, int& row, int col)
{
    if (row + 1 < p.rows()) {
        ++row;
        return;
    }
    scroll_window(p, 0, 0, p.rows() - 1, TEXT_COLUMNS - 1, 1, scroll_fill(p, row, col));
}

} // namespace

void teletype_step(const TextPage& p, int& row, int& col, uint8_t ch, bool with_attr, uint8_t attr)
{
    switch (ch) {
    case 0x07: // bell: no sound here, and the cursor stays
        return;
    case 0x08: // backspace, never past the row's start
        if (col > 0)
            --col;
        return;
    case 0x0A:
        line_feed(p, row, col);
        return;
    case 0x0D:
        col = 0;
        return;
    default:
        break;
    }
    if (with_attr)
        p.put(row, col, ch, attr);
    else
        p.put_char(row, col, ch);
    if (++col >= TEXT_COLUMNS) {
        col = 0;
        line_feed(p, row, col);
    }
}

void clear_text_page(SimPC& pc, uint8_t attr)
{
    TextPage p{pc, 0};
    scroll_window(p, 0, 0, pc.screen_rows() - 1, TEXT_COLUMNS - 1, 0, attr);
}

void set_bios_cursor(SimPC& pc, int row, int col) { TextPage{pc, 0}.set_cursor(row, col); }

void teletype_output(SimPC& pc, uint8_t ch)
{
    // The teletype writes on the page shown, whatever page a caller names.
    TextPage p{pc, pc.peek(bda(BDA_ACTIVE_PAGE))};
    int row = p.cursor_row();
    int col = p.cursor_col();
    teletype_step(p, row, col, ch, false, 0);
    p.set_cursor(row, col);
}

} // namespace sim
