// SCRPLAY SCRIPT: reads the script through DOS and plays it line by line.
#include "runtime/console.h"
#include "runtime/dos_file.h"
#include "player/player.h"
#include "player/script_line.h"

namespace {

constexpr int NAME_MAX = 127;
constexpr int READ_CHUNK = 512;
constexpr char END_OF_FILE_MARK = 0x1A; // Ctrl-Z ends a DOS text file

PROGRAM_DATA char script_name[NAME_MAX + 1];
PROGRAM_DATA char read_buffer[READ_CHUNK];
PROGRAM_DATA char line[PLAYER_LINE_MAX + 1];

void write_error(const char* text)
{
    static PROGRAM_DATA char message[96];
    int n = 0;
    while (text[n] != '\0' && n < int(sizeof message))
        message[n] = text[n], ++n;
    dos_write(DOS_STDERR, real_address_of(message), static_cast<uint16_t>(n));
}

int play_file(int handle)
{
    uint16_t line_number = 1;
    int length = 0;
    bool too_long = false;
    for (;;) {
        int got = dos_read(handle, real_address_of(read_buffer), READ_CHUNK);
        bool at_end = got <= 0;
        for (int i = 0; i < (at_end ? 1 : got); ++i) {
            char c = at_end ? '\n' : read_buffer[i];
            if (c == END_OF_FILE_MARK) {
                at_end = true;
                c = '\n';
            }
            if (c != '\n') {
                if (length < PLAYER_LINE_MAX)
                    line[length++] = c;
                else
                    too_long = true;
                continue;
            }
            line[length] = '\0';
            if (too_long) {
                report_line_error(line_number, "the line is longer than %d characters", PLAYER_LINE_MAX);
                return EXIT_DATA_ERROR;
            }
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

int scrplay_main(int argc, char** argv)
{
    if (argc < 2) {
        write_error("usage: SCRPLAY SCRIPT\r\n");
        return EXIT_USAGE;
    }
    int n = 0;
    for (; argv[1][n] != '\0'; ++n) {
        if (n == NAME_MAX) {
            write_error("scrplay: the script's name is too long\r\n");
            return EXIT_USAGE;
        }
        script_name[n] = argv[1][n];
    }
    script_name[n] = '\0';
    int handle = dos_open_read(real_address_of(script_name));
    if (handle < 0) {
        write_error("scrplay: cannot read the script\r\n");
        return EXIT_NO_INPUT;
    }
    int status = play_file(handle);
    dos_close(handle);
    return status;
}
