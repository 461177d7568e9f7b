// scrplay: plays a script of text-screen library calls on a fresh simulated
// PC and prints the screen it leaves, with its attributes.
#include "runtime/console.h"
#include "sim/sim_pc.h"
#include "player/player.h"
#include "sim/screen_text.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char USAGE[] =
    "usage: scrplay [--adapter ega|vga|mga] [--color=auto|always|never] SCRIPT\n"
    "Plays SCRIPT, one text-screen library call a line, on a fresh simulated PC\n"
    "(video memory at B800h, or B000h for mga, blank with attribute 07h), then\n"
    "prints the screen with its attributes: in colour on a terminal, otherwise\n"
    "the text rows followed by the attribute rows in hex, two digits a cell.\n"
    "Values that routines return are printed first, as NAME -> VALUE; dump NAME\n"
    "writes NAME.BIN in the current folder.\n"
    "\n"
    "Exit status: 0; 64 for a bad option; 65 for a malformed script line (the\n"
    "line is named on stderr and nothing after it runs); 66 when the script\n"
    "cannot be read; 73 when a dump file cannot be written.\n";

[[noreturn]] void usage_error(const std::string& message)
{
    std::fprintf(stderr, "scrplay: %s\n", message.c_str());
    std::exit(PLAYER_EXIT_USAGE);
}

// CGA colour numbers to ANSI ones.
const int ANSI_COLOUR[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void print_in_colour(const std::vector<std::vector<tools::ShownCell>>& rows)
{
    for (const auto& cells : rows) {
        std::string line;
        for (const tools::ShownCell& c : cells) {
            int fg = c.attr & 0x0F, bg = (c.attr >> 4) & 0x07;
            line += "\033[" + std::to_string(fg >= 8 ? 90 + ANSI_COLOUR[fg - 8] : 30 + ANSI_COLOUR[fg]) + ";" +
                    std::to_string(40 + ANSI_COLOUR[bg]) + "m" + c.glyph;
        }
        std::printf("%s\033[0m\n", line.c_str());
    }
}

void print_plain(const sim::SimPC& pc, const std::vector<std::vector<tools::ShownCell>>& rows)
{
    for (const std::string& row : tools::screen_rows(pc, true))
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

// DOS text to the host's: CR LF to LF.
std::string host_text(const std::string& dos)
{
    std::string out;
    for (size_t i = 0; i < dos.size(); ++i) {
        if (dos[i] == '\r' && i + 1 < dos.size() && dos[i + 1] == '\n')
            continue;
        out.push_back(dos[i]);
    }
    return out;
}

// As the DOS start-up code ends the program: through process_exit, which
// flushes standard output.
int run_player(int argc, char** argv) { process_exit(static_cast<uint8_t>(scrplay_main(argc, argv))); }

} // namespace

int main(int argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    sim::MachineConfig config;
    std::string colour = "auto";
    std::string script;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(USAGE, stdout);
            return 0;
        } else if (arg == "--adapter" || arg.rfind("--adapter=", 0) == 0) {
            std::string v = arg == "--adapter" ? (i + 1 < argc ? argv[++i] : "") : arg.substr(10);
            if (v == "ega")
                config.adapter = sim::Adapter::ega;
            else if (v == "vga")
                config.adapter = sim::Adapter::vga;
            else if (v == "mga")
                config.adapter = sim::Adapter::mga;
            else
                usage_error("--adapter: '" + v + "' is not ega, vga or mga");
        } else if (arg.rfind("--color=", 0) == 0) {
            colour = arg.substr(8);
            if (colour != "auto" && colour != "always" && colour != "never")
                usage_error("--color: '" + colour + "' is not auto, always or never");
        } else if (arg.size() > 1 && arg[0] == '-') {
            usage_error("unknown option '" + arg + "' (see --help)");
        } else if (script.empty()) {
            script = arg;
        } else {
            usage_error("one script at a time");
        }
    }
    if (script.empty())
        usage_error("no script given (see --help)");
    if (config.adapter != sim::Adapter::mga)
        config.video_rom = sim::video_rom_preset(config.adapter == sim::Adapter::vga ? sim::RomPreset::vga
                                                                                   : sim::RomPreset::ega);
    config.stdout_redirected = true;
    config.stderr_captured = true;

    sim::SimPC pc(config);
    int status = pc.run(run_player, {"SCRPLAY", script});
    std::fputs(host_text(pc.redirected_output).c_str(), stdout);
    std::fputs(host_text(pc.error_output).c_str(), stderr);
    if (status == 0) {
        auto rows = tools::screen_cells(pc, true);
        bool tty = isatty(STDOUT_FILENO) != 0;
        if (colour == "always" || (colour == "auto" && tty))
            print_in_colour(rows);
        else
            print_plain(pc, rows);
    }
    std::fflush(stdout);
    return status;
}
