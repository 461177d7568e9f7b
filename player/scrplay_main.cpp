// SCRPLAY SCRIPT: reads the script through DOS and plays it line by line.
#include "machine/bios.h"
#include "runtime/command_tail.h"
#include "runtime/dos_file.h"
#include "runtime/error_line.h"
#include "runtime/format.h"
#include "player/player.h"
#include "player/script_line.h"
#include "runtime/text.h"

#include <stdarg.h>

namespace {

constexpr int READ_CHUNK = 512;
constexpr char END_OF_FILE_MARK = 0x1A; // Ctrl-Z ends a DOS text file

PROGRAM_DATA char script_name[PLAYER_NAME_MAX + 1];
PROGRAM_DATA char read_buffer[READ_CHUNK];
PROGRAM_DATA char line[PLAYER_LINE_MAX + 1];

// On DOS; the host tool gives its own (player_take_host_words).
const char* program_name = "SCRPLAY";
const char* usage = "usage: SCRPLAY SCRIPT  (plays a script of text-screen library calls)";
bool dos_words = true; // switches, and names as DOS keeps them

// Formatted text on the error line being made.
void error_format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    format_to(error_put, format, args);
    va_end(args);
}

// The script's name from the command line, as DOS keeps it; nullptr, or
// what is wrong with the command line.
const char* take_script_name(int argc, char** argv)
{
    if (argc != 2)
        return argc < 2 ? "no script given" : "one script at a time";
    int n = text_copy(script_name, argv[1], PLAYER_NAME_MAX);
    if (n < 0)
        return "the script's name is too long";
    if (dos_words)
        dos_short_name(script_name);
    return n == 0 ? "the script's name is empty" : nullptr;
}

// Why DOS could not open or read the script, in DOS's words.
void report_script_failure(const char* what)
{
    report_error(NO_LINE, "cannot %s the script %s: %s", what, script_name, dos_failure_words());
}

// Plays the script's lines as they are read, so that a script of any
// length runs in the same memory.  A line stops being read at the first
// byte it cannot hold (a NUL, or one past PLAYER_LINE_MAX), so an endless
// file, such as a device that gives NUL bytes for ever, ends at its first
// line.  CR, LF and CR LF each end a line, as DOS, Unix and old Mac editors
// write them.
int play_file(int handle)
{
    uint32_t line_number = 1;
    int length = 0;
    bool after_cr = false;
    for (;;) {
        int got = dos_read(handle, real_address_of(read_buffer), READ_CHUNK);
        if (got < 0) {
            report_script_failure("read");
            return EXIT_NO_INPUT;
        }
        bool at_end = got == 0;
        for (int i = 0; i < (at_end ? 1 : got); ++i) {
            char c = at_end ? '\n' : read_buffer[i];
            if (c == END_OF_FILE_MARK) {
                at_end = true;
                c = '\n';
            }
            if (c == '\n' && after_cr) { // the second half of CR LF
                after_cr = false;
                continue;
            }
            after_cr = c == '\r';
            if (after_cr)
                c = '\n';
            if (c == '\0') {
                report_error(line_number, "a NUL byte, which a script line cannot hold");
                return EXIT_DATA_ERROR;
            }
            if (c != '\n') {
                if (length == PLAYER_LINE_MAX) {
                    report_error(line_number, "the line is longer than %d characters", PLAYER_LINE_MAX);
                    return EXIT_DATA_ERROR;
                }
                line[length++] = c;
                continue;
            }
            line[length] = '\0';
            if (!(at_end && length == 0)) {
                int status = play_line(line, line_number);
                if (status != 0)
                    return status;
            }
            ++line_number;
            length = 0;
            if (at_end)
                return 0;
        }
    }
}

} // namespace

void player_take_host_words(const char* tool_name, const char* tool_usage)
{
    program_name = tool_name;
    usage = tool_usage;
    dos_words = false;
    error_lines_unbroken();
}

void report_begin(uint32_t line_number)
{
    error_begin(program_name);
    if (line_number != NO_LINE)
        error_format("line %lu: ", static_cast<unsigned long>(line_number));
}

void report_error(uint32_t line_number, const char* format, ...)
{
    report_begin(line_number);
    va_list args;
    va_start(args, format);
    format_to(error_put, format, args);
    va_end(args);
    error_line_end();
}

int scrplay_main(int argc, char** argv)
{
    if (dos_words) {
        int answer = answer_switches(argc, argv, program_name, usage);
        if (answer >= 0)
            return answer;
    }
    const char* problem = take_script_name(argc, argv);
    if (problem != nullptr)
        return error_usage(program_name, problem, usage);
    int handle = dos_open_read(real_address_of(script_name));
    if (handle < 0) {
        report_script_failure("open");
        return EXIT_NO_INPUT;
    }
    if (dos_handle_is_device(handle)) { // a device reads for ever, or waits for a key
        dos_close(handle);
        report_error(NO_LINE, "the script %s is a DOS device, not a file", script_name);
        return EXIT_USAGE;
    }
    dos_keep_open(handle, "the script being played");
    int status = play_file(handle);
    dos_close(handle);
    return status;
}
