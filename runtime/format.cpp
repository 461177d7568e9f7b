// printf-style formatting for freestanding code.  The floating-point
// conversions never touch a floating-point register: the double's eight
// bytes are taken apart and turned into decimal digits with 16-bit limbs,
// so the DOS build runs on a 386 without a coprocessor and needs no
// helper library.
#include "runtime/format.h"

namespace {

// ---- one conversion -----------------------------------------------------------

struct Conversion {
    bool left;    // '-'
    bool plus;    // '+'
    bool space;   // ' '
    bool alt;     // '#'
    bool zero;    // '0'
    int width;
    int precision; // -1: none given
    char conv;
};

FormatSink out_sink;

void put(char c) { out_sink(static_cast<uint8_t>(c)); }

void put_repeated(char c, int n)
{
    for (int i = 0; i < n; ++i)
        put(c);
}

int text_length(const char* s, int limit)
{
    int n = 0;
    while ((limit < 0 || n < limit) && s[n] != '\0')
        ++n;
    return n;
}

// Writes sign, zero padding and body inside the field width.
void put_field(const Conversion& cv, char sign, const char* body, int body_len, bool zero_pad)
{
    int len = body_len + (sign ? 1 : 0);
    int pad = cv.width > len ? cv.width - len : 0;
    if (!cv.left && !zero_pad)
        put_repeated(' ', pad);
    if (sign)
        put(sign);
    if (!cv.left && zero_pad)
        put_repeated('0', pad);
    for (int i = 0; i < body_len; ++i)
        put(body[i]);
    if (cv.left)
        put_repeated(' ', pad);
}

char sign_for(const Conversion& cv, bool negative)
{
    if (negative)
        return '-';
    if (cv.plus)
        return '+';
    if (cv.space)
        return ' ';
    return 0;
}

// ---- integers -------------------------------------------------------------

void put_integer(const Conversion& cv, unsigned long value, bool negative)
{
    char digits[24];
    int n = 0;
    unsigned base = cv.conv == 'o' ? 8 : (cv.conv == 'x' || cv.conv == 'X') ? 16 : 10;
    const char* set = cv.conv == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    while (value != 0) {
        digits[n++] = set[value % base];
        value /= base;
    }
    int min_digits = cv.precision < 0 ? 1 : cv.precision;
    if (min_digits > 20)
        min_digits = 20;
    while (n < min_digits)
        digits[n++] = '0';
    if (cv.alt && base == 8 && (n == 0 || digits[n - 1] != '0'))
        digits[n++] = '0';
    char body[24];
    for (int i = 0; i < n; ++i)
        body[i] = digits[n - 1 - i];
    bool signed_conv = cv.conv == 'd' || cv.conv == 'i';
    put_field(cv, signed_conv ? sign_for(cv, negative) : 0, body, n, cv.zero && cv.precision < 0);
}

// ---- exact decimal digits of a double ------------------------------------

constexpr int LIMBS = 70;           // 1120 bits: 2^1024 and a 1078-bit fraction
constexpr int INT_DIGITS_MAX = 310; // DBL_MAX has 309 integer digits

// A non-negative big number, little-endian 16-bit limbs.
struct BigNum {
    uint16_t limb[LIMBS];
};

// The digits of |value|: the integer part's digits first (none when it is
// 0), then the fraction's, one at a time; after the last one, zeros.
struct DigitStream {
    char int_digits[INT_DIGITS_MAX];
    int int_len;
    int int_pos;
    BigNum frac; // fraction numerator over 2^shift
    int shift;
};

DigitStream stream;

void big_clear(BigNum& b)
{
    for (int i = 0; i < LIMBS; ++i)
        b.limb[i] = 0;
}

bool big_is_zero(const BigNum& b)
{
    for (int i = 0; i < LIMBS; ++i) {
        if (b.limb[i] != 0)
            return false;
    }
    return true;
}

void big_set_bit(BigNum& b, int bit) { b.limb[bit / 16] = static_cast<uint16_t>(b.limb[bit / 16] | (1u << (bit % 16))); }

bool big_bit(const BigNum& b, int bit) { return ((b.limb[bit / 16] >> (bit % 16)) & 1) != 0; }

// b = b * 10; gives nothing back (the caller leaves room).
void big_times_10(BigNum& b)
{
    uint32_t carry = 0;
    for (int i = 0; i < LIMBS; ++i) {
        uint32_t v = uint32_t(b.limb[i]) * 10 + carry;
        b.limb[i] = static_cast<uint16_t>(v & 0xFFFF);
        carry = v >> 16;
    }
}

// b = b / 10000; returns the remainder.
uint16_t big_divide_10000(BigNum& b)
{
    uint32_t rem = 0;
    for (int i = LIMBS - 1; i >= 0; --i) {
        uint32_t v = (rem << 16) | b.limb[i];
        b.limb[i] = static_cast<uint16_t>(v / 10000);
        rem = v % 10000;
    }
    return static_cast<uint16_t>(rem);
}

// The parts of an IEEE double.
struct DoubleParts {
    bool negative;
    int exponent_field; // 0..7FFh
    uint16_t mant[4];   // the 52 fraction bits, little-endian limbs
};

DoubleParts split_double(double value)
{
    uint8_t bytes[8];
    __builtin_memcpy(bytes, &value, 8);
    DoubleParts p;
    uint16_t w3 = static_cast<uint16_t>(bytes[6] | (bytes[7] << 8));
    p.negative = (w3 & 0x8000) != 0;
    p.exponent_field = (w3 >> 4) & 0x7FF;
    p.mant[0] = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    p.mant[1] = static_cast<uint16_t>(bytes[2] | (bytes[3] << 8));
    p.mant[2] = static_cast<uint16_t>(bytes[4] | (bytes[5] << 8));
    p.mant[3] = static_cast<uint16_t>(w3 & 0x000F);
    return p;
}

bool parts_are_zero(const DoubleParts& p)
{
    return p.exponent_field == 0 && p.mant[0] == 0 && p.mant[1] == 0 && p.mant[2] == 0 && p.mant[3] == 0;
}

// Sets up the digit stream of a finite value: |value| = m * 2^e.
void stream_start(const DoubleParts& p)
{
    bool mant_bits[53];
    for (int i = 0; i < 52; ++i)
        mant_bits[i] = ((p.mant[i / 16] >> (i % 16)) & 1) != 0;
    mant_bits[52] = p.exponent_field != 0;
    int e = p.exponent_field != 0 ? p.exponent_field - 1075 : -1074;

    BigNum integer;
    big_clear(integer);
    big_clear(stream.frac);
    stream.shift = e < 0 ? -e : 0;
    for (int i = 0; i < 53; ++i) {
        if (!mant_bits[i])
            continue;
        int bit = i + e; // its weight: 2^bit
        if (bit >= 0)
            big_set_bit(integer, bit);
        else
            big_set_bit(stream.frac, bit + stream.shift);
    }

    // Integer digits, four at a time from the low end.
    char reversed[INT_DIGITS_MAX + 4];
    int n = 0;
    while (!big_is_zero(integer)) {
        uint16_t group = big_divide_10000(integer);
        for (int k = 0; k < 4; ++k) {
            reversed[n++] = static_cast<char>('0' + group % 10);
            group = static_cast<uint16_t>(group / 10);
        }
    }
    while (n > 0 && reversed[n - 1] == '0')
        --n;
    for (int i = 0; i < n; ++i)
        stream.int_digits[i] = reversed[n - 1 - i];
    stream.int_len = n;
    stream.int_pos = 0;
}

int stream_next_fraction_digit()
{
    if (stream.shift == 0)
        return 0;
    big_times_10(stream.frac);
    int digit = 0;
    for (int k = 3; k >= 0; --k) {
        if (big_bit(stream.frac, stream.shift + k))
            digit |= 1 << k;
    }
    // Keep only the bits below 2^shift.
    for (int bit = stream.shift; bit < stream.shift + 4; ++bit)
        stream.frac.limb[bit / 16] = static_cast<uint16_t>(stream.frac.limb[bit / 16] & ~(1u << (bit % 16)));
    return digit;
}

int stream_next()
{
    if (stream.int_pos < stream.int_len)
        return stream.int_digits[stream.int_pos++] - '0';
    return stream_next_fraction_digit();
}

// Whether any digit after the ones taken so far is non-zero.
bool stream_rest_nonzero()
{
    for (int i = stream.int_pos; i < stream.int_len; ++i) {
        if (stream.int_digits[i] != '0')
            return true;
    }
    return !big_is_zero(stream.frac);
}

// ---- rounding and layout ---------------------------------------------------

constexpr int DIGITS_MAX = INT_DIGITS_MAX + FORMAT_PRECISION_MAX + 2;

char digits[DIGITS_MAX]; // digit characters being rounded
char body[DIGITS_MAX + 16];

// Rounds digits[0..n) with the stream's next digit; returns true when a
// carry came out of the first digit (the digits are then all '0').
bool round_digits(int n)
{
    int next = stream_next();
    bool sticky = stream_rest_nonzero();
    bool last_odd = n > 0 && ((digits[n - 1] - '0') & 1) != 0;
    bool up = next > 5 || (next == 5 && (sticky || last_odd));
    if (!up)
        return false;
    for (int i = n - 1; i >= 0; --i) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    return true;
}

// Fixed notation: digits[0..*int_len) integer part, then precision digits.
int fixed_digits(int precision, int* int_len)
{
    int n = 0;
    if (stream.int_len == 0) {
        digits[n++] = '0';
    } else {
        while (stream.int_pos < stream.int_len)
            digits[n++] = static_cast<char>('0' + stream_next());
    }
    *int_len = n;
    for (int i = 0; i < precision; ++i)
        digits[n++] = static_cast<char>('0' + stream_next());
    if (round_digits(n)) {
        for (int i = n; i > 0; --i)
            digits[i] = digits[i - 1];
        digits[0] = '1';
        ++n;
        ++*int_len;
    }
    return n;
}

// Scientific notation: count significant digits and the decimal exponent.
void scientific_digits(bool zero, int count, int* exponent)
{
    int exp = 0;
    int first = 0;
    if (!zero) {
        if (stream.int_len > 0) {
            exp = stream.int_len - 1;
            first = stream_next();
        } else {
            exp = -1;
            while ((first = stream_next()) == 0)
                --exp;
        }
    }
    digits[0] = static_cast<char>('0' + first);
    for (int i = 1; i < count; ++i)
        digits[i] = static_cast<char>('0' + stream_next());
    if (round_digits(count)) {
        digits[0] = '1';
        ++exp;
    }
    *exponent = exp;
}

int layout_fixed(int n, int int_len, bool point)
{
    int len = 0;
    for (int i = 0; i < int_len; ++i)
        body[len++] = digits[i];
    if (point)
        body[len++] = '.';
    for (int i = int_len; i < n; ++i)
        body[len++] = digits[i];
    return len;
}

int layout_scientific(int count, int exponent, bool point, bool upper)
{
    int len = 0;
    body[len++] = digits[0];
    if (point)
        body[len++] = '.';
    for (int i = 1; i < count; ++i)
        body[len++] = digits[i];
    body[len++] = upper ? 'E' : 'e';
    body[len++] = exponent < 0 ? '-' : '+';
    int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude >= 100)
        body[len++] = static_cast<char>('0' + magnitude / 100);
    body[len++] = static_cast<char>('0' + magnitude / 10 % 10);
    body[len++] = static_cast<char>('0' + magnitude % 10);
    return len;
}

