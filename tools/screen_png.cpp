#include "tools/screen_png.h"

#include "machine/bios.h"
#include "tools/output_file.h"
#include "tools/screen_text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <map>
#include <png.h>
#include <set>
#include <vector>
#include <zlib.h>

namespace tools {

namespace {

// One glyph, a row of bits per scan line, the leftmost pixel in the top bit;
// `wide` glyphs are 16 pixels across, the others 8.
struct Glyph {
    // An 8-pixel glyph sits in the high byte with the low byte zero, so one mask, 8000h shifted
    // right by x, finds pixel x in both widths.
    std::array<uint16_t, GLYPH_HEIGHT> rows{};
    bool wide = false;
};

// More than any console font holds (512 glyphs and their Unicode table),
// and more than GNU Unifont's glyphs of every plane: an endless file (a
// link to /dev/zero) is read no further.
constexpr size_t PSF_FONT_MAX = 0x100000;
constexpr size_t HEX_FONT_MAX = 0x2000000;

gzFile open_font(const std::string& path, std::string& problem)
{
    gzFile in = gzopen(path.c_str(), "rb");
    if (in == nullptr)
        problem = "cannot open the font '" + path + "': " + std::strerror(errno != 0 ? errno : ENOMEM);
    return in;
}

// The whole file, through zlib, which reads gzipped and plain files alike.
bool read_font_file(const std::string& path, std::vector<uint8_t>& bytes, std::string& problem)
{
    gzFile in = open_font(path, problem);
    if (in == nullptr)
        return false;
    uint8_t buffer[65536];
    int n = 0;
    while (bytes.size() <= PSF_FONT_MAX && (n = gzread(in, buffer, sizeof buffer)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    bool ok = bytes.size() > PSF_FONT_MAX || n == 0;
    gzclose(in);
    if (!ok)
        problem = "cannot read the font '" + path + "'";
    else if (bytes.size() > PSF_FONT_MAX)
        problem = "the font '" + path + "' is larger than any console font (1 MiB)";
    return ok && bytes.size() <= PSF_FONT_MAX;
}

uint32_t little_word(const std::vector<uint8_t>& b, size_t at)
{
    // Each byte is widened before the shift, since 80h or more moved up by 24 would not fit an
    // int. The caller makes sure that four bytes are there.
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// The first code point of a UTF-8 text at `at`, which moves past it.
uint32_t utf8_code_point(const std::string& text, size_t& at)
{
    uint8_t lead = uint8_t(text[at++]);
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    // E4 B8 AD: the lead E4h announces 2 more bytes and keeps its low 4 bits, 4; then 4 * 64 + 38h
    // = 138h, and 138h * 64 + 2Dh = 4E2Dh. `at` must be inside the text on entry; a text cut short
    // gives the bits read so far.
    uint32_t c = more == 0 ? lead : uint32_t(lead & (0x3F >> more));
    for (; more > 0 && at < text.size(); --more)
        c = c << 6 | (uint8_t(text[at++]) & 0x3F);
    return c;
}

// A PSF font's glyphs for the 256 bytes of code page 437: each byte's
// Unicode character found in the font's Unicode table, or, in a font
// without one, the glyph of the same number.
class ConsoleFont {
public:
    bool load(const std::string& path, std::string& problem)
    {
        std::vector<uint8_t> b;
        if (!read_font_file(path, b, problem))
            return false;
        size_t first = 0, count = 0, height = 0, width = 8, stride = 0;
        bool has_table = false;
        if (b.size() >= 4 && b[0] == 0x36 && b[1] == 0x04) { // PSF1
            count = b[2] & 1 ? 512 : 256;
            has_table = (b[2] & 6) != 0;
            // PSF1 glyphs are always 8 pixels wide, so a row is one byte and the glyph's size in
            // bytes is also its height.
            height = stride = b[3];
            first = 4;
        } else if (b.size() >= 32 && little_word(b, 0) == 0x864AB572) { // PSF2
            // PSF2 states its header's length, so the glyphs are found from that and not from a
            // fixed offset.
            first = little_word(b, 8);
            has_table = (little_word(b, 12) & 1) != 0;
            count = little_word(b, 16);
            stride = little_word(b, 20);
            height = little_word(b, 24);
            width = little_word(b, 28);
        } else {
            problem = "'" + path + "' is not a PSF font";
            return false;
        }
        // Must stay ahead of the reads below, which index the bytes directly. A stride equal to
        // the height means one byte a row, as the copying loop assumes.
        if (width != GLYPH_WIDTH || height != GLYPH_HEIGHT || stride != height || b.size() < first + count * stride) {
            problem = "'" + path + "' is not a whole 8 x 16 font";
            return false;
        }
        std::map<uint32_t, size_t> index;
        // The table lies right behind the last glyph. Without one the index stays empty and each
        // lookup below falls back to the glyph's number.
        if (has_table)
            read_unicode_table(b, first + count * stride, count, b[0] == 0x36, index);
        for (int byte = 0; byte < 256; ++byte) {
            std::string utf8 = cp437_to_utf8(uint8_t(byte));
            size_t at = 0;
            auto found = index.find(utf8_code_point(utf8, at));
            // Three choices in order: the glyph listed for the character, the glyph with the
            // byte's own number, glyph 0. The second also serves a font whose table lacks the
            // character.
            size_t g = found != index.end() ? found->second : size_t(byte) < count ? size_t(byte) : 0;
            for (int y = 0; y < GLYPH_HEIGHT; ++y)
                glyphs_[size_t(byte)].rows[size_t(y)] = uint16_t(b[first + g * stride + size_t(y)] << 8);
        }
        return true;
    }

    const Glyph& glyph(uint8_t byte) const { return glyphs_[byte]; }

private:
    // PSF1: 16-bit code points, FFFEh before a sequence, FFFFh after each
    // glyph's; PSF2: the same in UTF-8, with FEh and FFh.  Sequences (a
    // character with combining marks) are skipped.
    static void read_unicode_table(const std::vector<uint8_t>& b, size_t at, size_t count, bool psf1,
                                   std::map<uint32_t, size_t>& index)
    {
        // The table has one list per glyph in glyph order, so g advances only when a list's end
        // mark is met, or the data runs out.
        for (size_t g = 0; g < count && at < b.size(); ++g) {
            bool in_sequence = false;
            while (at < b.size()) {
                uint32_t c;
                if (psf1) {
                    if (at + 1 >= b.size())
                        return;
                    c = uint32_t(b[at]) | uint32_t(b[at + 1]) << 8;
                    at += 2;
                    if (c == 0xFFFF)
                        break;
                    if (c == 0xFFFE) {
                        in_sequence = true;
                        continue;
                    }
                } else {
                    // FEh and FFh do not occur in UTF-8 text, so they can be tested before
                    // decoding.
                    if (b[at] == 0xFF) {
                        ++at;
                        break;
                    }
                    if (b[at] == 0xFE) {
                        ++at;
                        // Stays set until the glyph's list ends, because the single characters
                        // come before the sequences.
                        in_sequence = true;
                        continue;
                    }
                    // Four bytes are the most one character takes. The piece is never empty here,
                    // as utf8_code_point needs, and `used` moves `at` by the character's real
                    // length.
                    std::string utf8(b.begin() + long(at), b.begin() + long(std::min(b.size(), at + 4)));
                    size_t used = 0;
                    c = utf8_code_point(utf8, used);
                    at += used;
                }
                // emplace leaves an existing entry alone, so the first glyph listed for a
                // character wins.
                if (!in_sequence)
                    index.emplace(c, g);
            }
        }
    }

    std::array<Glyph, 256> glyphs_;
};

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The value of `count` hex digits at `text`, or -1 when one is not a digit.
long hex_value(const char* text, size_t count)
{
    long value = 0;
    for (size_t i = 0; i < count; ++i) {
        int d = hex_digit(text[i]);
        if (d < 0)
            return -1;
        value = value << 4 | d;
    }
    return value;
}

// One line of the .hex form: "4E2D:" (1 to 8 hex digits and a colon) and
// 32 hex digits for an 8 x 16 glyph or 64 for a 16 x 16 one.
bool parse_hex_glyph(const std::string& line, uint32_t& code, Glyph& g)
{
    size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0 || colon > 8)
        return false;
    size_t digits = line.size() - colon - 1;
    long value = hex_value(line.data(), colon);
    if (value < 0 || (digits != 32 && digits != 64))
        return false;
    code = uint32_t(value);
    g.wide = digits == 64;
    size_t per_row = g.wide ? 4 : 2;
    for (size_t y = 0; y < GLYPH_HEIGHT; ++y) {
        long bits = hex_value(line.data() + colon + 1 + y * per_row, per_row);
        if (bits < 0)
            return false;
        g.rows[y] = uint16_t(g.wide ? bits : bits << 8);
    }
    return true;
}

// GNU Unifont's .hex form, one glyph a line ending in LF or CR LF; empty
// lines are passed over, and a line of any other form is refused, named.
// Only the glyphs asked for are kept.
bool load_unifont(const std::string& path, const std::set<uint32_t>& wanted, std::map<uint32_t, Glyph>& glyphs,
                  std::string& problem)
{
    gzFile in = open_font(path, problem);
    if (in == nullptr)
        return false;
    // The longest line: 8 digits, a colon, 64 digits, CR LF; one more byte
    // tells a longer one.
    char buffer[8 + 1 + 64 + 2 + 2];
    size_t total = 0;
    bool ok = true;
    for (unsigned long number = 1; ok; ++number) {
        if (gzgets(in, buffer, int(sizeof buffer)) == nullptr) {
            int error = Z_OK;
            gzerror(in, &error);
            if (error != Z_OK)
                problem = "cannot read the font '" + path + "'";
            ok = error == Z_OK;
            break;
        }
        std::string line = buffer;
        total += line.size();
        bool ended = !line.empty() && line.back() == '\n';
        if (ended)
            line.pop_back();
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        uint32_t code = 0;
        Glyph g;
        if (total > HEX_FONT_MAX) {
            problem = "the font '" + path + "' is larger than GNU Unifont (32 MiB)";
            ok = false;
        } else if ((!ended && !gzeof(in)) || (!line.empty() && !parse_hex_glyph(line, code, g))) {
            problem = "the font '" + path + "' line " + std::to_string(number) +
                      " is not a glyph of the .hex form (CODE:32 or 64 hex digits)";
            ok = false;
        } else if (!line.empty() && wanted.count(code) != 0) {
            glyphs[code] = g;
        }
    }
    gzclose(in);
    return ok;
}

// An 8-pixel glyph drawn over two cells, each pixel doubled: box glyphs
// reach across both cells, as the Chinese system draws them.
Glyph widened(const Glyph& narrow)
{
    Glyph g;
    g.wide = true;
    for (size_t y = 0; y < GLYPH_HEIGHT; ++y) {
        uint16_t bits = 0;
        for (int x = 0; x < 8; ++x) {
            // Pixel x becomes pixels 2x and 2x + 1: for x = 3 the mask 1000h is tested and 0300h
            // set, which is pixels 6 and 7.
            if (narrow.rows[y] & (0x8000 >> x))
                bits = uint16_t(bits | (0xC000 >> (2 * x)));
        }
        g.rows[y] = bits;
    }
    return g;
}

class Canvas {
public:
    explicit Canvas(int rows) : width_(TEXT_COLUMNS * GLYPH_WIDTH), pixels_(size_t(width_ * rows * GLYPH_HEIGHT) * 3) {}

    // Pixels `from`..`from + 7` of the glyph, in cell (row, col).
    void draw(int row, int col, const Glyph& g, int from, uint8_t attr, bool blink)
    {
        uint32_t fg = text_colour(attr & 0x0F);
        // With blink on, the attribute's top bit means blinking and is left out of the background:
        // 9Fh gives background 1, without blink 9. The picture is still, so a blinking cell is
        // drawn lit.
        uint32_t bg = text_colour(blink ? (attr >> 4) & 0x07 : attr >> 4);
        for (int y = 0; y < GLYPH_HEIGHT; ++y) {
            for (int x = 0; x < GLYPH_WIDTH; ++x) {
                // `from` is 0 for the left half or a narrow glyph and 8 for the right half of a
                // wide one.
                bool lit = g.rows[size_t(y)] & (0x8000 >> (from + x));
                put(col * GLYPH_WIDTH + x, row * GLYPH_HEIGHT + y, lit ? fg : bg);
            }
        }
    }

    bool write(const std::string& path, std::string& problem)
    {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = uint32_t(width_);
        image.height = uint32_t(pixels_.size() / 3 / size_t(width_));
        image.format = PNG_FORMAT_RGB;
        // Made in memory first: a file that cannot be written whole is then
        // left as it was (write_output_file).
        png_alloc_size_t size = 0;
        if (png_image_write_get_memory_size(image, size, 0, pixels_.data(), 0, nullptr) == 0) {
            problem = "cannot write '" + path + "': " + image.message;
            return false;
        }
        std::vector<uint8_t> bytes(size);
        if (png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels_.data(), 0, nullptr) == 0) {
            problem = "cannot write '" + path + "': " + image.message;
            return false;
        }
        bytes.resize(size);
        return write_output_file(path, bytes, problem);
    }

private:
    void put(int x, int y, uint32_t rgb)
    {
        size_t at = (size_t(y) * size_t(width_) + size_t(x)) * 3;
        // Red first, the byte order that PNG_FORMAT_RGB names.
        pixels_[at] = uint8_t(rgb >> 16);
        pixels_[at + 1] = uint8_t(rgb >> 8);
        pixels_[at + 2] = uint8_t(rgb);
    }

    int width_;
    std::vector<uint8_t> pixels_;
};

} // namespace

uint32_t text_colour(int colour)
{
    // Dark colours at AAh, bright ones with 55h added; brown's green at 55h.
    static const uint32_t PALETTE[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                         0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                         0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    return PALETTE[colour & 0x0F];
}

bool write_screen_png(const uint8_t* page, int rows, const PictureSettings& settings, const std::string& path,
                      std::string& problem)
{
    ConsoleFont font;
    if (!font.load(settings.font, problem))
        return false;
    ShownRows shown = page_cells(page, rows, settings.big5);
    std::set<uint32_t> wanted;
    for (const auto& cells : shown) {
        for (const ShownCell& c : cells) {
            size_t at = 0;
            if (c.pair)
                wanted.insert(utf8_code_point(c.glyph, at));
        }
    }
    std::map<uint32_t, Glyph> cjk;
    if (!wanted.empty() && !load_unifont(settings.cjk_font, wanted, cjk, problem))
        return false;

    Canvas canvas(rows);
    for (int row = 0; row < rows; ++row) {
        const uint8_t* cell = page + row * TEXT_ROW_BYTES;
        for (int col = 0; col < TEXT_COLUMNS; ++col) {
            const ShownCell& c = shown[size_t(row)][size_t(col)];
            size_t at = 0;
            auto found = c.pair ? cjk.find(utf8_code_point(c.glyph, at)) : cjk.end();
            if (found == cjk.end()) {
                canvas.draw(row, col, font.glyph(cell[2 * col]), 0, cell[2 * col + 1], settings.blink);
                continue;
            }
            Glyph g = found->second.wide ? found->second : widened(found->second);
            canvas.draw(row, col, g, 0, cell[2 * col + 1], settings.blink);
            canvas.draw(row, col + 1, g, GLYPH_WIDTH, cell[2 * col + 3], settings.blink);
            ++col;
        }
    }
    return canvas.write(path, problem);
}

} // namespace tools
