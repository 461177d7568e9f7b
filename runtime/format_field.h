// What the formatter's parts share: the conversion being written, where
// its text goes, and the writer of its field.
#ifndef VIDPROBE_RUNTIME_FORMAT_FIELD_H
#define VIDPROBE_RUNTIME_FORMAT_FIELD_H

#include "runtime/format.h"

namespace format_internal {

// One conversion of the format: its flags, width, precision, length and
// letter.  The flags, one bit each, in the order of their letters "-+ #0".
constexpr uint8_t FLAG_LEFT = 1;  // '-'
constexpr uint8_t FLAG_PLUS = 2;  // '+'
constexpr uint8_t FLAG_SPACE = 4; // ' '
constexpr uint8_t FLAG_ALT = 8;   // '#'
constexpr uint8_t FLAG_ZERO = 16; // '0'

struct FormatConversion {
    uint8_t flags;
    bool is_long; // an 'l': the integer argument is a long
    int width;
    int precision; // -1: none given
    char letter;
};

// The conversion being written.  The formatter writes one conversion at a
// time, and every part of it reads the same flags, so they stand here
// rather than travel through every call.
extern FormatConversion conversion;

// Where the text goes, for the whole of one format_to.
extern FormatSink out_sink;

inline void put(char c) { out_sink(static_cast<uint8_t>(c)); }

inline bool has_flag(uint8_t flag) { return (conversion.flags & flag) != 0; }

// The precision given, at most cap, or otherwise when none was given.
int precision_or(int otherwise, int cap);

// The sign character for a value of that sign, from the flags; 0 for none.
char field_sign(bool negative);

// Writes sign and body inside the field width: padded with spaces on the
// left (with zeros after the sign when zero_pad is set) or, for '-', with
// spaces on the right.
void field_put(char sign, const char* body, int length, bool zero_pad);

} // namespace format_internal

#endif
