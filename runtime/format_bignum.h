// The formatter's big number: one non-negative integer of 16-bit limbs.
// Every number the formatter writes passes through it: an integer argument
// as it is, a double as its mantissa scaled by powers of 2 and 5 (so by a
// power of ten), and its digits come out of it by division.
#ifndef VIDPROBE_RUNTIME_FORMAT_BIGNUM_H
#define VIDPROBE_RUNTIME_FORMAT_BIGNUM_H

#include <stdint.h>

namespace format_internal {

// Sets the number from little-endian 16-bit words.
void big_set(const uint16_t* words, int count);

bool big_is_zero();

// Multiplies by factor (1..FFFFh).
void big_multiply(uint16_t factor);

// Divides by divisor (2..FFFFh), keeping the quotient; gives the remainder.
uint16_t big_divide(uint16_t divisor);

// Multiplies by base^power, or for a negative power divides by
// base^-power, dropping the fraction.  Base is 2 or 5.
void big_scale(uint16_t base, int power);

// Whether big_scale has dropped a non-zero fraction since big_set.
bool big_dropped();

} // namespace format_internal

#endif
