// The text pages of the simulated PC's video memory as its video BIOS
// sees them, and the two things that BIOS does to a page besides storing
// cells: scrolling a window and the teletype's handling of one byte.
// Internal to the simulated PC (video_bios.cpp, text_page.cpp).
#ifndef VIDPROBE_SIM_TEXT_PAGE_H
#define VIDPROBE_SIM_TEXT_PAGE_H

#include "machine/bios.h"
#include "sim/sim_pc.h"

#include <cstdint>

namespace sim {

// Bytes of one display page: rows of 80 cells, rounded up to a whole number
// of 256 bytes, as the BIOS keeps it in the data area.
uint16_t page_size(int rows);

// Where the cells of one text page lie, and the page's cursor in the BIOS
// data area.
struct TextPage {
    SimPC& pc;
    int page;

    int rows() const { return pc.screen_rows(); }
    uint32_t cell(int row, int col) const;
    int cursor_row() const;
    int cursor_col() const;
    void set_cursor(int row, int col) const;
    uint8_t attr_at(int row, int col) const { return pc.peek(cell(row, col) + 1); }
    void put(int row, int col, uint8_t ch, uint8_t attr) const;
    void put_char(int row, int col, uint8_t ch) const;
};

// Scrolls the window (top, left)-(bottom, right) up (lines > 0) or down
// (lines < 0); lines 0, or as many as the window has rows, blanks it with
// spaces in attr.
void scroll_window(const TextPage& p, int top, int left, int bottom, int right, int lines, uint8_t attr);

// The teletype's handling of one byte at (row, col), which it moves on:
// 07h, 08h, 0Ah and 0Dh act as control codes, every other byte is stored
// (with attr when with_attr, else keeping the cell's attribute).  A line
// feed on the bottom row scrolls the page up.
void teletype_step(const TextPage& p, int& row, int& col, uint8_t ch, bool with_attr, uint8_t attr);

} // namespace sim

#endif
