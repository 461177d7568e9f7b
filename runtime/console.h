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
//   - On the console (a device whose word marks the console's output) a
//     tab goes out as blanks up to the cursor's next multiple of eight
//     columns, whatever column DOS counts (it counts from the last CR it
//     wrote, and console_goto moves the cursor without it); any other
//     device (PRN, AUX) and a file get the tab itself.
//   - process_exit flushes standard output and ends the process.
// The results of output operations are not examined.
#ifndef VIDPROBE_RUNTIME_CONSOLE_H
#define VIDPROBE_RUNTIME_CONSOLE_H

#include "runtime/format.h"

#include <stdint.h>

constexpr uint8_t CONSOLE_ATTRIBUTE = 0x07;
constexpr uint8_t TAB_COLUMNS = 8;
// Standard output is buffered in blocks of this many bytes.
constexpr uint16_t OUTPUT_BUFFER_BYTES = 128;

void console_goto(int col, int row);
int console_col();
int console_row();
void console_put_char(uint8_t byte);
// Formatted output on standard output (runtime/format.h), with the
// conversions of the groups given: for a format made at run time.
void console_print_using(const FormatConversions& conversions, const char* format, ...);
// The short writer of formats whose only conversions are plain %s
// (format_holds_only_text): each is the next argument's text, or "(null)".
// Other arguments (a number the format does not show) are left alone.
void console_print_text(const char* format, ...);

namespace console_internal {

// Not constexpr: called in a format's check, it is the build's error.
void format_needs_a_text_for_each_percent_s();

template <typename T>
struct Same {
    using type = T;
};

} // namespace console_internal

// A format that the program holds as a constant, looked at when the
// program is built: one that holds only plain %s goes to the short writer
// (and must come with one text argument for each, or the build fails),
// any other to the formatter with the groups its arguments' types can be
// for.  So a program links the conversions it uses and no others.
template <typename... Args>
struct ConsoleFormat {
    const char* text;
    bool only_text;
    consteval ConsoleFormat(const char* format) : text(format), only_text(format_holds_only_text(format))
    {
        if (only_text && (format_text_count(format) != sizeof...(Args) ||
                          !((format_internal::group_of(Args{}) == format_internal::TEXT_GROUP) && ...)))
            console_internal::format_needs_a_text_for_each_percent_s();
    }
};

template <typename... Args>
[[gnu::always_inline]] inline void console_print(ConsoleFormat<typename console_internal::Same<Args>::type...> format,
                                                 Args... args)
{
    if (format.only_text)
        console_print_text(format.text, args...);
    else
        console_print_using(format_conversions_for<Args...>, format.text, args...);
}
void console_put_line(const char* text);
void console_flush();
[[noreturn]] void process_exit(uint8_t status);

#endif
