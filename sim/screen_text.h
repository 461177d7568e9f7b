// The simulated PC's text screen as a person sees it: code page 437 shown
// as Unicode, and, where the Chinese system draws them, Big5 box glyphs as
// box characters.
#ifndef VIDPROBE_TOOLS_SCREEN_TEXT_H
#define VIDPROBE_TOOLS_SCREEN_TEXT_H

#include "sim/sim_pc.h"

#include <string>
#include <vector>

namespace tools {

// The UTF-8 text of one code page 437 byte.
const char* cp437_to_utf8(uint8_t byte);

// What one cell shows: its glyph (UTF-8) and its attribute.
struct ShownCell {
    std::string glyph;
    uint8_t attr;
};

using ShownRows = std::vector<std::vector<ShownCell>>;

// Every cell of a text page, row by row: `rows` rows of 80 cells, a
// character byte and an attribute byte each.  With big5_boxes the box
// glyphs of the Big5 box-drawing extension are shown as box characters
// across their two cells.
ShownRows page_cells(const uint8_t* page, int rows, bool big5_boxes);

// The same of the text page the simulated PC's adapter shows.
ShownRows screen_cells(const sim::SimPC& pc, bool big5_boxes);

// The text of every row, trailing blanks removed.
std::vector<std::string> screen_rows(const ShownRows& cells);
std::vector<std::string> screen_rows(const sim::SimPC& pc, bool big5_boxes);

} // namespace tools

#endif
