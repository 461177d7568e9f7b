// scrplay: plays a script of text-screen library calls on a fresh simulated
// PC and prints the screen it leaves, with its attributes.
#include "player/player.h"
#include "player/routines.h"
#include "tools/host_start.h"
#include "tools/screen_text.h"
#include "tools/cli.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char USAGE[] =
    "usage: scrplay [OPTION]... SCRIPT\n"
    "Plays SCRIPT, one text-screen library call a line, on a fresh simulated PC\n"
    "(video memory at B800h, or B000h for mga, blank with attribute 07h), then\n"
    "prints the screen with its attributes: in colour on a terminal, otherwise\n"
    "the text rows followed by the attribute rows in hex, two digits a cell.\n"
    "Values that routines return are printed first, as NAME -> VALUE; dump NAME\n"
    "writes NAME.BIN in the current folder.\n"
    "\n";

const char EXIT_STATUS[] =
    "\n"
    "Exit status: 0; 64 for a bad option or not one script; 65 for a malformed\n"
    "script line (the line is named on stderr and nothing after it runs); 66\n"
    "when the script cannot be opened (the reason said) or read; 73 when a dump\n"
    "file cannot be created or written; 74 when the screen, the script language\n"
    "or this help cannot be written to standard output.\n";

struct Settings {
    sim::MachineConfig config;
    // set_colour lets three words through, so main tests for "always" and "auto" and treats the
    // rest as "never".
    std::string colour = "auto";
    bool big5 = false;
    bool list = false;
    std::vector<std::string> scripts;
};

// The option callbacks fill this in while the command line is read; main uses it afterwards.
Settings settings;

// The value is stored before it is checked, which relies on cli::fail not returning.
void set_colour(const char* value)
{
    settings.colour = value;
    if (settings.colour != "auto" && settings.colour != "always" && settings.colour != "never")
        cli::fail(EXIT_USAGE, "--color: '" + settings.colour + "' is not auto, always or never");
}

const std::vector<cli::Option> OPTIONS = {
    {"adapter", "ega|vga|mga", false, "the display adapter (default vga)",
     [](const char* v) { settings.config.adapter = cli::adapter_value(v); }},
    {"color", "auto|always|never", false, "the screen in colour: on a terminal (auto), or\nalways, or never",
     set_colour},
    {"big5", nullptr, false,
     "show double-byte text as the Chinese system does: Big5\npairs as Unicode characters (default: code page 437)",
     [](const char*) { settings.big5 = true; }},
    {"list", nullptr, false, "print the script language, every routine with its\narguments, and play nothing",
     [](const char*) { settings.list = true; }},
};

// One routine a line: its name, then its arguments' names.
void print_routines()
{
    for (int i = 0; i < ROUTINE_COUNT; ++i) {
        const Routine& r = ROUTINES[i];
        // The separating space is printed only when there are arguments, so a routine without any
        // gets no trailing blank.
        std::printf("%s%s%s\n", r.name, *r.args != '\0' ? " " : "", r.args);
    }
}

