// vidprobe-sim: runs VIDPROBE on a simulated PC, prints the screen it left
// and exits with VIDPROBE's exit status.
#include "app/vidprobe.h"
#include "sim/capture_machine.h"
#include "sim/explain.h"
#include "sim/sim_pc.h"
#include "sim/screen_text.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int EXIT_USAGE = 64;    // a bad option or value
constexpr int EXIT_NO_INPUT = 66; // the ROM file or the capture cannot be used
constexpr int EXIT_CANT_CREATE = 73; // the --stdout file cannot be written

const char USAGE[] =
    "usage: vidprobe-sim [OPTION]... [-- VIDPROBE-ARGUMENT...]\n"
    "Runs VIDPROBE on a simulated PC, prints the text screen as it stands after\n"
    "the run and exits with VIDPROBE's exit status (its ERRORLEVEL).\n"
    "\n"
    "  --machine FILE          the PC that VPCAPT.COM captured in FILE: its video\n"
    "                          BIOS's answers, ROM, resident service, Chinese\n"
    "                          system, rows and cursor row; the options below\n"
    "                          change what they name, wherever they stand\n"
    "  --adapter ega|vga|mga   the display adapter (default vga):\n"
    "                          ega  colour text at B800h, no functionality/state call\n"
    "                          vga  answers the functionality/state call\n"
    "                          mga  monochrome text at B000h, no EGA data in the BIOS\n"
    "  --rom NAME|FILE         the video BIOS ROM at C000:0000: et4000, et3000, s3,\n"
    "                          vga (no chip text), or the bytes of a ROM dump FILE\n"
    "                          (1 byte to 64 KiB; the rest reads FFh).  Default: s3\n"
    "                          on a VGA, an EGA BIOS on an EGA, no ROM on an MGA\n"
    "  --chinese[=BX]          the ZUNO Chinese System is loaded and answers its\n"
    "                          presence query with BX (default 1; 0 reads as absent)\n"
    "  --resident=CLASS|reversed|wrong\n"
    "                          the resident display service is loaded: it answers\n"
    "                          the adapter class CLASS (decimal or 0x-hex), or its\n"
    "                          presence query with a reversed or a wrong signature\n"
    "  --row N                 the cursor's 1-based row at start (default 1)\n"
    "  --rows 25|43|50         rows on the screen (default 25; 43 on EGA or VGA,\n"
    "                          50 on VGA)\n"
    "  --stdout FILE           standard output redirected to FILE\n"
    "  --explain               after the screen, how VIDPROBE decided: one line a\n"
    "                          step, with the answers and ROM bytes it was given\n"
    "  --help                  this text\n"
    "\n"
    "Exit status: VIDPROBE's, 0..6 or 10..16; 64 for a bad option or value, 66 for\n"
    "a ROM file that cannot be read or is empty or larger than 64 KiB, or a capture\n"
    "that cannot be read, is not one, is cut short or has an unknown version, 73\n"
    "when the --stdout file cannot be written.\n"
    "\n"
    "Examples:\n"
    "  vidprobe-sim                          VGA with an S3 ROM: status 6\n"
    "  vidprobe-sim --rom et4000 --chinese   status 14, double-byte frame\n"
    "  vidprobe-sim --adapter mga -- nomsg   status 3, nothing written\n"
    "  vidprobe-sim --machine S3.CAP --explain   the captured PC, and why\n";

[[noreturn]] void fail(int status, const std::string& message)
{
    std::fprintf(stderr, "vidprobe-sim: %s\n", message.c_str());
    std::exit(status);
}

// A whole number in decimal or 0x-hex, within [low, high].
bool parse_number(const std::string& text, long low, long high, long& value)
{
    if (text.empty())
        return false;
    const char* s = text.c_str();
    int base = 10;
    if (text.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s += 2;
    }
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s, &end, base);
    if (errno != 0 || end == s || *end != '\0' || *s == '-' || *s == '+' || *s == ' ')
        return false;
    if (v < low || v > high)
        return false;
    value = v;
    return true;
}

long number_option(const std::string& option, const std::string& text, long low, long high)
{
    long v = 0;
    if (!parse_number(text, low, high, v))
        fail(EXIT_USAGE, option + ": '" + text + "' is not a number from " + std::to_string(low) + " to " +
                             std::to_string(high));
    return v;
}

std::vector<uint8_t> read_rom_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail(EXIT_NO_INPUT, "cannot read the ROM file '" + path + "'");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        fail(EXIT_NO_INPUT, "cannot read the ROM file '" + path + "'");
    if (bytes.empty())
        fail(EXIT_NO_INPUT, "the ROM file '" + path + "' is empty");
    if (bytes.size() > 0x10000)
        fail(EXIT_NO_INPUT, "the ROM file '" + path + "' is larger than 64 KiB");
    return bytes;
}

struct Options {
    sim::MachineConfig config;
    bool rom_given = false;
    std::string machine_path;
    bool explain = false;
    std::string stdout_path;
    std::vector<std::string> program_args;
};

// The value of "--name=value" or of "--name value".
std::string option_value(const std::vector<std::string>& args, size_t& i, const std::string& name)
{
    const std::string& arg = args[i];
    if (arg.size() > name.size() && arg[name.size()] == '=')
        return arg.substr(name.size() + 1);
    if (i + 1 >= args.size())
        fail(EXIT_USAGE, name + " needs a value (see --help)");
    return args[++i];
}

bool is_option(const std::string& arg, const std::string& name)
{
    return arg == name || (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 &&
                           arg[name.size()] == '=');
}

