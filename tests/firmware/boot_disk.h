// The test boot disk of tests/boot/ seen from the host: the job that tells
// the monitor what to run, the disk image that carries it, and the records
// the monitor sends back through the debug port, laid out as
// tests/boot/layout.h says.
#ifndef VIDPROBE_TESTS_FIRMWARE_BOOT_DISK_H
#define VIDPROBE_TESTS_FIRMWARE_BOOT_DISK_H

#include "screen/geometry.h"
#include "tests/boot/layout.h"
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace firmware {

constexpr int SECTOR_BYTES = int(boot_layout::SECTOR_BYTES);
constexpr int MONITOR_SECTORS = int(boot_layout::MONITOR_SECTORS);
constexpr int JOB_HEADER_BYTES = int(boot_layout::JOB_HEADER_BYTES);
constexpr int COMMANDS_MAX = int(boot_layout::COMMANDS_MAX);
constexpr int JOB_FILES_MAX = int(boot_layout::JOB_FILES_MAX);
constexpr int PAGE_BYTES = SCREEN_BYTES; // one 80 x 25 text page
constexpr int BDA_BYTES = 256;
constexpr int PALETTE_REGISTERS = int(boot_layout::PALETTE_REGISTERS);

// One program run: a file of the disk and its command tail as typed after
// the program's name (" /?", "" for none).
struct Command {
    std::string program;
    std::string tail;
    bool stdout_to_file = false; // this command's handle 1 goes to "@STDOUT" (as "> FILE" would)
};

struct Job {
    int mode = 3;                 // the text mode set before the first command
    int row = 0;                  // the cursor's row then, 0-based (in column 0)
    bool redirect_stdout = false; // every command's handle 1 goes to a file, sent as the file "@STDOUT"
    bool dos_kernel = false;      // the monitor's DOS has a DOS kernel's ways, not DOSBox's
    bool write_protected = false; // the disk refuses every write
    int disk_fails_at = 0;        // the disk's write (1 the first) that fails as a write fault; 0 none
    int disk_faults = 1;          // and how many from there on (0xFFFF: all)
    int break_at = 0;             // on a kernel, Ctrl-Break before each command's Nth int 21h; 0 none
    int break_function = 0;       // counting the calls of this AH alone (0: all)
    std::string stdout_name;      // the redirected standard output's file, instead of "@STDOUT"
    std::map<std::string, std::string> files; // DOS name (upper case, 8.3) to contents
    std::vector<Command> commands;            // run in order; resident ones stay
};

// Checks a job; returns "" or what is wrong with it.
std::string job_problem(const Job& job);

// The disk: boot sector, monitor (both as built from tests/boot/), job.
std::string disk_image(const std::string& boot_sector, const std::string& monitor, const Job& job);

// One record as the monitor framed it.
struct Record {
    char type;
    std::string data;
};

// The well-framed records in a byte stream that may hold other output
// (an emulator's own lines) around and between them.
std::vector<Record> find_records(const std::string& stream);

// How a command ended.
struct Exit {
    int command = -1;
    bool resident = false;
    int status = -1;
    int paragraphs = 0; // kept, for a resident one
};

// What one boot reported.
struct Report {
    std::string start_bda;            // 0040:0000-00FF after the mode set
    std::string start_palette;        // the palette registers 00h-14h then
    int scroll_fill = -1;             // the teletype scroll's new row attribute (2Ch: the cursor's)
    int mono_window = -1;             // 1: B000h is memory in the job's mode, 0: it is not decoded
    int colour_window = -1;           // the same for B800h
    std::vector<Exit> exits;
    int mode = -1;                    // at the end
    int cursor_row = -1;
    int cursor_col = -1;
    int cursor_start = -1;
    int cursor_end = -1;
    std::string bda;                  // at the end
    std::string page;                 // the 4000 bytes of the text page
    std::map<std::string, std::string> files; // every file created or renamed ("@STDOUT" too)
    std::vector<std::string> names;   // every file on the disk at the end
    std::vector<std::string> faults;  // what went wrong, as the monitor says it
    bool complete = false;            // the end record arrived
};

Report read_report(const std::vector<Record>& records);

// The text page and the cursor row and column, as a screen dump holds them
// (the form sim::SimPC::screen_and_cursor gives).
std::string screen_and_cursor(const Report& report);

} // namespace firmware

#endif
