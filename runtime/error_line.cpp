#include "runtime/error_line.h"

#include "runtime/dos_file.h"
#include "runtime/sysexits.h"

namespace {

constexpr int INDENT = 2; // where a broken line goes on

// The line being made, and its line end: PROGRAM_DATA, as DOS is handed them.
PROGRAM_DATA char line[ERROR_LINE_COLUMNS];
PROGRAM_DATA char line_end[] = {'\r', '\n'};
int length = 0;
int first_column = 0; // of the line's text: INDENT once it was broken
bool broken = true;   // lines wider than ERROR_LINE_COLUMNS are broken

// The first `count` bytes of the line, without blanks at their end, and CR LF.
void write_part(int count)
{
    while (count > first_column && line[count - 1] == ' ')
        --count;
    if (count > 0) // a write of no bytes would cut a file there
        dos_write(DOS_STDERR, real_address_of(line), static_cast<uint16_t>(count));
    dos_write(DOS_STDERR, real_address_of(line_end), 2);
}

// Writes the full line up to its last blank (all of it when it has none,
// or when the next byte is a blank: `at_blank`), and moves the rest to the
// next line, after the indent.
void break_line(bool at_blank)
{
    int end = length;
    if (!at_blank) {
        int blank = length - 1;
        while (blank > first_column && line[blank] != ' ')
            --blank;
        if (blank > first_column)
            end = blank;
    }
    write_part(end);
    int from = end < length ? end + 1 : length; // past the blank
    int to = 0;
    for (; to < INDENT; ++to)
        line[to] = ' ';
    while (from < length)
        line[to++] = line[from++];
    length = to;
    first_column = INDENT;
}

} // namespace

void runtime_internal::error_put(uint8_t byte)
{
    char c = static_cast<char>(byte);
    if (length == ERROR_LINE_COLUMNS && !broken) { // the line goes on unbroken
        dos_write(DOS_STDERR, real_address_of(line), static_cast<uint16_t>(length));
        length = 0;
    }
    if (length == ERROR_LINE_COLUMNS) {
        break_line(c == ' ');
        if (c == ' ')
            return;
    }
    line[length++] = c;
}

void runtime_internal::error_text(const char* text)
{
    for (; *text != '\0'; ++text)
        error_put(static_cast<uint8_t>(*text));
}

void runtime_internal::error_begin(const char* program)
{
    error_text(program);
    error_text(": ");
}

void runtime_internal::error_line_end()
{
    write_part(length);
    length = 0;
    first_column = 0;
}

int runtime_internal::error_usage(const char* program, const char* problem, const char* usage, const char* subject)
{
    error_begin(program);
    error_text(problem);
    error_text(subject);
    error_line_end();
    error_text(usage);
    error_line_end();
    return EXIT_USAGE;
}

void runtime_internal::error_lines_unbroken() { broken = false; }