// CGA colour numbers to ANSI ones.
const int ANSI_COLOUR[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Prints each row at full width, blanks included, because a blank cell can still have a visible
// background. The empty second half of a wide Big5 pair adds a colour change but no character, so
// the first cell's colours apply to the whole glyph.
void print_in_colour(const std::vector<std::vector<tools::ShownCell>>& rows)
{
    for (const auto& cells : rows) {
        std::string line;
        for (const tools::ShownCell& c : cells) {
            // The low four bits are the foreground and bits 4 to 6 the background; bit 7 is
            // dropped. Attribute 1Fh has foreground 15, which gives 90 + 7 = 97, and background 1,
            // which gives 40 + 4 = 44.
            int fg = c.attr & 0x0F, bg = (c.attr >> 4) & 0x07;
            line += "\033[" + std::to_string(fg >= 8 ? 90 + ANSI_COLOUR[fg - 8] : 30 + ANSI_COLOUR[fg]) + ";" +
                    std::to_string(40 + ANSI_COLOUR[bg]) + "m" + c.glyph;
        }
        // The reset comes before the newline so that the last cell's background does not run on
        // into the rest of the terminal line.
        std::printf("%s\033[0m\n", line.c_str());
    }
}

// The text rows lose their trailing blanks but the attribute rows do not: each has two digits for
// each cell, so a cell's digits start at twice its column number.
void print_plain(const std::vector<std::vector<tools::ShownCell>>& rows)
{
    for (const std::string& row : tools::screen_rows(rows))
        std::printf("%s\n", row.c_str());
    std::printf("\n");
    for (const auto& cells : rows) {
        std::string line;
        char hex[3];
        for (const tools::ShownCell& c : cells) {
            std::snprintf(hex, sizeof hex, "%02X", c.attr);
            line += hex;
        }
        std::printf("%s\n", line.c_str());
    }
}

// DOS text to the host's as it comes: CR LF to LF.
class HostText {
public:
    explicit HostText(std::FILE* out) : out_(out) {}
    // A carriage return is held until the next character shows whether it belongs to a line end.
    // CR LF comes out as LF, CR followed by "A" comes out unchanged, and CR CR LF comes out as CR
    // LF.
    void put(char c)
    {
        if (carriage_return_ && c != '\n')
            std::fputc('\r', out_);
        carriage_return_ = c == '\r';
        if (!carriage_return_)
            std::fputc(c, out_);
    }
    // Writes a carriage return that was the very last character, which put is still holding.
    // Clearing the flag makes a second call harmless.
    void end()
    {
        if (carriage_return_)
            std::fputc('\r', out_);
        carriage_return_ = false;
    }

private:
    std::FILE* out_;
    bool carriage_return_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    // With the signal ignored, writing to a closed pipe fails with an error instead of killing the
    // tool, so the failure can end in an exit status.
    std::signal(SIGPIPE, SIG_IGN);
    cli::set_tool_name("scrplay");
    int after_dashes = cli::read_options(argc, argv, OPTIONS, USAGE + cli::options_help(OPTIONS) + EXIT_STATUS,
                                         [](const char* word) { settings.scripts.push_back(word); });
    for (int i = after_dashes; i < argc; ++i) // "--" -x.scr: a script whose name begins with -
        settings.scripts.push_back(argv[i]);
    // The player takes host file names from here, and ends a bad command
    // line's error with this tool's usage line, which names its options.
    const std::string usage_line = "usage: scrplay " + cli::options_synopsis(OPTIONS) + " SCRIPT";
    player_take_host_words("scrplay", usage_line.c_str());
    // This comes before any machine is built, so scripts named along with --list are not looked
    // at.
    if (settings.list) {
        print_routines();
        cli::finish_output("the script language");
        return 0;
    }
    // The player itself checks that there is one script, as on DOS.
    sim::MachineConfig& config = settings.config;
    // The ROM is chosen after all options are read, because it depends on the final adapter. An
    // mga keeps the ROM setting that the configuration started with.
    if (config.adapter != sim::Adapter::mga)
        config.video_rom = sim::video_rom_preset(config.adapter == sim::Adapter::vga ? sim::RomPreset::vga
                                                                                   : sim::RomPreset::ega);
    // Each stream has its own filter, since a held carriage return belongs to one stream. The
    // sinks below refer to these two objects, so they are declared before the machine and outlive
    // it.
    HostText out(stdout), errors(stderr);
    config.stdout_redirected = true;
    config.stderr_captured = true;
    config.stdout_sink = [&](char c) { out.put(c); };
    config.stdout_host_fd = STDOUT_FILENO; // a dump never replaces the file the screen goes to
    config.stderr_sink = [&](char c) { errors.put(c); };
    config.record_calls = false;

    sim::SimPC pc(config);
    int status = host_start(pc, scrplay_program, settings.scripts);
    // Any held carriage return must go out before the screen is printed, or it would be lost or
    // land after the rows.
    out.end();
    errors.end();
    // After a failed run the screen is left out, so standard output has just what the program
    // itself wrote.
    if (status == 0) {
        auto rows = tools::screen_cells(pc, settings.big5);
        // The terminal test matters for "auto" alone: redirected output gets the plain form unless
        // --color always was given.
        bool tty = isatty(STDOUT_FILENO) != 0;
        if (settings.colour == "always" || (settings.colour == "auto" && tty))
            print_in_colour(rows);
        else
            print_plain(rows);
        cli::finish_output("the screen");
    }
    std::fflush(stdout);
    return status;
}
