// show-screen-dump FILE: prints a text screen saved by SCRDUMP.COM (or the
// first part of a scrplay dump): 4000 bytes of cells, then the cursor.
// With --png it draws the screen into a picture instead.
#include "screen/geometry.h"
#include "tools/cli.h"
#include "tools/host_file.h"
#include "tools/output_file.h"
#include "tools/screen_png.h"
#include "tools/screen_text.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A dump is a screen and a few bytes; more is never needed.
constexpr std::size_t DUMP_MAX = 0x10000;

struct Settings {
    std::string png;
    // Applies to the picture; the printed form shows SCREEN_ROWS rows whatever this says. The
    // option limits it to 1 up to SCREEN_ROWS, which keeps the drawing inside the bytes whose size
    // main has checked.
    int rows = SCREEN_ROWS;
    // Starts with the default fonts and blink setting, so each picture option replaces just its
    // own field.
    tools::PictureSettings picture;
    std::vector<std::string> files;
};

Settings settings;

// Only the exact words are accepted. "off" makes attribute bit 7 brighten the background, so
// attribute 9Fh gets background 9 where "on" gives it background 1.
void set_blink(const char* value)
{
    const std::string v = value;
    if (v != "on" && v != "off")
        cli::fail(EXIT_USAGE, "--blink: '" + v + "' is not on or off");
    settings.picture.blink = v == "on";
}

const std::vector<cli::Option> OPTIONS = {
    {"png", "FILE", false, "draw the screen into the PNG picture FILE\n(640 x 400 pixels) instead of printing it",
     [](const char* v) { settings.png = cli::file_value("--png", v); }},
    {"rows", "N", false, "only the screen's first N rows in the picture\n(default 25)",
     [](const char* v) { settings.rows = int(cli::number_value("--rows", v, 1, SCREEN_ROWS)); }},
    {"big5", nullptr, false, "show Big5 pairs as the Chinese system does: one\ncharacter over their two cells",
     [](const char*) { settings.picture.big5 = true; }},
    {"blink", "on|off", false,
     "attribute bit 7 in the picture: the character\nblinks (on, the BIOS's default; drawn lit) or the\n"
     "background is bright (off)",
     set_blink},
    {"font", "FILE", false, "the picture's 8 x 16 PSF font (default: Debian's\n" "IBM VGA font, default8x16.psf.gz)",
     [](const char* v) { settings.picture.font = cli::file_value("--font", v); }},
    {"cjk-font", "FILE", false, "the picture's GNU Unifont .hex glyphs for Big5\n(default: Debian's unifont.hex)",
     [](const char* v) { settings.picture.cjk_font = cli::file_value("--cjk-font", v); }},
};

std::string usage()
{
    return "usage: show-screen-dump [OPTION]... FILE\n"
           "Prints the text rows of a screen dump: 4000 bytes of cells (SCRDUMP.COM's\n"
           "file, or the first part of a scrplay dump), code page 437 shown as Unicode.\n"
           "\n" +
           cli::options_help(OPTIONS) +
           "\n"
           "Exit status: 0; 64 for a bad command line (an empty file name; also a picture\n"
           "or standard output that is the dump or a font); 66 for a file that cannot be\n"
           "read or holds no whole screen, or a font that cannot be read, is not one (a\n"
           ".hex line named) or is larger than any; 73 when the picture cannot be written\n"
           "(the file named is then left as it was); 74 when the screen or this help\n"
           "cannot be written to standard output.\n";
}

// The picture, or else the printed rows, must not overwrite what is read.
void refuse_output_over_input(const std::string& dump)
{
    // Printing reads no font, so the dump is the one input to compare. The entry with the empty
    // name stands for standard output, which may have been redirected onto the dump.
    if (settings.png.empty()) {
        tools::refuse_shared_files({{"the dump", dump}}, {{"", ""}});
        return;
    }
    // Both font paths are compared, the defaults as well as any given by option, because the
    // picture settings pass both on to the drawing code.
    tools::refuse_shared_files(
        {{"the dump", dump}, {"the --font", settings.picture.font}, {"the --cjk-font", settings.picture.cjk_font}},
        {{"the --png picture", settings.png}});
}

} // namespace

int main(int argc, char** argv)
{
    cli::set_tool_name("show-screen-dump");
    cli::read_options(argc, argv, OPTIONS, usage(), [](const char* word) { settings.files.push_back(word); });
    // Options may stand before or after the file name, so the count is checked once the whole line
    // has been read. No file is refused just as two are.
    if (settings.files.size() != 1)
        cli::fail(EXIT_USAGE, "one dump file, please (see --help)");
    const std::string& file = settings.files[0];
    // Has to come before the picture is written, since by then an input with the same name would
    // be overwritten.
    refuse_output_over_input(file);
    std::vector<uint8_t> bytes;
    std::string problem;
    if (!tools::read_file_head(file, DUMP_MAX, bytes, problem))
        cli::fail(EXIT_NO_INPUT, "cannot read '" + file + "': " + problem);
    // page_cells and write_screen_png get a pointer and a row count but no length, so this check
    // is what keeps them inside the buffer. A longer file is accepted and the bytes after the
    // screen are ignored.
    if (bytes.size() < SCREEN_BYTES)
        cli::fail(EXIT_NO_INPUT, "'" + file + "' holds no whole screen");
    if (!settings.png.empty()) {
        // The exit status depends on how the message begins: "cannot write" gives
        // EXIT_CANT_CREATE, anything else is taken as an unreadable font and gives EXIT_NO_INPUT.
        // Rewording the messages in the drawing code would change the status.
        if (!tools::write_screen_png(bytes.data(), settings.rows, settings.picture, settings.png, problem))
            cli::fail(problem.rfind("cannot write", 0) == 0 ? EXIT_CANT_CREATE : EXIT_NO_INPUT, problem);
        return 0;
    }
    // The cells keep their attributes up to this point; screen_rows discards them, so the printed
    // form has no colour and the blink setting does not matter.
    for (const std::string& row : tools::screen_rows(tools::page_cells(bytes.data(), SCREEN_ROWS, settings.picture.big5)))
        std::printf("%s\n", row.c_str());
    // Output is buffered, so a full disk or closed pipe may show up only here, after the last row
    // was handed over.
    cli::finish_output("the screen");
    return 0;
}
