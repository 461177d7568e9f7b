// A text screen as a picture: each cell drawn 8 x 16 pixels with a VGA
// style code page 437 font, in the 16 text colours, and Big5 pairs drawn as
// the Chinese system shows them, one 16 x 16 glyph over their two cells.
#ifndef VIDPROBE_TOOLS_SCREEN_PNG_H
#define VIDPROBE_TOOLS_SCREEN_PNG_H

#include <cstdint>
#include <string>

namespace tools {

struct PictureSettings {
    // An 8 x 16 console font, PSF1 or PSF2, gzipped or not: Debian's
    // console-data ships the IBM VGA font as default8x16.
    std::string font = "/usr/share/consolefonts/default8x16.psf.gz";
    // GNU Unifont's .hex glyphs (Debian's unifont), gzipped or not.
    std::string cjk_font = "/usr/share/unifont/unifont.hex";
    bool big5 = false;
    // Attribute bit 7 blinks the character (as every BIOS sets a text
    // mode; the picture shows it lit) or, with blink off, brightens the
    // background.
    bool blink = true;
};

constexpr int GLYPH_WIDTH = 8;
constexpr int GLYPH_HEIGHT = 16;

// Draws `rows` rows of 80 cells from `page` (a character and an attribute
// byte each) into a PNG file.  False, with the reason in `problem`, when a
// font cannot be read or the file cannot be written.
bool write_screen_png(const uint8_t* page, int rows, const PictureSettings& settings, const std::string& path,
                      std::string& problem);

// The RGB colour of a text colour 0..15, as a VGA's default palette holds it.
uint32_t text_colour(int colour);

} // namespace tools

#endif
