// The simulated PC's text screen as a person sees it: code page 437 shown
// as Unicode, and, where the Chinese system shows them, Big5 double-byte
// characters decoded by the host's iconv (glibc's BIG5, with the
// box-drawing glyphs F9F9h-F9FEh as well), one Unicode character over its
// two cells.
#ifndef VIDPROBE_SIM_SCREEN_TEXT_H
#define VIDPROBE_SIM_SCREEN_TEXT_H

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
    bool pair = false; // the first cell of a Big5 pair, shown as one character
};

using ShownRows = std::vector<std::vector<ShownCell>>;

// Every cell of a text page, row by row: `rows` rows of 80 cells, a
// character byte and an attribute byte each.  With big5, a byte of 80h or
// more and the next one that make a Big5 character show as that character
// in the first cell; the second cell shows nothing when a terminal gives
// the character two columns (Chinese text), and a blank when it gives one
// (box glyphs), so that every cell keeps its column.
ShownRows page_cells(const uint8_t* page, int rows, bool big5);

// The same of the text page the simulated PC's adapter shows.
ShownRows screen_cells(const sim::SimPC& pc, bool big5);

// The text of every row, trailing blanks removed.
std::vector<std::string> screen_rows(const ShownRows& cells);
std::vector<std::string> screen_rows(const sim::SimPC& pc, bool big5);

} // namespace tools

#endif
