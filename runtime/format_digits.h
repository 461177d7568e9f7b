// The digit text of the number being formatted, taken from the big number
// by division and rounded to nearest, ties to even.
#ifndef VIDPROBE_RUNTIME_FORMAT_DIGITS_H
#define VIDPROBE_RUNTIME_FORMAT_DIGITS_H

#include <stdint.h>

namespace format_internal {

// Divides the big number down to zero by base (8, 10 or 16) and keeps the
// digits, at least min_count of them (zeros in front); gives how many.
// Letter digits are upper case when upper is set.
int digits_take(uint16_t base, int min_count, bool upper);

// Puts a '0' in front of the digits (the octal '#' prefix).
void digits_prefix_zero();

// The digits, most significant first, and how many there are.
const char* digits_text();
int digits_count();

// Keeps the first keep digits and rounds them on the digit after them
// and, beyond that, on the rest of the digits and on dropped (whether a
// non-zero fraction was dropped before the digits were taken).  Gives
// whether the rounding carried into a new first digit, which then adds
// one to the digit count (999.7 kept to three digits is 1000).
bool digits_round(int keep, bool dropped);

// Digit index of the rounded digits ('0' outside them).
char digits_at(int index);

} // namespace format_internal

#endif
