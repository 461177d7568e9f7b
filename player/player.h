// The script player for the text-screen library: one library call a line,
// played alike on the simulated PC and on DOS (docs/DEVELOPING.md,
// "scrplay", gives the language).  "dump NAME" writes NAME.BIN: the 4000
// bytes of the text page the adapter shows, the 4000 of the shadow screen,
// then the cursor's row, column, start line and end line, a byte each.  An
// error stops the script with one line on standard error that names the
// line.
#ifndef VIDPROBE_PLAYER_PLAYER_H
#define VIDPROBE_PLAYER_PLAYER_H

#include "machine/program.h"
#include "runtime/dos_file.h"
#include "runtime/sysexits.h"

#include <stdint.h>

// The longest script line, in characters; a longer one is an error.
constexpr int PLAYER_LINE_MAX = 512;

// The longest script name: a DOS path's; a host path can be longer.
#ifdef VIDPROBE_DOS
constexpr int PLAYER_NAME_MAX = DOS_PATH_MAX;
#else
constexpr int PLAYER_NAME_MAX = 4095;
#endif

// Runs one line of a script; gives 0, or the exit status of its error
// (the error line is written already).
int play_line(char* line, uint32_t line_number);

// The player's program: SCRPLAY SCRIPT, the script named as DOS keeps it
// (runtime/dos_file.h), or a help switch (/?, runtime/command_tail.h) for
// the usage line, which a bad command line's error lines end with.  Exit
// status 0, or (runtime/sysexits.h) EXIT_USAGE for a bad command line,
// EXIT_DATA_ERROR for a malformed line, EXIT_NO_INPUT when the script
// cannot be read, EXIT_CANT_CREATE when a dump file cannot be written (or
// would replace a read-only one, the script or standard output),
// EXIT_INTERRUPTED when Ctrl-Break stopped a dump.
int scrplay_main(int argc, char** argv);

// The host tool scrplay reads its own options and hands the player host
// file names, taken as they are (a host path may begin with /); its errors
// begin with the tool's name, end with its usage line and are not broken
// at the DOS screen's width.
void player_take_host_words(const char* tool_name, const char* usage);

// One error line on standard error (runtime/error_line.h), formatted:
// "SCRPLAY: line N: ..." for line N of the script, "SCRPLAY: ..." for
// NO_LINE.  report_begin writes its beginning alone, for a line that
// error_text and error_line_end go on with.
constexpr uint32_t NO_LINE = 0;
void report_error(uint32_t line_number, const char* format, ...);
void report_begin(uint32_t line_number);

// The entry routine that calls it (player/program_entry.cpp; scrplay_program
// in the host build).
PROGRAM_MAIN(scrplay);

#endif
