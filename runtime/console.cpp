// The text console on the BIOS and DOS.
#include "runtime/console.h"
#include "machine/bios.h"

#include "runtime/dos_file.h"
#include "machine/machine.h"

namespace {

enum StdoutKind : uint8_t { STDOUT_UNKNOWN, STDOUT_CONSOLE, STDOUT_DEVICE, STDOUT_FILE };

// The console's state.  The buffer is handed to DOS by address, so it is
// PROGRAM_DATA.
PROGRAM_DATA uint8_t output_buffer[OUTPUT_BUFFER_BYTES];
PROGRAM_DATA uint16_t output_length = 0;
PROGRAM_DATA uint8_t stdout_kind = STDOUT_UNKNOWN;

// ---- screen ----------------------------------------------------------------

int screen_columns()
{
    uint16_t cols = read_real_word(real_address(BIOS_DATA_SEGMENT, BDA_COLUMNS));
    return cols == 0 ? TEXT_COLUMNS : cols;
}

int screen_rows()
{
    // An EGA or VGA BIOS keeps rows - 1 in the data area; others leave it zero
    // and have 25 rows.
    uint8_t last = read_real_byte(real_address(BIOS_DATA_SEGMENT, BDA_ROWS_MINUS_1));
    return last == 0 ? TEXT_ROWS : last + 1;
}

// The cursor as the BIOS gives it: the row in the high byte, the column in
// the low one.  The cursor calls are not inlined: a copy of the int with
// its four registers is longer than a call.
[[gnu::noinline]] uint16_t read_cursor() { return bios_video_dx(function_ax(VIDEO_GET_CURSOR_POS), 0, 0, 0); }

[[gnu::noinline]] void set_cursor(int row, int col)
{
    bios_video_dx(function_ax(VIDEO_SET_CURSOR_POS), 0, 0,
                  make_word(static_cast<uint8_t>(row), static_cast<uint8_t>(col)));
}

void scroll_screen_up(int rows, int cols)
{
    bios_video_dx(function_ax(VIDEO_SCROLL_UP, 1), make_word(CONSOLE_ATTRIBUTE, 0), 0,
                  make_word(static_cast<uint8_t>(rows - 1), static_cast<uint8_t>(cols - 1)));
}

// ---- standard output -------------------------------------------------------

bool stdout_is_device()
{
    if (stdout_kind == STDOUT_UNKNOWN) {
        RegisterSet r = registers_cleared();
        r.ax = function_ax(DOS_IOCTL);
        r.bx = DOS_STDOUT;
        dos_call(r);
        constexpr uint16_t CONSOLE = DEVICE_INFO_IS_DEVICE | DEVICE_INFO_CONSOLE_OUT;
        stdout_kind = (r.dx & CONSOLE) == CONSOLE           ? STDOUT_CONSOLE
                      : (r.dx & DEVICE_INFO_IS_DEVICE) != 0 ? STDOUT_DEVICE
                                                            : STDOUT_FILE;
    }
    return stdout_kind != STDOUT_FILE;
}

void write_buffer()
{
    if (output_length == 0)
        return;
    // An output error changes nothing: the program goes on and exits as it would.
    dos_write(DOS_STDOUT, real_address_of(output_buffer), output_length);
    output_length = 0;
}

void buffer_byte(uint8_t byte)
{
    if (output_length == OUTPUT_BUFFER_BYTES)
        write_buffer();
    output_buffer[output_length++] = byte;
}

// A tab on the screen as blanks up to the cursor's next tab stop: DOS's
// console counts its column from the last CR it wrote, and console_goto
// moves the cursor without it.
void tab_from_cursor()
{
    write_buffer();
    uint8_t col = low_byte(read_cursor());
    do
        buffer_byte(' ');
    while (++col % TAB_COLUMNS != 0);
}

// Text mode: a newline goes out as CR LF.  On the console a tab goes out
// as blanks, as DOS expands it there alone: a printer gets the tab byte.
void stdout_put(uint8_t byte)
{
    if (byte == '\t' && stdout_kind == STDOUT_CONSOLE) // asked before the call's first byte
        return tab_from_cursor();
    if (byte == '\n')
        buffer_byte('\r');
    buffer_byte(byte);
}

} // namespace

void console_goto(int col, int row) { set_cursor(row - 1, col - 1); }

int console_col() { return low_byte(read_cursor()) + 1; }

int console_row() { return high_byte(read_cursor()) + 1; }

void console_put_char(uint8_t byte)
{
    bios_video_dx(make_word(VIDEO_WRITE_CELL, byte), CONSOLE_ATTRIBUTE, 1, 0);

    uint16_t cursor = read_cursor();
    int row = high_byte(cursor), col = low_byte(cursor);
    int cols = screen_columns();
    int rows = screen_rows();
    if (++col >= cols) {
        col = 0;
        if (row + 1 >= rows)
            scroll_screen_up(rows, cols); // only the bottom row scrolls
        else
            ++row;
    }
    set_cursor(row, col);
}

void console_print_using(const FormatConversions& conversions, const char* format, ...)
{
    bool device = stdout_is_device();
    va_list args;
    va_start(args, format);
    format_to(conversions, stdout_put, format, args);
    va_end(args);
    if (device) // on the screen the text shows at once
        write_buffer();
}

void console_print_text(const char* format, ...)
{
    bool device = stdout_is_device();
    va_list args;
    va_start(args, format);
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') {
            stdout_put(static_cast<uint8_t>(*p));
            continue;
        }
        ++p; // its 's'
        const char* text = va_arg(args, const char*);
        for (const char* t = text != nullptr ? text : "(null)"; *t != '\0'; ++t)
            stdout_put(static_cast<uint8_t>(*t));
    }
    va_end(args);
    if (device) // on the screen the text shows at once
        write_buffer();
}

void console_put_line(const char* text) { console_print("%s\n", text); }

void console_flush() { write_buffer(); }

void process_exit(uint8_t status)
{
    console_flush();
    machine_exit(status);
}
