// What the formatter's parts share: the conversion being written and the
// writer of its field.
#ifndef VIDPROBE_RUNTIME_FORMAT_FIELD_H
#define VIDPROBE_RUNTIME_FORMAT_FIELD_H

#include <stdint.h>

// One conversion of the format: its flags, width, precision and letter.
struct FormatConversion {
    bool left;     // '-'
    bool plus;     // '+'
    bool space;    // ' '
    bool alt;      // '#'
    bool zero;     // '0'
    int width;
    int precision; // -1: none given
    char letter;
};

extern FormatConversion conversion;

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
