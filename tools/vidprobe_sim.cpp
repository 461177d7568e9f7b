// vidprobe-sim: runs VIDPROBE on a simulated PC, prints the screen it left
// and exits with VIDPROBE's exit status.
#include "app/vidprobe.h"
#include "machine/bios.h"
#include "screen/geometry.h"
#include "tools/capture_machine.h"
#include "tools/cli.h"
#include "tools/explain.h"
#include "tools/host_file.h"
#include "tools/host_start.h"
#include "tools/output_file.h"
#include "tools/screen_text.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <unistd.h>
#include <vector>

namespace {

struct Settings {
    sim::MachineConfig config;
    // This flag and machine_given tell read_command_line whether to supply a default ROM. It
    // cannot do so earlier, because the adapter may be named after the ROM on the command line.
    bool rom_given = false;
    bool machine_given = false;
    bool explain = false;
    bool capture_pass = false; // reading the command line for --machine alone
    std::vector<tools::NamedFile> inputs; // the capture and the ROM file read
    std::string stdout_path;
    std::string dump_path;
    std::vector<std::string> program_args;
};

Settings settings;

// Hands back between 1 and VIDEO_ROM_BYTES bytes. The other outcomes end in cli::fail with one and
// the same status, so set_rom stores the result without further checks.
std::vector<uint8_t> read_rom_file(const std::string& path)
{
    std::vector<uint8_t> bytes;
    std::string problem;
    if (!tools::read_file_head(path, VIDEO_ROM_BYTES, bytes, problem))
        cli::fail(EXIT_NO_INPUT, "cannot read the ROM file '" + path + "': " + problem);
    if (bytes.empty())
        cli::fail(EXIT_NO_INPUT, "the ROM file '" + path + "' is empty");
    if (bytes.size() > VIDEO_ROM_BYTES)
        cli::fail(EXIT_NO_INPUT, "the ROM file '" + path + "' is larger than 64 KiB");
    return bytes;
}

struct RomName {
    const char* name;
    sim::RomPreset preset;
};
// The EGA preset is not in this list: it is used as a default in read_command_line, and "--rom
// ega" is taken as a file name. The names are repeated in set_rom's messages and in the help, so a
// new entry must be added there too.
const RomName ROM_PRESETS[] = {
    {"et4000", sim::RomPreset::et4000},
    {"et3000", sim::RomPreset::et3000},
    {"s3", sim::RomPreset::s3},
    {"vga", sim::RomPreset::vga},
};

// A preset in any letter case, as chips are named (ET4000, S3); a name
// with a slash or a dot, or one that is there, is a file.
void set_rom(const char* value)
{
    const std::string v = value;
    settings.rom_given = true;
    for (const RomName& p : ROM_PRESETS) {
        // Presets are tried first, so a file called s3 in the current folder is hidden by the
        // preset; "./s3" reaches it.
        if (strcasecmp(v.c_str(), p.name) == 0) {
            settings.config.video_rom = sim::video_rom_preset(p.preset);
            return;
        }
    }
    if (v.empty())
        cli::fail(EXIT_USAGE, "--rom needs a preset name (et4000, et3000, s3, vga) or a file");
    // A bare word that names no file is treated as a mistyped preset, a usage error. A missing
    // "et400.rom" has a dot, so it goes on to read_rom_file and fails as unreadable input instead.
    if (v.find_first_of("/.") == std::string::npos && access(v.c_str(), F_OK) != 0)
        cli::fail(EXIT_USAGE, "--rom: '" + v + "' is neither a preset (et4000, et3000, s3, vga) nor a file");
    settings.config.video_rom = read_rom_file(v);
    // Noted so that refuse_output_over_input can protect the file. A preset reads no file and
    // returns before this.
    settings.inputs.push_back({"the --rom file", v});
}

void set_resident(const char* value)
{
    const std::string v = value;
    sim::MachineConfig& c = settings.config;
    if (v == "reversed") {
        c.resident = sim::ResidentService::reversed;
    } else if (v == "wrong") {
        c.resident = sim::ResidentService::wrong;
    } else {
        // Whatever is not one of the two words must be a number, so a misspelt word is reported by
        // number_value. Its upper limit of FFFFh means the cast loses nothing.
        c.resident = sim::ResidentService::answers;
        c.resident_class = uint16_t(cli::number_value("--resident", value, 0, 0xFFFF));
    }
}

// The text is compared exactly, so "025" is refused and std::stoi has nothing it could fail on.
// Whether the adapter can show that many rows is not judged here, because --adapter may still
// follow.
void set_rows(const char* value)
{
    const std::string v = value;
    if (v != "25" && v != "43" && v != "50")
        cli::fail(EXIT_USAGE, "--rows: '" + v + "' is not 25, 43 or 50");
    settings.config.rows = std::stoi(v);
}

// A captured PC is the base that the other options change, wherever they
// stand: the command line is read once for --machine alone, then for the rest.
void set_machine(const char* value)
{
    // On the second pass the capture is already loaded. Loading it again would undo options that
    // stood before it, and would also trip the check for a second --machine.
    if (!settings.capture_pass)
        return;
    const std::string path = cli::file_value("--machine", value);
    if (settings.machine_given)
        cli::fail(EXIT_USAGE, "--machine given twice: one captured PC at a time");
    std::string problem;
    tools::CaptureFault fault = tools::CaptureFault::none;
    // A capture that was read but holds a value that cannot be replayed is a data error; other
    // failures count as unreadable input.
    if (!tools::load_capture_file(path, settings.config, problem, &fault))
        cli::fail(fault == tools::CaptureFault::field ? EXIT_DATA_ERROR : EXIT_NO_INPUT, problem);
    settings.machine_given = true;
    settings.inputs.push_back({"the --machine file", path});
}

// Only the name is kept here. Opening the file would empty it, and that must wait until it has
// been compared with the inputs.
void set_stdout(const char* value)
{
    settings.stdout_path = cli::file_value("--stdout", value);
    settings.config.stdout_redirected = true;
}

const std::vector<cli::Option> OPTIONS = {
    {"adapter", "ega|vga|mga", false,
     "the display adapter (default vga):\n"
     "ega  colour text at B800h, no functionality/state call\n"
     "vga  answers the functionality/state call\n"
     "mga  monochrome text at B000h, no EGA data in the BIOS",
     [](const char* v) { tools::set_adapter(settings.config, cli::adapter_value(v)); }},
    {"machine", "FILE", false,
     "the PC that VPCAPT.COM captured in FILE: its video\n"
     "BIOS's answers, ROM, resident service, Chinese\n"
     "system, rows and cursor row; the other options\n"
     "change what they name, wherever they stand",
     set_machine},
    {"rom", "NAME|FILE", false,
     "the video BIOS ROM at C000:0000: et4000, et3000, s3,\n"
     "vga (no chip text), in any letter case, or the bytes\n"
     "of a ROM dump FILE\n"
     "(1 byte to 64 KiB; the rest reads FFh).  Default: s3\n"
     "on a VGA, an EGA BIOS on an EGA, no ROM on an MGA",
     set_rom},
    {"chinese", "BX", true,
     "the ZUNO Chinese System is loaded and answers its\n"
     "presence query with BX (default 1; 0 reads as absent)",
     [](const char* v) {
         // The value is optional and v is null when it is left out. chinese_bx then keeps what the
         // configuration or the capture put there. The flag also makes main print the screen with
         // Big5 pairs decoded.
         settings.config.chinese_system = true;
         if (v != nullptr)
             settings.config.chinese_bx = uint16_t(cli::number_value("--chinese", v, 0, 0xFFFF));
     }},
    {"resident", "CLASS|reversed|wrong", false,
     "the resident display service is loaded: it answers\n"
     "the adapter class CLASS (decimal or 0x-hex: 0 an EGA,\n"
     "2 a VGA, its chip then read from the ROM, 3 an MGA,\n"
     "any other a class VIDPROBE does not know, status 0),\n"
     "or its presence query with a reversed or a wrong\n"
     "signature",
     set_resident},
    {"row", "N", false, "the cursor's 1-based row at start (default 1)",
     [](const char* v) { settings.config.start_row = int(cli::number_value("--row", v, 1, 50)); }},
    {"rows", "25|43|50", false,
     "rows on the screen (default 25); 43 needs an EGA or\n"
     "a VGA, 50 a VGA",
     set_rows},
    {"stdout", "FILE", false, "standard output redirected to FILE", set_stdout},
    {"dump", "FILE", false,
     "after the run, the screen's first 25 rows and the\n"
     "cursor into FILE, as SCRDUMP.COM writes them\n"
     "(show-screen-dump draws it: --png)",
     [](const char* v) { settings.dump_path = cli::file_value("--dump", v); }},
    {"explain", nullptr, false,
     "after the screen, how VIDPROBE decided: one line a\n"
     "step, with the answers and ROM bytes it was given",
     [](const char*) { settings.explain = true; }},
};

std::string usage()
{
    return "usage: vidprobe-sim [OPTION]... [-- VIDPROBE-ARGUMENT...]\n"
           "Runs VIDPROBE on a simulated PC, prints the text screen as it stands after\n"
           "the run and exits with VIDPROBE's exit status (its ERRORLEVEL).\n"
           "\n" +
           cli::options_help(OPTIONS) +
           "\n"
           "Exit status: VIDPROBE's, 0..6 or 10..16; 64 for a bad option or value (an\n"
           "empty file name, a second --machine, an unknown preset; also an output,\n"
           "--stdout, --dump or standard output, that is the capture, the ROM file or\n"
           "another output); 65 for a capture that no simulated PC replays (a graphics\n"
           "mode, say); 66 for a ROM file that cannot be read, is empty or is larger than\n"
           "64 KiB, or a capture that cannot be read, is not one, is cut short or longer,\n"
           "or has an unknown version; 73 when the --stdout or the --dump file cannot be\n"
           "written; 74 when this help cannot be written.\n"
           "\n"
           "Examples:\n"
           "  vidprobe-sim                          VGA with an S3 ROM: status 6\n"
           "  vidprobe-sim --rom et4000 --chinese   status 14, double-byte frame\n"
           "  vidprobe-sim --adapter mga -- nomsg   status 3, nothing written\n"
           "  vidprobe-sim --machine S3.CAP --explain   the captured PC, and why\n";
}

// Serves both passes. A word outside the options most likely belongs to VIDPROBE, so the message
// points to the "--" separator.
void refuse_operand(const char* word)
{
    cli::fail(EXIT_USAGE, std::string("unknown option '") + word + "' (VIDPROBE's own arguments go after --; see --help)");
}

// The options with every one but --machine doing nothing.
std::vector<cli::Option> capture_options()
{
    // The other options stay in the list, with their names and argument rules, so that the first
    // pass splits the line exactly as the second does. Were --dump removed, for example, it would
    // be an unknown option there.
    std::vector<cli::Option> options = OPTIONS;
    for (cli::Option& o : options) {
        if (std::strcmp(o.name, "machine") != 0)
            o.apply = [](const char*) {};
    }
    return options;
}

// No output may overwrite the capture or the ROM that the run reads, nor
// another output (the screen printed on standard output among them).
void refuse_output_over_input()
{
    // The entry with the empty name is standard output. It is in the list even when --stdout is
    // given, because the final screen is still printed there.
    std::vector<tools::NamedFile> outputs = {{"", ""}};
    if (!settings.stdout_path.empty())
        outputs.push_back({"the --stdout file", settings.stdout_path});
    if (!settings.dump_path.empty())
        outputs.push_back({"the --dump file", settings.dump_path});
    tools::refuse_shared_files(settings.inputs, outputs);
}

void read_command_line(int argc, char** argv)
{
    // getopt_long reorders argv as it reads it; the second pass reads the
    // same words in that order, which changes nothing.
    settings.capture_pass = true;
    // The capture is loaded over the whole configuration first, and the second pass then changes
    // single fields of it. With "--rows 43 --machine A.CAP" the 43 therefore wins over the
    // captured row count.
    cli::read_options(argc, argv, capture_options(), usage(), refuse_operand);
    settings.capture_pass = false;
    int after = cli::read_options(argc, argv, OPTIONS, usage(), refuse_operand);
    // These are the words after "--", handed to VIDPROBE unread.
    settings.program_args.assign(argv + after, argv + argc);
    sim::MachineConfig& c = settings.config;
    // A capture brings its own ROM setting, so no default is put over it. Without one, an MGA
    // matches neither branch and stays without a ROM.
    if (!settings.rom_given && !settings.machine_given) {
        if (c.adapter == sim::Adapter::vga)
            c.video_rom = sim::video_rom_preset(sim::RomPreset::s3);
        else if (c.adapter == sim::Adapter::ega)
            c.video_rom = sim::video_rom_preset(sim::RomPreset::ega);
    }
    // A captured PC is what its BIOS left, however odd; options alone
    // must describe a PC that exists.
    std::string problem = settings.machine_given ? sim::simulation_problem(c) : sim::config_problem(c);
    if (!problem.empty())
        cli::fail(EXIT_USAGE, problem);
    // Both lists are complete only after the second pass, and main opens its first output right
    // after this returns.
    refuse_output_over_input();
}

// The text page as SCRDUMP.COM saves it: 4000 bytes of cells, then the
// cursor's row, column, start line and end line.
void write_dump(const sim::SimPC& pc, const std::string& path)
{
    std::vector<uint8_t> bytes;
    uint32_t base = uint32_t(pc.video_segment()) << 4;
    // The loop covers the first 25 rows even when the screen has 43 or 50.
    for (uint32_t i = 0; i < SCREEN_BYTES; ++i)
        bytes.push_back(pc.peek(base + i));
    uint32_t cursor = (uint32_t(BIOS_DATA_SEGMENT) << 4) + BDA_CURSOR_POS;
    uint32_t shape = (uint32_t(BIOS_DATA_SEGMENT) << 4) + BDA_CURSOR_TYPE;
    // The BIOS keeps both words low byte first: column then row, and end line then start line.
    // Reading the higher address first gives the dump's order, so a cursor at row 5, column 10,
    // stored as 0A 05, is written as 05 0A.
    for (uint32_t at : {cursor + 1, cursor, shape + 1, shape})
        bytes.push_back(pc.peek(at));
    std::string problem;
    if (!tools::write_output_file(path, bytes, problem))
        cli::fail(EXIT_CANT_CREATE, problem);
}

} // namespace

