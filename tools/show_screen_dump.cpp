// show-screen-dump FILE: prints a text screen saved by SCRDUMP.COM (or the
// first part of a scrplay dump): 4000 bytes of cells, then the cursor.
#include "sim/screen_text.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: show-screen-dump FILE\n");
        return 64;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.eof() && !in) {
        std::fprintf(stderr, "show-screen-dump: cannot read '%s'\n", argv[1]);
        return 66;
    }
    if (bytes.size() < 4000) {
        std::fprintf(stderr, "show-screen-dump: '%s' holds no whole screen\n", argv[1]);
        return 66;
    }
    for (int row = 0; row < 25; ++row) {
        std::string line, blanks;
        for (int col = 0; col < 80; ++col) {
            std::string glyph = tools::cp437_to_utf8(uint8_t(bytes[size_t(row * 160 + col * 2)]));
            if (glyph == " ") {
                blanks += glyph;
                continue;
            }
            line += blanks + glyph;
            blanks.clear();
        }
        std::printf("%s\n", line.c_str());
    }
    return 0;
}
