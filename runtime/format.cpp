// printf-style formatting for freestanding code: the format string, the
// arguments and the field around each conversion.  Integers and doubles
// alike become one big number whose digits come out by division
// (format_bignum, format_digits); the doubles' decimal layout is in
// format_double.
#include "runtime/format.h"
#include "runtime/text.h"

#include "runtime/format_bignum.h"
#include "runtime/format_digits.h"
#include "runtime/format_field.h"

// The conversion being written.  The formatter writes one conversion at a
// time, and every part of it reads the same flags, so they stand here
// rather than travel through every call.
FormatConversion conversion;

namespace {

// A double argument's eight bytes as four words, lowest first.
struct DoubleBits {
    uint16_t word[4];
};

#if !defined(__i386__)
DoubleBits double_bits(double value)
{
    DoubleBits bits;
    __builtin_memcpy(&bits, &value, sizeof bits);
    return bits;
}
#endif

// Where the text goes, for the whole of one format_to.
FormatSink out_sink;

// Integers keep at most this many digits for a precision (a 64-bit octal
// value has 22).
constexpr int INTEGER_PRECISION_MAX = 20;

void put(char c) { out_sink(static_cast<uint8_t>(c)); }

void put_repeated(char c, int n)
{
    for (int i = 0; i < n; ++i)
        put(c);
}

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

} // namespace

char field_sign(bool negative)
{
    if (negative)
        return '-';
    if (has_flag(FLAG_PLUS))
        return '+';
    if (has_flag(FLAG_SPACE))
        return ' ';
    return 0;
}

int precision_or(int otherwise, int cap)
{
    int p = conversion.precision;
    return p < 0 ? otherwise : p > cap ? cap : p;
}

void field_put(char sign, const char* body, int length, bool zero_pad)
{
    int pad = conversion.width - length - (sign ? 1 : 0);
    if (pad < 0)
        pad = 0;
    bool left = has_flag(FLAG_LEFT);
    put_repeated(' ', left || zero_pad ? 0 : pad);
    if (sign)
        put(sign);
    put_repeated('0', !left && zero_pad ? pad : 0);
    for (int i = 0; i < length; ++i)
        put(body[i]);
    put_repeated(' ', left ? pad : 0);
}

void format_to(FormatSink sink, const char* format, va_list args)
{
    out_sink = sink;
    const char* p = format;
    while (*p != '\0') {
        if (*p != '%') {
            put(*p++);
            continue;
        }
        const char* start = p++;
        FormatConversion& cv = conversion;
        cv = FormatConversion{0, 0, -1, 0};
        for (;; ++p) {
            uint8_t flag = flag_of(*p);
            if (flag == 0)
                break;
            cv.flags = static_cast<uint8_t>(cv.flags | flag);
        }
        // The width, then after a point the precision: digits or '*'.
        for (int* count = &cv.width;; count = &cv.precision) {
            if (*p == '*') {
                *count = va_arg(args, int);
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
        // Where long is as wide as int, the two read alike.
        bool is_long = sizeof(long) == sizeof(int);
        while (*p == 'h' || *p == 'l' || *p == 'L') {
            if (*p == 'l')
                is_long = true;
            ++p;
        }
        cv.letter = *p;
        switch (cv.letter) {
        case 's': {
            const char* s = va_arg(args, const char*);
            if (s == nullptr)
                s = "(null)";
            field_put(0, s, cv.precision < 0 ? text_length(s) : text_length(s, cv.precision), false);
            break;
        }
        case 'c': {
            char c = static_cast<char>(va_arg(args, int));
            field_put(0, &c, 1, false);
            break;
        }
        case 'd':
        case 'i': {
            long v = is_long ? va_arg(args, long) : va_arg(args, int);
            unsigned long magnitude = v < 0 ? 0ul - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
            put_integer(magnitude, v < 0);
            break;
        }
        case 'u':
        case 'x':
        case 'X':
        case 'o': {
            unsigned long v = is_long ? va_arg(args, unsigned long) : va_arg(args, unsigned);
            put_integer(v, false);
            break;
        }
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G': {
            // On i386, as the DOS program is built, arguments lie on the
            // stack and the words are read from there (a double in a
            // variable would have the compiler realign the stack); on the
            // host doubles come in registers of their own.
#if defined(__i386__)
            DoubleBits bits = va_arg(args, DoubleBits);
#else
            DoubleBits bits = double_bits(va_arg(args, double));
#endif
            put_double(bits.word);
            break;
        }
        case '%':
            put('%');
            break;
        default:
            // Not a conversion of ours: written as it stands.
            for (const char* q = start; q < p; ++q)
                put(*q);
            if (*p == '\0')
                return;
            put(*p);
            break;
        }
        ++p;
    }
}
