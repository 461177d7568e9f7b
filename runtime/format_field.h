// What the formatter's parts share: the conversion being written and the
// writer of its field.
#ifndef VIDPROBE_RUNTIME_FORMAT_FIELD_H
#define VIDPROBE_RUNTIME_FORMAT_FIELD_H

#include <stdint.h>

// One conversion of the format: its flags, width, precision and letter.
// The flags, one bit each, in the order of their letters "-+ #0".
constexpr uint8_t FLAG_LEFT = 1;  // '-'
constexpr uint8_t FLAG_PLUS = 2;  // '+'
constexpr uint8_t FLAG_SPACE = 4; // ' '
constexpr uint8_t FLAG_ALT = 8;   // '#'
constexpr uint8_t FLAG_ZERO = 16; // '0'

struct FormatConversion {
    uint8_t flags;
    int width;
    int precision; // -1: none given
    char letter;
};

extern FormatConversion conversion;

inline bool has_flag(uint8_t flag) { return (conversion.flags & flag) != 0; }

// The precision given, at most cap, or otherwise when none was given.
int precision_or(int otherwise, int cap);

// The sign character for a value of that sign, from the flags; 0 for none.
char field_sign(bool negative);

// Writes sign and body inside the field width: padded with spaces on the
// left (with zeros after the sign when zero_pad is set) or, for '-', with
// spaces on the right.
void field_put(char sign, const char* body, int length, bool zero_pad);

// Writes a %f %F %e %E %g %G conversion of the double with these IEEE
// bits, lowest word first.
void put_double(const uint16_t bits[4]);

#endif
