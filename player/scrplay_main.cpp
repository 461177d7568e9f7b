// SCRPLAY SCRIPT: reads the script through DOS and plays it line by line.
#include "machine/bios.h"
#include "runtime/console.h"
#include "runtime/dos_file.h"
#include "player/player.h"
#include "player/script_line.h"
#include "runtime/text.h"

namespace {

constexpr int READ_CHUNK = 512;
constexpr char END_OF_FILE_MARK = 0x1A; // Ctrl-Z ends a DOS text file

PROGRAM_DATA char script_name[PLAYER_NAME_MAX + 1];
PROGRAM_DATA char read_buffer[READ_CHUNK];
PROGRAM_DATA char line[PLAYER_LINE_MAX + 1];

const char* usage = "usage: SCRPLAY SCRIPT  (plays a script of text-screen library calls)";

// Why DOS could not open the script, in DOS's own words.
void report_open_error(uint16_t error)
{
    const char* cause = dos_critical_error_words(); // a critical error that failed the open
    const char* why = *cause != '\0'                    ? cause
                      : error == DOS_ERROR_FILE_NOT_FOUND ? "file not found"
                      : error == DOS_ERROR_PATH_NOT_FOUND ? "path not found"
                      : error == DOS_ERROR_TOO_MANY_FILES ? "too many open files"
                      : error == DOS_ERROR_ACCESS_DENIED  ? "access denied"
                                                          : nullptr;
    if (why != nullptr)
        report_error("cannot open the script %s: %s", script_name, why);
    else
        report_error("cannot open the script %s: DOS error %u", script_name, static_cast<unsigned>(error));
}

// Plays the script's lines as they are read, so that a script of any
// length runs in the same memory.  A line stops being read at the first
// byte it cannot hold: an endless file (a device such as NUL gives zero
// bytes for ever) ends at its first line.
// CR, LF and CR LF each end a line, as DOS, Unix and old Mac editors
// write them.
int play_file(int handle)
{
    uint32_t line_number = 1;
    int length = 0;
    bool after_cr = false;
    for (;;) {
        int got = dos_read(handle, real_address_of(read_buffer), READ_CHUNK);
        if (got < 0) {
            report_error("cannot read the script %s", script_name);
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
                report_line_error(line_number, "a NUL byte, which a script line cannot hold");
                return EXIT_DATA_ERROR;
            }
            if (c != '\n') {
                if (length == PLAYER_LINE_MAX) {
                    report_line_error(line_number, "the line is longer than %d characters", PLAYER_LINE_MAX);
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

void player_set_usage(const char* line) { usage = line; }

int scrplay_main(int argc, char** argv)
{
    if (argc == 2 && texts_equal(argv[1], "/?")) {
        console_put_line(usage);
        return 0;
    }
    const char* problem = argc < 2               ? "no script given"
                          : argc > 2             ? "one script at a time"
                          : argv[1][0] == '\0' ? "the script's name is empty"
                                                 : nullptr;
    if (problem != nullptr) {
        report_error("%s; %s", problem, usage);
        return EXIT_USAGE;
    }
    int n = 0;
    for (; argv[1][n] != '\0'; ++n) {
        if (n == PLAYER_NAME_MAX) {
            report_error("the script's name is longer than %d characters", PLAYER_NAME_MAX);
            return EXIT_USAGE;
        }
        script_name[n] = argv[1][n];
    }
    script_name[n] = '\0';
    uint16_t error = 0;
    int handle = dos_open_read(real_address_of(script_name), &error);
    if (handle < 0) {
        report_open_error(error);
        return EXIT_NO_INPUT;
    }
    if (dos_handle_is_device(handle)) { // a device reads for ever, or waits for a key
        dos_close(handle);
        report_error("the script %s is a DOS device, not a file", script_name);
        return EXIT_USAGE;
    }
    dos_keep_open(handle, "the script being played");
    int status = play_file(handle);
    dos_close(handle);
    return status;
}
