// The floating-point conversions, exact and without the coprocessor.  A
// double is m * 2^e with integer m; times 10^s that is m * 5^s * 2^(e+s),
// which the big number makes exactly, dropping only a fraction below its
// last digit.  s is chosen so that the digits run one past the last one
// written, and that digit, the dropped fraction and the digits after it
// round the ones written to nearest, ties to even.
#include "runtime/format_bignum.h"
#include "runtime/format_digits.h"
#include "runtime/format_field.h"

namespace format_internal {

namespace {

// A double argument's eight bytes as four words, lowest first.
struct DoubleBits {
    uint16_t word[4];
};

// %f of a double near 2^1024 at the highest precision.
constexpr int BODY_ROOM = 309 + 1 + FORMAT_PRECISION_MAX + 8;

// The text of the number, without sign and padding.  Static like the
// digits: one value at a time, and too big for the DOS stack.
char body[BODY_ROOM];
int body_length;

void body_put(char c) { body[body_length++] = c; }

// The decimal exponent of a value of at least 2^binary, or one or two
// less: 77/256 is just below log10(2), and the 1 makes up for the floor
// of a negative product rounding the other way.
int decimal_exponent_at_most(int binary) { return (binary * 77 >> 8) - 1; }

// Multiplies the big number by 10^power and by 2^binary (either power may
// be negative).  The multiplications come first, so that the divisions
// drop only the fraction of the exact product.
void scale_by(int power, int binary)
{
    int p2 = binary + power;
    if (p2 > power)
        big_scale(2, p2);
    big_scale(5, power);
    if (p2 <= power)
        big_scale(2, p2);
}

// The rounded digits for the decimal positions top down to bottom (0 is
// the ones), the first digit standing at position lead; a point after
// position point_at when a digit follows it or '#' asks for one.
void put_positions(int lead, int top, int bottom, int point_at)
{
    for (int p = top; p >= bottom; --p) {
        body_put(digits_at(lead - p));
        if (p == point_at && (p > bottom || has_flag(FLAG_ALT)))
            body_put('.');
    }
}

void put_exponent(char e, int exponent)
{
    body_put(e);
    body_put(exponent < 0 ? '-' : '+');
    uint16_t magnitude = static_cast<uint16_t>(exponent < 0 ? -exponent : exponent);
    big_set(&magnitude, 1);
    int count = digits_take(10, 2, false);
    const char* digits = digits_text();
    for (int i = 0; i < count; ++i)
        body_put(digits[i]);
}

// Writes a %f %F %e %E %g %G conversion of the double with these IEEE
// bits, lowest word first; with FIXED_ONLY, only %f and %F, whose writer
// is then much shorter.
template <bool FIXED_ONLY>
void put_double(const uint16_t bits[4])
{
    uint16_t high = bits[3];
    int field = high >> 4 & 0x7FF;
    bool upper = conversion.letter < 'a';
    char letter = FIXED_ONLY ? 'f' : static_cast<char>(conversion.letter | 0x20);
    char sign = field_sign((high & 0x8000) != 0);
    uint16_t mantissa[4] = {bits[0], bits[1], bits[2], static_cast<uint16_t>(high & 0xF)};
    big_set(mantissa, 4);
    if (field == 0x7FF) {
        field_put(sign, "infnanINFNAN" + (big_is_zero() ? 0 : 3) + (upper ? 6 : 0), 3, false);
        return;
    }
    int binary = -1074; // m * 2^binary
    if (field != 0) {
        mantissa[3] = static_cast<uint16_t>(mantissa[3] | 0x10);
        big_set(mantissa, 4);
        binary = field - 1075;
    }

    int precision = precision_or(6, FORMAT_PRECISION_MAX);
    // keep: the significant digits of %e and %g.  power: the power of ten
    // that brings the digit after the last one kept to the ones place.

    int keep = letter == 'e' ? precision + 1 : precision == 0 ? 1 : precision;
    int power = precision + 1;
    if (letter != 'f') {
        // A zero's digits are zeros with exponent 0.
        int lowest = big_is_zero() ? 0 : decimal_exponent_at_most(binary + (field != 0 ? 52 : 0));
        power = keep - lowest;
    }
    scale_by(power, binary);
    int count = digits_take(10, letter == 'f' ? precision + 2 : keep + 1, false);
    int lead = count - 1 - power; // the first digit's decimal position
    if (letter == 'f')
        keep = count - 1;
    if (digits_round(keep, big_dropped()))
        ++lead;

    bool scientific = letter == 'e' || (letter == 'g' && (lead < -4 || lead >= keep));
    int point_at = scientific ? lead : 0;
    int top = scientific || lead > 0 ? lead : 0;
    int bottom = letter == 'f' ? -precision : lead - keep + 1;
    if (letter == 'g' && !has_flag(FLAG_ALT)) {
        while (bottom < point_at && digits_at(lead - bottom) == '0')
            ++bottom;
    }
    body_length = 0;
    put_positions(lead, top, bottom, point_at);
    if (scientific)
        put_exponent(upper ? 'E' : 'e', lead);
    field_put(sign, body, body_length, has_flag(FLAG_ZERO));
}

// On i386, as the DOS program is built, arguments lie on the stack and
// the words are read from there (a double in a variable would have the
// compiler realign the stack); on the host doubles come in registers of
// their own.
DoubleBits double_argument(va_list* args)
{
#if defined(__i386__)
    return va_arg(*args, DoubleBits);
#else
    DoubleBits bits;
    double value = va_arg(*args, double);
    __builtin_memcpy(&bits, &value, sizeof bits);
    return bits;
#endif
}

} // namespace

void write_double(va_list* args) { put_double<false>(double_argument(args).word); }

void write_fixed(va_list* args) { put_double<true>(double_argument(args).word); }

} // namespace format_internal