int main(int argc, char** argv)
{
    // Our own output failing (a closed pipe, a full disk) must not change
    // the exit status, which is VIDPROBE's.
    std::signal(SIGPIPE, SIG_IGN);
    cli::set_tool_name("vidprobe-sim");
    read_command_line(argc, argv);

    std::FILE* redirected = nullptr;
    if (!settings.stdout_path.empty()) {
        // Opened before the machine is built, so a path that cannot be written is reported before
        // the program runs. Binary mode keeps the program's bytes as they are, CR LF included.
        redirected = std::fopen(settings.stdout_path.c_str(), "wb");
        if (redirected == nullptr)
            cli::fail(EXIT_CANT_CREATE, "cannot write '" + settings.stdout_path + "': " + std::strerror(errno));
        // The sink holds the bare pointer, so the file has to stay open until host_start has
        // returned.
        settings.config.stdout_sink = [redirected](char c) { std::fputc(c, redirected); };
    }
    // The explanation is read from the call record; without it the tool
    // runs in the same memory however long the program runs.
    settings.config.record_calls = settings.explain;

    sim::SimPC pc(settings.config);
    int status = host_start(pc, vidprobe_program, settings.program_args);

    if (redirected != nullptr) {
        // fflush pushes out what is still buffered, and ferror catches a write that failed earlier
        // during the run, since the sink ignores fputc's result.
        bool written = std::fflush(redirected) == 0 && std::ferror(redirected) == 0;
        // Saved at once, because fclose may change errno. The file is closed in either case, but
        // an error from closing counts only when the writes had succeeded.
        int error = errno;
        if (std::fclose(redirected) != 0 && written) {
            written = false;
            error = errno;
        }
        if (!written)
            cli::fail(EXIT_CANT_CREATE, "cannot write '" + settings.stdout_path + "': " + std::strerror(error));
    }
    // Written before the screen is printed, so when the dump fails the tool ends without printing
    // any rows.
    if (!settings.dump_path.empty())
        write_dump(pc, settings.dump_path);
    // Shows all the rows the machine has, unlike the dump.
    for (const std::string& row : tools::screen_rows(pc, settings.config.chinese_system))
        std::printf("%s\n", row.c_str());
    if (settings.explain) {
        for (const std::string& line : tools::explain_run(pc))
            std::printf("%s\n", line.c_str());
    }
    // The result is left unchecked on purpose of the rule above: the status returned is the one
    // host_start gave, whatever becomes of this output.
    std::fflush(stdout);
    return status;
}
