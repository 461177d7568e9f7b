// Interrupt 10h of the simulated PC: the text-mode functions of an EGA or
// VGA BIOS (or, for the monochrome adapter, of an AT's motherboard BIOS),
// on the configured text mode.  A function the adapter's BIOS does not have
// returns with every register as it was.
#include "sim/bios_data.h"
#include "sim/sim_pc.h"

namespace sim {

namespace {

constexpr int COLUMNS = 80;

uint16_t page_size(int rows)
{
    // Rounded up to a whole number of 256 bytes, as the BIOS does.
    return static_cast<uint16_t>((rows * COLUMNS * 2 + 0xFF) & ~0xFF);
}

// Where the cells of one text page lie.
struct TextPage {
    SimPC& pc;
    int page;

    int rows() const { return pc.screen_rows(); }
    uint32_t cell(int row, int col) const
    {
        return (uint32_t(pc.video_segment()) << 4) + uint32_t(page) * page_size(rows()) +
               uint32_t(row * COLUMNS + col) * 2;
    }
    uint32_t cursor_field() const { return bda(BDA_CURSOR_POS) + uint32_t(page & 7) * 2; }
    int cursor_row() const { return pc.peek(cursor_field() + 1); }
    int cursor_col() const { return pc.peek(cursor_field()); }
    void set_cursor(int row, int col) const
    {
        pc.poke(cursor_field(), static_cast<uint8_t>(col));
        pc.poke(cursor_field() + 1, static_cast<uint8_t>(row));
    }
    void put(int row, int col, uint8_t ch, uint8_t attr) const
    {
        pc.poke(cell(row, col), ch);
        pc.poke(cell(row, col) + 1, attr);
    }
    void put_char(int row, int col, uint8_t ch) const { pc.poke(cell(row, col), ch); }
};

// Scrolls the window (top, left)-(bottom, right) up (lines > 0) or down
// (lines < 0); lines 0, or as many as the window has rows, blanks it.
void scroll_window(const TextPage& p, int top, int left, int bottom, int right, int lines, uint8_t attr)
{
    if (bottom >= p.rows())
        bottom = p.rows() - 1;
    if (right >= COLUMNS)
        right = COLUMNS - 1;
    if (top > bottom || left > right)
        return;
    int height = bottom - top + 1;
    int n = lines < 0 ? -lines : lines;
    if (n == 0 || n >= height)
        n = height;
    for (int i = 0; i < height; ++i) {
        int row = lines >= 0 ? top + i : bottom - i;    // row being filled
        int from = lines >= 0 ? row + n : row - n;      // row it takes its cells from
        bool blank = lines >= 0 ? from > bottom : from < top;
        for (int col = left; col <= right; ++col) {
            if (blank) {
                p.put(row, col, 0x20, attr);
            } else {
                p.put(row, col, p.pc.peek(p.cell(from, col)), p.pc.peek(p.cell(from, col) + 1));
            }
        }
    }
}

// One step of the cursor after a character, with the teletype's line feed
// and its scrolling on the bottom row.  The new line takes the attribute of
// the cell under the cursor, as the IBM BIOS does, or 07h as some BIOSes
// give it.
void line_feed(const TextPage& p, int& row, int col)
{
    if (row + 1 < p.rows()) {
        ++row;
        return;
    }
    uint8_t attr = p.pc.config().scroll_fill_07 ? uint8_t(0x07) : p.pc.peek(p.cell(row, col) + 1);
    scroll_window(p, 0, 0, p.rows() - 1, COLUMNS - 1, 1, attr);
}

// Teletype handling of one byte at (row, col); control codes 07h, 08h, 0Ah
// and 0Dh act, every other byte is written and the cursor moves on.
void teletype_step(const TextPage& p, int& row, int& col, uint8_t ch, bool with_attr, uint8_t attr)
{
    switch (ch) {
    case 0x07:
        return;
    case 0x08:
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
    if (++col >= COLUMNS) {
        col = 0;
        line_feed(p, row, col);
    }
}

void write_string(const TextPage& p, RegisterSet& r)
{
    uint8_t mode = low_byte(r.ax);
    bool pairs = (mode & 0x02) != 0;
    int saved_row = p.cursor_row();
    int saved_col = p.cursor_col();
    int row = high_byte(r.dx);
    int col = low_byte(r.dx);
    RealAddress text = real_address(r.es, r.bp);
    for (uint16_t i = 0; i < r.cx; ++i) {
        if (row >= p.rows() || col >= COLUMNS)
            break; // a start off the screen writes nothing
        uint16_t at = static_cast<uint16_t>(pairs ? i * 2 : i);
        uint8_t ch = p.pc.peek(SimPC::linear(real_offset(text, at)));
        uint8_t attr = pairs ? p.pc.peek(SimPC::linear(real_offset(text, static_cast<uint16_t>(at + 1))))
                             : low_byte(r.bx);
        teletype_step(p, row, col, ch, true, attr);
    }
    if (mode & 0x01)
        p.set_cursor(row, col);
    else
        p.set_cursor(saved_row, saved_col);
}

void repeat_cell(const TextPage& p, RegisterSet& r, bool with_attr)
{
    // Cells follow one another across rows, up to the end of the page.
    int start = p.cursor_row() * COLUMNS + p.cursor_col();
    int end = p.rows() * COLUMNS;
    for (int i = 0; i < r.cx && start + i < end; ++i) {
        int row = (start + i) / COLUMNS;
        int col = (start + i) % COLUMNS;
        if (with_attr)
            p.put(row, col, low_byte(r.ax), low_byte(r.bx));
        else
            p.put_char(row, col, low_byte(r.ax));
    }
}

// The 64-byte state record of function 1Bh.
void write_state_record(SimPC& pc, RegisterSet& r)
{
    RealAddress buffer = real_address(r.es, r.di);
    uint8_t record[64] = {};
    record[0] = 0x00; // functionality table at F000:E000
    record[1] = 0xE0;
    record[2] = 0x00;
    record[3] = 0xF0;
    record[4] = pc.peek(bda(BDA_VIDEO_MODE));
    record[5] = 80;
    record[7] = pc.peek(bda(BDA_PAGE_SIZE));
    record[8] = pc.peek(bda(BDA_PAGE_SIZE) + 1);
    record[0x0B] = static_cast<uint8_t>(pc.cursor_col());
    record[0x0C] = static_cast<uint8_t>(pc.cursor_row());
    record[0x1B] = pc.cursor_end_line();
    record[0x1C] = pc.cursor_start_line();
    record[0x22] = static_cast<uint8_t>(pc.screen_rows());
    record[0x23] = pc.peek(bda(BDA_CHAR_HEIGHT));
    record[0x25] = 0x08; // VGA with colour display
    record[0x27] = 16;   // colours
    record[0x28] = 8;    // pages
    for (uint16_t i = 0; i < 64; ++i)
        pc.poke(SimPC::linear(real_offset(buffer, i)), record[i]);
    set_low_byte(r.ax, 0x1B);
}

} // namespace

void write_bios_data_area(SimPC& pc)
{
    const MachineConfig& c = pc.config();
    bool mono = pc.text_mode() == 7;
    uint16_t size = page_size(c.rows);
    pc.poke(bda(BDA_EQUIPMENT), mono ? 0x30 : 0x20);
    pc.poke(bda(BDA_VIDEO_MODE), mono ? 7 : 3);
    pc.poke(bda(BDA_COLUMNS), COLUMNS);
    pc.poke(bda(BDA_COLUMNS) + 1, 0);
    pc.poke(bda(BDA_PAGE_SIZE), low_byte(size));
    pc.poke(bda(BDA_PAGE_SIZE) + 1, high_byte(size));
    uint16_t shape = c.cursor_shape >= 0 ? static_cast<uint16_t>(c.cursor_shape) : mono ? 0x0B0C : 0x0607;
    pc.poke(bda(BDA_CURSOR_TYPE), low_byte(shape));
    pc.poke(bda(BDA_CURSOR_TYPE) + 1, high_byte(shape));
    pc.poke(bda(BDA_CRTC_PORT), mono ? 0xB4 : 0xD4);
    pc.poke(bda(BDA_CRTC_PORT) + 1, 0x03);
    if (c.ega_info_byte >= 0)
        pc.poke(bda(BDA_EGA_INFO), static_cast<uint8_t>(c.ega_info_byte));
    if (c.adapter == Adapter::mga)
        return; // the monochrome adapter's BIOS leaves the EGA fields zero
    int char_height = c.rows == 25 ? (c.adapter == Adapter::vga ? 16 : 14) : 8;
    pc.poke(bda(BDA_ROWS_MINUS_1), static_cast<uint8_t>(c.rows - 1));
    pc.poke(bda(BDA_CHAR_HEIGHT), static_cast<uint8_t>(char_height));
    pc.poke(bda(BDA_EGA_INFO), c.ega_info_byte >= 0 ? static_cast<uint8_t>(c.ega_info_byte) : 0x60);
    pc.poke(bda(BDA_EGA_SWITCHES), 0xF9);
    if (c.adapter == Adapter::vga)
        pc.poke(bda(BDA_VGA_FLAGS), 0x11);
}

void clear_text_page(SimPC& pc, uint8_t attr)
{
    TextPage p{pc, 0};
    scroll_window(p, 0, 0, pc.screen_rows() - 1, COLUMNS - 1, 0, attr);
}

void set_bios_cursor(SimPC& pc, int row, int col) { TextPage{pc, 0}.set_cursor(row, col); }

// The teletype output that DOS's console device uses.
void teletype_output(SimPC& pc, uint8_t ch)
{
    TextPage p{pc, pc.peek(bda(BDA_ACTIVE_PAGE))};
    int row = p.cursor_row();
    int col = p.cursor_col();
    teletype_step(p, row, col, ch, false, 0);
    p.set_cursor(row, col);
}

void SimPC::video_bios(RegisterSet& r)
{
    bool ega_or_vga = config_.adapter != Adapter::mga;
    bool vga = config_.adapter == Adapter::vga;
    TextPage p{*this, high_byte(r.bx) & 7};
    switch (high_byte(r.ax)) {
    case 0x01: // cursor type; its start line's bit 5 hides the cursor
        poke(bda(BDA_CURSOR_TYPE), low_byte(r.cx));
        poke(bda(BDA_CURSOR_TYPE) + 1, high_byte(r.cx));
        break;
    case 0x02:
        p.set_cursor(high_byte(r.dx), low_byte(r.dx));
        break;
    case 0x03:
        r.dx = make_word(static_cast<uint8_t>(p.cursor_row()), static_cast<uint8_t>(p.cursor_col()));
        r.cx = make_word(cursor_start_line(), cursor_end_line());
        break;
    case 0x06:
    case 0x07: {
        int lines = low_byte(r.ax);
        scroll_window(TextPage{*this, 0}, high_byte(r.cx), low_byte(r.cx), high_byte(r.dx), low_byte(r.dx),
                      high_byte(r.ax) == 0x06 ? lines : -lines, high_byte(r.bx));
        break;
    }
    case 0x08: {
        uint32_t at = p.cell(p.cursor_row(), p.cursor_col());
        r.ax = make_word(peek(at + 1), peek(at));
        break;
    }
    case 0x09:
        repeat_cell(p, r, true);
        break;
    case 0x0A:
        repeat_cell(p, r, false);
        break;
    case 0x0E:
        teletype_output(*this, low_byte(r.ax));
        break;
    case 0x0F:
        r.ax = make_word(COLUMNS, peek(bda(BDA_VIDEO_MODE)));
        set_high_byte(r.bx, peek(bda(BDA_ACTIVE_PAGE)));
        break;
    case 0x10:
        if (low_byte(r.ax) == 0x00 && ega_or_vga && low_byte(r.bx) <= 0x14)
            palette_[low_byte(r.bx)] = high_byte(r.bx);
        else if (low_byte(r.ax) == 0x07 && vga && low_byte(r.bx) <= 0x14)
            set_high_byte(r.bx, palette_[low_byte(r.bx)]);
        break;
    case 0x13:
        if (low_byte(r.ax) <= 0x03)
            write_string(p, r);
        break;
    case 0x1B:
        if (vga && low_byte(r.bx) == 0)
            write_state_record(*this, r);
        break;
    default:
        break;
    }
}

} // namespace sim
