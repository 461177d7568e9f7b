#include "app/title.h"

#include "machine/machine.h"

namespace {

// The title is a format for one floating-point argument, the version.
// Formatted it must fit between column 4 and the frame's right edge.
// Only its encoded form is in the program.
constexpr char TITLE_TEXT[] = "VIDPROBE %.2f  -  display adapter and Chinese system detector";

// Whether every conversion of the format is a %f or %F (or a %%): the
// banner formats the title with the writer of those alone.
constexpr bool only_fixed_conversions(const char* format)
{
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%')
            continue;
        ++p;
        while (*p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '.' || (*p >= '0' && *p <= '9'))
            ++p;
        if (*p != 'f' && *p != 'F' && *p != '%')
            return false;
    }
    return true;
}
static_assert(only_fixed_conversions(TITLE_TEXT), "the banner writes the title's %f alone");

PROGRAM_DATA constinit EncodedTitle<sizeof(TITLE_TEXT)> title_record = encode_title(TITLE_TEXT);

uint16_t record_length(const uint8_t* record) { return make_word(record[1], record[0]); }

} // namespace

uint8_t* stored_title() { return title_record.bytes; }

uint8_t* title_decode(uint8_t* record)
{
    uint8_t* text = record + 2;
    uint16_t n = record_length(record);
    // From the end backwards, so that each step still sees its encoded
    // predecessor.
    for (uint16_t i = n; i > 1;) {
        --i;
        text[i] = static_cast<uint8_t>(text[i] - text[i - 1]);
    }
    if (n >= 1)
        text[0] = static_cast<uint8_t>(text[0] - record[0]);
    return text;
}

uint8_t* title_encode(uint8_t* text)
{
    uint8_t* record = text - 2;
    uint16_t n = record_length(record);
    uint8_t sum = record[0];
    for (uint16_t i = 0; i < n; ++i) {
        sum = static_cast<uint8_t>(sum + text[i]);
        text[i] = sum;
    }
    return record;
}