// %g without '#': no trailing zeros in the fraction, no lone point.
int strip_fraction_zeros(int len)
{
    int point = -1;
    int exp_at = len;
    for (int i = 0; i < len; ++i) {
        if (body[i] == '.')
            point = i;
        if (body[i] == 'e' || body[i] == 'E') {
            exp_at = i;
            break;
        }
    }
    if (point < 0)
        return len;
    int end = exp_at;
    while (end > point + 1 && body[end - 1] == '0')
        --end;
    if (end == point + 1)
        end = point;
    int removed = exp_at - end;
    for (int i = exp_at; i < len; ++i)
        body[i - removed] = body[i];
    return len - removed;
}

void put_double(const Conversion& cv, double value)
{
    DoubleParts parts = split_double(value);
    char conv = cv.conv;
    bool upper = conv == 'F' || conv == 'E' || conv == 'G';
    char sign = sign_for(cv, parts.negative);
    if (parts.exponent_field == 0x7FF) {
        bool nan = parts.mant[0] | parts.mant[1] | parts.mant[2] | parts.mant[3];
        const char* word = nan ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
        put_field(cv, sign, word, 3, false);
        return;
    }
    int precision = cv.precision < 0 ? 6 : cv.precision;
    if (precision > FORMAT_PRECISION_MAX)
        precision = FORMAT_PRECISION_MAX;
    bool zero = parts_are_zero(parts);
    stream_start(parts);
    int len;
    if (conv == 'f' || conv == 'F') {
        int int_len;
        int n = fixed_digits(precision, &int_len);
        len = layout_fixed(n, int_len, precision > 0 || cv.alt);
    } else if (conv == 'e' || conv == 'E') {
        int exponent;
        scientific_digits(zero, precision + 1, &exponent);
        len = layout_scientific(precision + 1, exponent, precision > 0 || cv.alt, upper);
    } else {
        int p = precision == 0 ? 1 : precision;
        int exponent;
        scientific_digits(zero, p, &exponent);
        if (exponent < p && exponent >= -4) {
            stream_start(parts);
            int int_len;
            int frac = p - 1 - exponent;
            int n = fixed_digits(frac, &int_len);
            len = layout_fixed(n, int_len, frac > 0 || cv.alt);
        } else {
            len = layout_scientific(p, exponent, p > 1 || cv.alt, upper);
        }
        if (!cv.alt)
            len = strip_fraction_zeros(len);
    }
    put_field(cv, sign, body, len, cv.zero);
}

