// printf-style formatting for freestanding code: the format string and
// each conversion's flags, width, precision and length, handed to the
// writer of the conversion's group (format_field for the field around it,
// format_integer and format_double for the numbers).
#include "runtime/format.h"
#include "runtime/text.h"

#include "runtime/format_field.h"

namespace format_internal {

void write_text(va_list* args)
{
    const char* s = va_arg(*args, const char*);
    if (s == nullptr)
        s = "(null)";
    int precision = conversion.precision;
    field_put(0, s, precision < 0 ? text_length(s) : text_length(s, precision), false);
}

} // namespace format_internal

namespace {

using namespace format_internal;

constexpr FormatConversions EVERY_CONVERSION = {write_text, write_integer, write_double, write_double};

// The flag that c stands for, 0 for none.
uint8_t flag_of(char c)
{
    const char* letters = "-+ #0";
    for (uint8_t i = 0; letters[i] != '\0'; ++i) {
        if (letters[i] == c)
            return static_cast<uint8_t>(1 << i);
    }
    return 0;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

const char* parse_number(const char* p, int* value)
{
    int v = 0;
    while (is_digit(*p)) {
        if (v < 10000)
            v = v * 10 + (*p - '0');
        ++p;
    }
    *value = v;
    return p;
}

const char* parse_flags(const char* p)
{
    for (;; ++p) {
        uint8_t flag = flag_of(*p);
        if (flag == 0)
            return p;
        conversion.flags = static_cast<uint8_t>(conversion.flags | flag);
    }
}

// The width, then after a point the precision: digits or '*'.  A negative
// '*' width is the '-' flag; a negative precision is none.
const char* parse_width_and_precision(const char* p, va_list* args)
{
    FormatConversion& cv = conversion;
    for (int* count = &cv.width;; count = &cv.precision) {
        if (*p == '*') {
            *count = va_arg(*args, int);
            ++p;
        } else {
            p = parse_number(p, count);
        }
        if (count == &cv.precision || *p != '.')
            break;
        ++p;
    }
    if (cv.width < 0) {
        cv.flags = static_cast<uint8_t>(cv.flags | FLAG_LEFT);
        cv.width = -cv.width;
    }
    if (cv.precision < 0)
        cv.precision = -1;
    return p;
}

const char* parse_length(const char* p)
{
    while (*p == 'h' || *p == 'l' || *p == 'L') {
        if (*p == 'l')
            conversion.is_long = true;
        ++p;
    }
    return p;
}

// The conversion letters, group by group in the order of the writers of
// FormatConversions, and where each group after the text's begins.
constexpr char LETTERS[] = "s"
                           "cdiuxXo"
                           "fF"
                           "eEgG";
constexpr int FIRST_INTEGER = 1, FIRST_FIXED = 8, FIRST_SCIENTIFIC = 10;

// The writer of the letter's group among those given; null for a letter
// of a group left out or of none.
GroupWriter writer_of(const FormatConversions& conversions, char letter)
{
    for (int i = 0; LETTERS[i] != '\0'; ++i) {
        if (LETTERS[i] == letter) {
            int group = i >= FIRST_SCIENTIFIC ? 3 : i >= FIRST_FIXED ? 2 : i >= FIRST_INTEGER ? 1 : 0;
            return conversions.writers[group];
        }
    }
    return nullptr;
}

// Writes the conversion that begins at start, its '%'; gives the format
// after it, or null at the format's end.
const char* write_conversion(const FormatConversions& conversions, const char* start, va_list* args)
{
    conversion = FormatConversion{0, false, 0, -1, 0};
    const char* p = parse_length(parse_width_and_precision(parse_flags(start + 1), args));
    char letter = conversion.letter = *p;
    GroupWriter writer = writer_of(conversions, letter);
    if (writer != nullptr) {
        writer(args);
    } else if (letter == '%') {
        put('%');
    } else {
        // Not a conversion of ours: written as it stands.
        for (const char* q = start; q < p; ++q)
            put(*q);
        if (letter == '\0')
            return nullptr;
        put(letter);
    }
    return p + 1;
}

} // namespace

void format_to(const FormatConversions& conversions, FormatSink sink, const char* format, va_list args)
{
    out_sink = sink;
    // A copy that the writers can take arguments from through a pointer
    // (a va_list parameter is not one where va_list is an array).
    va_list rest;
    va_copy(rest, args);
    const char* p = format;
    while (p != nullptr && *p != '\0') {
        if (*p == '%')
            p = write_conversion(conversions, p, &rest);
        else
            put(*p++);
    }
    va_end(rest);
}

void format_to(FormatSink sink, const char* format, va_list args) { format_to(EVERY_CONVERSION, sink, format, args); }
