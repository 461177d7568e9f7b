/*
 * Turns the bytes of a text page, a character and an attribute per cell, into UTF-8 that a
 * terminal can show. page_cells does the decoding: single bytes go through the CP437 table and,
 * when Big5 is asked for, pairs go through Big5Decoder. screen_cells feeds it with bytes peeked
 * from a simulated PC's video memory. screen_rows then drops the attributes and the trailing
 * blanks, while callers that want colour use the cells directly.
 */
#include "tools/screen_text.h"

#include "machine/bios.h"

#include <climits>
#include <clocale>
#include <cwchar>
#include <iconv.h>
#include <locale.h>
#include <wchar.h>

namespace tools {

namespace {

// The byte is the index, so the order is fixed and all 256 entries must be present. Codes 1 to 31
// give the pictures a text screen shows, not control characters, so printing a row cannot move the
// terminal's cursor.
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

// Turns the host's code conversions on for a call: glibc's iconv for Big5,
// and the C.UTF-8 locale for character widths and UTF-8.
class Big5Decoder {
public:
    Big5Decoder()
        : to_wide_(iconv_open("WCHAR_T", "BIG5")), utf8_(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0)))
    {
    }
    ~Big5Decoder()
    {
        if (to_wide_ != iconv_t(-1))
            iconv_close(to_wide_);
        if (utf8_ != locale_t(0))
            freelocale(utf8_);
    }
    // A copy would close the same two handles a second time in its destructor.
    Big5Decoder(const Big5Decoder&) = delete;
    Big5Decoder& operator=(const Big5Decoder&) = delete;

    // The pair as one character: its UTF-8 and whether a terminal shows it
    // two columns wide.  False when the pair is no Big5 character.
    bool decode(uint8_t lead, uint8_t trail, std::string& utf8, bool& wide)
    {
        // Either handle may have failed to open. Each pair is then refused, and page_cells falls
        // back to code page 437.
        if (to_wide_ == iconv_t(-1) || utf8_ == locale_t(0))
            return false;
        char in[2] = {char(lead), char(trail)};
        wchar_t out[2];
        char* in_at = in;
        char* out_at = reinterpret_cast<char*>(out);
        size_t in_left = sizeof in, out_left = sizeof out;
        // A call without input puts the converter back in its initial state, so nothing left by an
        // earlier pair affects this one.
        iconv(to_wide_, nullptr, nullptr, nullptr, nullptr);
        // Both bytes must be used up and exactly one wide character produced. With a 4-byte
        // wchar_t, out_left has to fall from 8 to 4.
        if (iconv(to_wide_, &in_at, &in_left, &out_at, &out_left) == size_t(-1) || in_left != 0 ||
            out_left != sizeof out - sizeof(wchar_t))
            return false;
        // wcrtomb and wcwidth both follow the thread's current locale. It is switched for these
        // two calls and put back before either return.
        locale_t previous = uselocale(utf8_);
        char bytes[MB_LEN_MAX];
        std::mbstate_t state{};
        size_t n = std::wcrtomb(bytes, out[0], &state);
        wide = wcwidth(out[0]) == 2;
        uselocale(previous);
        if (n == size_t(-1))
            return false;
        utf8.assign(bytes, n);
        return true;
    }

private:
    iconv_t to_wide_;
    locale_t utf8_;
};

} // namespace

const char* cp437_to_utf8(uint8_t byte) { return CP437[byte]; }

ShownRows page_cells(const uint8_t* page, int rows, bool big5)
{
    Big5Decoder decoder;
    ShownRows shown;
    for (int row = 0; row < rows; ++row) {
        const uint8_t* cell = page + row * TEXT_ROW_BYTES;
        std::vector<ShownCell> cells;
        for (int col = 0; col < TEXT_COLUMNS; ++col) {
            uint8_t ch = cell[2 * col];
            std::string glyph;
            bool wide = false;
            // The trail byte is the next cell's character, two bytes on, so the last column cannot
            // start a pair. When decoding fails, one cell is consumed and the following byte gets
            // its own chance to be a lead.
            if (big5 && ch >= 0x80 && col < TEXT_COLUMNS - 1 && decoder.decode(ch, cell[2 * col + 2], glyph, wide)) {
                cells.push_back({glyph, cell[2 * col + 1], true});
                // The second cell keeps its own attribute, and the row keeps one entry per column.
                // Its glyph is empty when the character already covers two columns, or a space to
                // pad a narrow one.
                cells.push_back({wide ? "" : " ", cell[2 * col + 3]});
                ++col;
            } else {
                cells.push_back({cp437_to_utf8(ch), cell[2 * col + 1]});
            }
        }
        shown.push_back(cells);
    }
    return shown;
}

ShownRows screen_cells(const sim::SimPC& pc, bool big5)
{
    std::vector<uint8_t> page;
    // A real-mode segment times 16 is the linear address: B800h gives B8000h.
    uint32_t base = uint32_t(pc.video_segment()) << 4;
    for (uint32_t i = 0; i < uint32_t(pc.screen_rows() * TEXT_ROW_BYTES); ++i)
        page.push_back(pc.peek(base + i));
    return page_cells(page.data(), pc.screen_rows(), big5);
}

std::vector<std::string> screen_rows(const ShownRows& cells)
{
    std::vector<std::string> rows;
    for (const std::vector<ShownCell>& row : cells) {
        std::string line;
        std::string pending_blanks;
        for (const ShownCell& cell : row) {
            // Blanks are held back until something visible follows, so "A", " ", "B", " " becomes
            // "A B" and a blank row becomes an empty line. The empty second half of a wide pair is
            // not a blank and adds nothing.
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

std::vector<std::string> screen_rows(const sim::SimPC& pc, bool big5)
{
    return screen_rows(screen_cells(pc, big5));
}

} // namespace tools
