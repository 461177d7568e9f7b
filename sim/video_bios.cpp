// Interrupt 10h of the simulated PC: the text-mode functions of an EGA or
// VGA BIOS (or, for the monochrome adapter, of an AT's motherboard BIOS), on
// the configured text mode.  One handler a function, named for what it does
// (AH, and AL where it picks a subfunction).  A function the adapter's BIOS
// does not have returns with every register as it was, as a BIOS's
// dispatcher does for a number it does not know.
#include "sim/bios_data.h"
#include "sim/sim_pc.h"
#include "sim/text_page.h"

namespace sim {

namespace {

using Handler = void (*)(SimPC&, RegisterSet&);

constexpr uint8_t LAST_PALETTE_REGISTER = 0x14; // 16 colours, overscan, mode, plane enable, panning, colour select
constexpr uint8_t WRITE_STRING_LAST_MODE = 0x03;
constexpr uint8_t STATE_RECORD_ANSWER = VIDEO_FUNCTIONALITY; // AL on return: the call is supported

bool has_ega_bios(const SimPC& pc) { return pc.config().adapter != Adapter::mga; }
bool has_vga_bios(const SimPC& pc) { return pc.config().adapter == Adapter::vga; }

// The page a call names in BH (0..7).
TextPage named_page(SimPC& pc, const RegisterSet& r) { return TextPage{pc, r.bh & 7}; }

// AH = 01h: CH start line, CL end line.  Only the data area keeps them; a
// start line with bit 5 set means "no cursor", which the program reads
// back as it was stored.
void set_cursor_shape(SimPC& pc, RegisterSet& r)
{
    pc.poke(bda(BDA_CURSOR_TYPE), r.cl);
    pc.poke(bda(BDA_CURSOR_TYPE) + 1, r.ch);
}

// AH = 02h: the cursor of page BH to row DH, column DL, unchecked, as a
// BIOS stores whatever it is given.
void set_cursor_position(SimPC& pc, RegisterSet& r) { named_page(pc, r).set_cursor(r.dh, r.dl); }

// AH = 03h: DH, DL the cursor of page BH; CH, CL the cursor's shape.
void get_cursor_position(SimPC& pc, RegisterSet& r)
{
    TextPage p = named_page(pc, r);
    r.dh = static_cast<uint8_t>(p.cursor_row());
    r.dl = static_cast<uint8_t>(p.cursor_col());
    r.ch = pc.cursor_start_line();
    r.cl = pc.cursor_end_line();
}

// AH = 06h, 07h: the window CH,CL - DH,DL moves up (06h) or down (07h) by
// AL lines, the lines it leaves blank in attribute BH; AL = 0 blanks all
// of it.  The window lies on page 0, the page every program here shows.
void scroll_by(SimPC& pc, const RegisterSet& r, int direction)
{
    scroll_window(TextPage{pc, 0}, r.ch, r.cl, r.dh, r.dl, direction * r.al, r.bh);
}

void scroll_up(SimPC& pc, RegisterSet& r) { scroll_by(pc, r, 1); }
void scroll_down(SimPC& pc, RegisterSet& r) { scroll_by(pc, r, -1); }

// AH = 08h: AL the character, AH the attribute at the cursor of page BH.
void read_cell(SimPC& pc, RegisterSet& r)
{
    TextPage p = named_page(pc, r);
    uint32_t at = p.cell(p.cursor_row(), p.cursor_col());
    r.al = pc.peek(at);
    r.ah = pc.peek(at + 1);
}

// AH = 09h (with attribute BL) and 0Ah (keeping the attributes): CX copies
// of character AL from the cursor of page BH on.  They run on across rows
// up to the page's end, take every byte as a character (no control codes)
// and leave the cursor where it was.
void repeat_at_cursor(SimPC& pc, const RegisterSet& r, bool with_attr)
{
    TextPage p = named_page(pc, r);
    int start = p.cursor_row() * TEXT_COLUMNS + p.cursor_col();
    int end = p.rows() * TEXT_COLUMNS;
    for (int i = 0; i < r.cx && start + i < end; ++i) {
        int row = (start + i) / TEXT_COLUMNS;
        int col = (start + i) % TEXT_COLUMNS;
        if (with_attr)
            p.put(row, col, r.al, r.bl);
        else
            p.put_char(row, col, r.al);
    }
}

void write_cell(SimPC& pc, RegisterSet& r) { repeat_at_cursor(pc, r, true); }
void write_char(SimPC& pc, RegisterSet& r) { repeat_at_cursor(pc, r, false); }

// AH = 0Eh: character AL through the teletype, on the page shown.
void teletype(SimPC& pc, RegisterSet& r) { teletype_output(pc, r.al); }

// AH = 0Fh: AH columns, AL the mode, BH the page shown.
void get_video_mode(SimPC& pc, RegisterSet& r)
{
    r.ah = TEXT_COLUMNS;
    r.al = pc.peek(bda(BDA_VIDEO_MODE));
    r.bh = pc.peek(bda(BDA_ACTIVE_PAGE));
}

// AH = 10h: AL = 00h sets palette register BL to BH (EGA and VGA); AL = 07h
// reads it back into BH, which only a VGA can (the EGA's attribute
// controller is write-only).  A register number past the attribute
// controller's is ignored.
void palette(SimPC& pc, RegisterSet& r)
{
    uint8_t reg = r.bl;
    if (reg > LAST_PALETTE_REGISTER)
        return;
    if (r.al == PALETTE_SET_REGISTER && has_ega_bios(pc))
        pc.set_palette_register(reg, r.bh);
    else if (r.al == PALETTE_GET_REGISTER && has_vga_bios(pc))
        r.bh = pc.palette_register(reg);
}

// AH = 13h, AL = 00h..03h: CX characters from ES:BP (AL bit 1: character
// and attribute pairs, else all in attribute BL) from row DH, column DL of
// page BH on, each through the teletype, so 07h, 08h, 0Ah and 0Dh act and a
// text that reaches the page's last cell scrolls it.  AL bit 0 leaves the
// cursor after the text, else it is put back where it was.
void write_string(SimPC& pc, RegisterSet& r)
{
    uint8_t mode = r.al;
    if (mode > WRITE_STRING_LAST_MODE)
        return;
    TextPage p = named_page(pc, r);
    bool pairs = (mode & WRITE_STRING_CELLS) != 0;
    int saved_row = p.cursor_row();
    int saved_col = p.cursor_col();
    int row = r.dh;
    int col = r.dl;
    RealAddress text = real_address(r.es, r.bp);
    for (uint16_t i = 0; i < r.cx; ++i) {
        if (row >= p.rows() || col >= TEXT_COLUMNS)
            break; // a start off the screen writes nothing
        uint16_t at = static_cast<uint16_t>(pairs ? i * 2 : i);
        uint8_t ch = pc.peek(SimPC::linear(real_offset(text, at)));
        uint8_t attr = pairs ? pc.peek(SimPC::linear(real_offset(text, static_cast<uint16_t>(at + 1)))) : r.bl;
        teletype_step(p, row, col, ch, true, attr);
    }
    if (mode & WRITE_STRING_MOVE_CURSOR)
        p.set_cursor(row, col);
    else
        p.set_cursor(saved_row, saved_col);
}

// AH = 1Bh, BX = 0: the 64-byte functionality/state record at ES:DI (VGA
// only), AL = 1Bh to say the call is supported.
void functionality_state(SimPC& pc, RegisterSet& r)
{
    if (!has_vga_bios(pc) || r.bl != 0)
        return;
    uint8_t record[STATE_BUFFER_BYTES] = {};
    record[0] = 0x00; // the static functionality table, F000:E000
    record[1] = 0xE0;
    record[2] = 0x00;
    record[3] = 0xF0;
    record[4] = pc.peek(bda(BDA_VIDEO_MODE));
    record[5] = TEXT_COLUMNS;
    record[7] = pc.peek(bda(BDA_PAGE_SIZE));
    record[8] = pc.peek(bda(BDA_PAGE_SIZE) + 1);
    record[0x0B] = static_cast<uint8_t>(pc.cursor_col()); // page 0's cursor
    record[0x0C] = static_cast<uint8_t>(pc.cursor_row());
    record[0x1B] = pc.cursor_end_line();
    record[0x1C] = pc.cursor_start_line();
    record[0x22] = static_cast<uint8_t>(pc.screen_rows());
    record[0x23] = pc.peek(bda(BDA_CHAR_HEIGHT));
    record[0x25] = 0x08; // display combination: VGA with a colour display
    record[0x27] = 16;   // colours
    record[0x28] = 8;    // pages
    RealAddress buffer = real_address(r.es, r.di);
    for (uint16_t i = 0; i < STATE_BUFFER_BYTES; ++i)
        pc.poke(SimPC::linear(real_offset(buffer, i)), record[i]);
    r.al = STATE_RECORD_ANSWER;
}

// The handler of function AH, or none.
Handler handler_for(uint8_t function)
{
    switch (function) {
    case VIDEO_SET_CURSOR_SHAPE: return set_cursor_shape;
    case VIDEO_SET_CURSOR_POS: return set_cursor_position;
    case VIDEO_GET_CURSOR_POS: return get_cursor_position;
    case VIDEO_SCROLL_UP: return scroll_up;
    case VIDEO_SCROLL_DOWN: return scroll_down;
    case VIDEO_READ_CELL: return read_cell;
    case VIDEO_WRITE_CELL: return write_cell;
    case VIDEO_WRITE_CHAR: return write_char;
    case VIDEO_TELETYPE: return teletype;
    case VIDEO_GET_MODE: return get_video_mode;
    case VIDEO_PALETTE: return palette;
    case VIDEO_WRITE_STRING: return write_string;
    case VIDEO_FUNCTIONALITY: return functionality_state;
    default: return nullptr;
    }
}

} // namespace

void SimPC::video_bios(RegisterSet& r)
{
    Handler handler = handler_for(r.ah);
    if (handler != nullptr)
        handler(*this, r);
}

// A captured PC's answer to the functionality/state call, in front of
// this BIOS's own.  A BIOS that does not know the function leaves the
// buffer as it was, so the record is written only with the answer 1Bh.
void SimPC::install_captured_answers()
{
    if (config_.state_al < 0)
        return;
    add_hook(0x10, [this](RegisterSet& r) {
        if (r.ax != function_ax(VIDEO_FUNCTIONALITY) || r.bx != 0)
            return false;
        if (config_.state_al == VIDEO_FUNCTIONALITY) {
            for (size_t i = 0; i < config_.state_record.size(); ++i)
                poke(linear(real_offset(real_address(r.es, r.di), static_cast<uint16_t>(i))), config_.state_record[i]);
        }
        r.al = static_cast<uint8_t>(config_.state_al);
        return true;
    });
}

} // namespace sim