// ---- the format string ------------------------------------------------------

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
        Conversion cv = {false, false, false, false, false, 0, -1, 0};
        for (;; ++p) {
            if (*p == '-')
                cv.left = true;
            else if (*p == '+')
                cv.plus = true;
            else if (*p == ' ')
                cv.space = true;
            else if (*p == '#')
                cv.alt = true;
            else if (*p == '0')
                cv.zero = true;
            else
                break;
        }
        if (*p == '*') {
            cv.width = va_arg(args, int);
            if (cv.width < 0) {
                cv.left = true;
                cv.width = -cv.width;
            }
            ++p;
        } else {
            p = parse_number(p, &cv.width);
        }
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                cv.precision = va_arg(args, int);
                if (cv.precision < 0)
                    cv.precision = -1;
                ++p;
            } else {
                p = parse_number(p, &cv.precision);
            }
        }
        bool is_long = false;
        while (*p == 'h' || *p == 'l' || *p == 'L') {
            if (*p == 'l')
                is_long = true;
            ++p;
        }
        cv.conv = *p;
        switch (cv.conv) {
        case 's': {
            const char* s = va_arg(args, const char*);
            if (s == nullptr)
                s = "(null)";
            put_field(cv, 0, s, text_length(s, cv.precision), false);
            break;
        }
        case 'c': {
            char c = static_cast<char>(va_arg(args, int));
            put_field(cv, 0, &c, 1, false);
            break;
        }
        case 'd':
        case 'i': {
            long v = is_long ? va_arg(args, long) : va_arg(args, int);
            unsigned long magnitude = v < 0 ? 0ul - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
            put_integer(cv, magnitude, v < 0);
            break;
        }
        case 'u':
        case 'x':
        case 'X':
        case 'o': {
            unsigned long v = is_long ? va_arg(args, unsigned long) : va_arg(args, unsigned);
            put_integer(cv, v, false);
            break;
        }
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
            put_double(cv, va_arg(args, double));
            break;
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
