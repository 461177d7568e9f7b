// The integer conversions %d %i %u %x %X %o, and %c, which takes an int too.
#include "runtime/format_bignum.h"
#include "runtime/format_digits.h"
#include "runtime/format_field.h"

namespace format_internal {

namespace {

// Integers keep at most this many digits for a precision (a 64-bit octal
// value has 22).
constexpr int INTEGER_PRECISION_MAX = 20;

void put_integer(unsigned long value, bool negative)
{
    uint16_t words[sizeof value / 2];
    for (uint16_t& w : words) {
        w = static_cast<uint16_t>(value);
        value >>= 16;
    }
    big_set(words, sizeof value / 2);
    char letter = conversion.letter;
    uint16_t base = letter == 'o' ? 8 : (letter | 0x20) == 'x' ? 16 : 10;
    int count = digits_take(base, precision_or(1, INTEGER_PRECISION_MAX), letter == 'X');
    if (has_flag(FLAG_ALT) && base == 8 && (count == 0 || digits_text()[0] != '0'))
        digits_prefix_zero();
    bool signed_letter = letter == 'd' || letter == 'i';
    field_put(signed_letter ? field_sign(negative) : 0, digits_text(), digits_count(),
              has_flag(FLAG_ZERO) && conversion.precision < 0);
}

} // namespace

void write_integer(va_list* args)
{
    // Where long is as wide as int, the two read alike.
    bool is_long = sizeof(long) == sizeof(int) || conversion.is_long;
    switch (conversion.letter) {
    case 'c': {
        char c = static_cast<char>(va_arg(*args, int));
        field_put(0, &c, 1, false);
        break;
    }
    case 'd':
    case 'i': {
        long v = is_long ? va_arg(*args, long) : va_arg(*args, int);
        unsigned long magnitude = v < 0 ? 0ul - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
        put_integer(magnitude, v < 0);
        break;
    }
    default: {
        unsigned long v = is_long ? va_arg(*args, unsigned long) : va_arg(*args, unsigned);
        put_integer(v, false);
        break;
    }
    }
}

} // namespace format_internal
