// The text console: what a DOS C runtime gives a program for the screen
// and standard output, built on the video BIOS (int 10h) and DOS (int 21h).
//
//   - Positions are 1-based, column first.
//   - console_put_char writes on the screen at the cursor, with the
//     console's text attribute (07h), not through standard output.
//   - Standard output is written in text mode (each "\n" goes out as CR LF)
//     through DOS handle 1.  When it is a device (the screen) every call is
//     written at once; when it is a file it is buffered and written when
//     the buffer fills and when the process ends.
//   - On a device (the screen) a tab goes out as blanks up to the cursor's
//     next multiple of eight columns, whatever column DOS counts (it counts
//     from the last CR it wrote, and console_goto moves the cursor without
//     it); a file gets the tab itself.
//   - process_exit flushes standard output and ends the process.
// The results of output operations are not examined.
#ifndef VIDPROBE_RUNTIME_CONSOLE_H
#define VIDPROBE_RUNTIME_CONSOLE_H

#include "runtime/format.h"

#include <stdint.h>

constexpr uint8_t CONSOLE_ATTRIBUTE = 0x07;
// A BIOS that leaves the data area's columns or rows zero has 80 x 25.
constexpr uint16_t CONSOLE_DEFAULT_COLUMNS = 80;
constexpr uint8_t CONSOLE_DEFAULT_ROWS = 25;
constexpr uint8_t TAB_COLUMNS = 8;
// Standard output is buffered in blocks of this many bytes.
constexpr uint16_t OUTPUT_BUFFER_BYTES = 128;

void console_goto(int col, int row);
int console_col();
int console_row();
void console_put_char(uint8_t byte);
// Formatted output on standard output (runtime/format.h), with the
// conversions of the groups given.
void console_print_using(const FormatConversions& conversions, const char* format, ...);
// The same with the groups that the arguments' types can be for: a program
// links the conversions it passes arguments for and no others.
template <typename... Args>
inline void console_print(const char* format, Args... args)
{
    console_print_using(format_conversions_for<Args...>, format, args...);
}
void console_put_line(const char* text);
void console_flush();
[[noreturn]] void process_exit(uint8_t status);

#endif
