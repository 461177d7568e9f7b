/*
 * Turns a text page of character and attribute bytes into UTF-8 cells, and those cells into lines
 * of text. For the simulated PC, screen_rows calls screen_cells, which copies the displayed page
 * out of its memory and hands it to page_cells; the cells then come back to be joined into
 * strings. page_cells also takes a page buffer directly. Apart from the constant glyph tables,
 * nothing is shared between calls.
 */
#include "sim/screen_text.h"

#include "screen/geometry.h"

namespace tools {

namespace {

// Indexed by the byte itself, so order matters: C9h gives ╔. Byte 00h shows as a space, so
// screen_rows treats it as a blank too.
const char* const CP437[256] = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
    " ", "!", "\"", "#", "$", "%", "&", "'", "(", ")", "*", "+", ",", "-", ".", "/",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", ";", "<", "=", ">", "?",
    "@", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "\\", "]", "^", "_",
    "`", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "{", "|", "}", "~", "⌂",
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", " ",
};

// A Big5 box glyph: what its left and its right cell show.
struct BoxGlyph {
    uint8_t lead, trail;
    const char* left;
    const char* right;
};

// Where the line runs on to the right, the right cell repeats it; otherwise that cell is a space.
const BoxGlyph BOX_GLYPHS[] = {
    {0xF9, 0xF8, "║", " "}, {0xF9, 0xF9, "═", "═"}, {0xF9, 0xFA, "╭", "═"},
    {0xF9, 0xFB, "╮", " "}, {0xF9, 0xFC, "╰", "═"}, {0xF9, 0xFD, "╯", " "},
    {0xA2, 0x77, "─", "─"}, {0xA2, 0x78, "│", " "}, {0xA2, 0x7A, "┌", "─"},
    {0xA2, 0x7B, "┐", " "}, {0xA2, 0x7C, "└", "─"}, {0xA2, 0x7D, "┘", " "},
};

// Null means the two bytes are not a listed pair, and page_cells then shows the first as code page
// 437.
const BoxGlyph* box_glyph(uint8_t lead, uint8_t trail)
{
    for (const BoxGlyph& g : BOX_GLYPHS) {
        if (g.lead == lead && g.trail == trail)
            return &g;
    }
    return nullptr;
}

} // namespace

const char* cp437_to_utf8(uint8_t byte) { return CP437[byte]; }

ShownRows page_cells(const uint8_t* page, int rows, bool big5_boxes)
{
    ShownRows shown;
    for (int row = 0; row < rows; ++row) {
        const uint8_t* cell = page + row * ROW_BYTES;
        std::vector<ShownCell> cells;
        for (int col = 0; col < SCREEN_COLS; ++col) {
            uint8_t ch = cell[2 * col];
            const BoxGlyph* g = nullptr;
            // The next character is two bytes on, past this cell's attribute. The last column has
            // no partner in its row, so it is never paired.
            if (big5_boxes && col < SCREEN_COLS - 1)
                g = box_glyph(ch, cell[2 * col + 2]);
            if (g) {
                cells.push_back({g->left, cell[2 * col + 1]});
                cells.push_back({g->right, cell[2 * col + 3]});
                // Skips the trail byte, already shown: F9h FAh in columns 10 and 11 give ╭ and ═,
                // and the loop resumes at column 12.
                ++col;
            } else {
                cells.push_back({cp437_to_utf8(ch), cell[2 * col + 1]});
            }
        }
        shown.push_back(cells);
    }
    return shown;
}

ShownRows screen_cells(const sim::SimPC& pc, bool big5_boxes)
{
    std::vector<uint8_t> page;
    // Segment to linear address: B800h becomes B8000h.
    uint32_t base = uint32_t(pc.video_segment()) << 4;
    for (uint32_t i = 0; i < uint32_t(pc.screen_rows() * ROW_BYTES); ++i)
        page.push_back(pc.peek(base + i));
    return page_cells(page.data(), pc.screen_rows(), big5_boxes);
}

std::vector<std::string> screen_rows(const ShownRows& cells)
{
    std::vector<std::string> rows;
    for (const std::vector<ShownCell>& row : cells) {
        std::string line;
        std::string pending_blanks;
        for (const ShownCell& cell : row) {
            // Blanks are held until a glyph follows, so trailing ones are dropped and inner ones
            // kept. An all-blank row still yields an empty string, keeping indexes equal to screen
            // rows.
            if (cell.glyph == " ") {
                pending_blanks += cell.glyph;
                continue;
            }
            line += pending_blanks + cell.glyph;
            pending_blanks.clear();
        }
        rows.push_back(line);
    }
    return rows;
}

std::vector<std::string> screen_rows(const sim::SimPC& pc, bool big5_boxes)
{
    return screen_rows(screen_cells(pc, big5_boxes));
}

} // namespace tools