Options parse(const std::vector<std::string>& args)
{
    Options o;
    // A captured PC is the base that the other options change, in any order.
    for (size_t i = 0; i < args.size() && args[i] != "--"; ++i) {
        if (is_option(args[i], "--machine"))
            o.machine_path = option_value(args, i, "--machine");
    }
    std::string capture_problem;
    if (!o.machine_path.empty() && !sim::load_capture_file(o.machine_path, o.config, capture_problem))
        fail(EXIT_NO_INPUT, capture_problem);
    int row = o.config.start_row;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            o.program_args.assign(args.begin() + long(i) + 1, args.end());
            break;
        }
        if (arg == "--help" || arg == "-h") {
            std::fputs(USAGE, stdout);
            std::exit(0);
        } else if (is_option(arg, "--adapter")) {
            std::string v = option_value(args, i, "--adapter");
            if (v == "ega")
                sim::set_adapter(o.config, sim::Adapter::ega);
            else if (v == "vga")
                sim::set_adapter(o.config, sim::Adapter::vga);
            else if (v == "mga")
                sim::set_adapter(o.config, sim::Adapter::mga);
            else
                fail(EXIT_USAGE, "--adapter: '" + v + "' is not ega, vga or mga");
        } else if (is_option(arg, "--rom")) {
            std::string v = option_value(args, i, "--rom");
            o.rom_given = true;
            if (v == "et4000")
                o.config.video_rom = sim::video_rom_preset(sim::RomPreset::et4000);
            else if (v == "et3000")
                o.config.video_rom = sim::video_rom_preset(sim::RomPreset::et3000);
            else if (v == "s3")
                o.config.video_rom = sim::video_rom_preset(sim::RomPreset::s3);
            else if (v == "vga")
                o.config.video_rom = sim::video_rom_preset(sim::RomPreset::vga);
            else if (v.empty())
                fail(EXIT_USAGE, "--rom needs a preset name or a file");
            else
                o.config.video_rom = read_rom_file(v);
        } else if (arg == "--chinese" || is_option(arg, "--chinese")) {
            o.config.chinese_system = true;
            if (arg != "--chinese")
                o.config.chinese_bx = uint16_t(number_option("--chinese", arg.substr(10), 0, 0xFFFF));
        } else if (is_option(arg, "--resident")) {
            std::string v = option_value(args, i, "--resident");
            if (v == "reversed") {
                o.config.resident = sim::ResidentService::reversed;
            } else if (v == "wrong") {
                o.config.resident = sim::ResidentService::wrong;
            } else {
                o.config.resident = sim::ResidentService::answers;
                o.config.resident_class = uint16_t(number_option("--resident", v, 0, 0xFFFF));
            }
        } else if (is_option(arg, "--row")) {
            row = int(number_option("--row", option_value(args, i, "--row"), 1, 50));
        } else if (is_option(arg, "--rows")) {
            std::string v = option_value(args, i, "--rows");
            if (v != "25" && v != "43" && v != "50")
                fail(EXIT_USAGE, "--rows: '" + v + "' is not 25, 43 or 50");
            o.config.rows = std::atoi(v.c_str());
        } else if (is_option(arg, "--machine")) {
            if (option_value(args, i, "--machine").empty()) // loaded above
                fail(EXIT_USAGE, "--machine needs a file name");
        } else if (arg == "--explain") {
            o.explain = true;
        } else if (is_option(arg, "--stdout")) {
            o.stdout_path = option_value(args, i, "--stdout");
            if (o.stdout_path.empty())
                fail(EXIT_USAGE, "--stdout needs a file name");
            o.config.stdout_redirected = true;
        } else {
            fail(EXIT_USAGE, "unknown option '" + arg + "' (VIDPROBE's own arguments go after --; see --help)");
        }
    }
    o.config.start_row = row;
    if (!o.rom_given && o.machine_path.empty()) {
        if (o.config.adapter == sim::Adapter::vga)
            o.config.video_rom = sim::video_rom_preset(sim::RomPreset::s3);
        else if (o.config.adapter == sim::Adapter::ega)
            o.config.video_rom = sim::video_rom_preset(sim::RomPreset::ega);
    }
    std::string problem = sim::config_problem(o.config);
    if (!problem.empty())
        fail(EXIT_USAGE, problem);
    return o;
}

int run_vidprobe(int argc, char** argv) { vidprobe_main(argc, argv); }

} // namespace

int main(int argc, char** argv)
{
    // Our own output failing (a closed pipe, a full disk) must not change
    // the exit status, which is VIDPROBE's.
    std::signal(SIGPIPE, SIG_IGN);
    Options o = parse(std::vector<std::string>(argv + 1, argv + argc));

    std::FILE* redirected = nullptr;
    if (!o.stdout_path.empty()) {
        redirected = std::fopen(o.stdout_path.c_str(), "wb");
        if (redirected == nullptr)
            fail(EXIT_CANT_CREATE, "cannot write '" + o.stdout_path + "': " + std::strerror(errno));
    }

    sim::SimPC pc(o.config);
    std::vector<std::string> words = {"VIDPROBE"};
    words.insert(words.end(), o.program_args.begin(), o.program_args.end());
    int status = pc.run(run_vidprobe, words);

    if (redirected != nullptr) {
        std::fwrite(pc.redirected_output.data(), 1, pc.redirected_output.size(), redirected);
        std::fclose(redirected);
    }
    for (const std::string& row : tools::screen_rows(pc, o.config.chinese_system))
        std::printf("%s\n", row.c_str());
    if (o.explain) {
        for (const std::string& line : sim::explain_run(pc))
            std::printf("%s\n", line.c_str());
    }
    std::fflush(stdout);
    return status;
}
