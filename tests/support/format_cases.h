// Random conversions for checking the formatter: one conversion with
// random flags, width and precision, and a value from one family (random
// bit patterns, subnormals, exact ties, ...).  The same seed gives the same
// cases everywhere: the header is freestanding, so the formatter's i386
// check program generates them too, with 32-bit arithmetic only (no 64-bit
// division, which would need the compiler's helper library).
#ifndef VIDPROBE_TESTS_FORMAT_CASES_H
#define VIDPROBE_TESTS_FORMAT_CASES_H

#include <stdint.h>

namespace format_cases {

enum Family {
    RANDOM_BITS, // any 64-bit pattern: every exponent, infinities and NaNs
    SUBNORMALS,  // exponent field 0, mantissas of every length, zeros
    NEAR_ONE,    // exponents within 2^±80, where %g picks both notations
    TIES,        // exactly halfway at the precision asked for
    NEAR_TIES,   // one unit in the last place either side of a tie
    CARRIES,     // rounding carries into a new digit: 99.5, just below 10^n
    INTEGERS,    // %d %i %u %x %X %o, with and without l
    FAMILY_COUNT
};

constexpr int DOUBLE_PRECISION_MAX = 100; // FORMAT_PRECISION_MAX
constexpr int INTEGER_PRECISION_MAX = 20; // what the formatter keeps for integers

struct Case {
    char format[40];
    bool star_width;     // the width is a '*' argument: width_arg
    bool star_precision; // the precision is a '*' argument: precision_arg
    int width_arg;
    int precision_arg;
    char letter;
    bool is_long;
    uint64_t bits; // the double's bits, or the integer
};

// xorshift64*: small, and the same on every host.
struct Random {
    uint64_t state;

    uint64_t next()
    {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 2685821657736338717ull;
    }
    uint32_t below(uint32_t n) { return static_cast<uint32_t>(next() >> 32) % n; }
    int between(int low, int high) { return low + static_cast<int>(below(static_cast<uint32_t>(high - low + 1))); }
};

inline uint64_t power_of(uint64_t base, int n)
{
    uint64_t p = 1;
    for (int i = 0; i < n; ++i)
        p *= base;
    return p;
}

inline int bit_length(uint64_t v)
{
    int n = 0;
    for (; v != 0; v >>= 1)
        ++n;
    return n;
}

inline int decimal_digits(uint64_t v)
{
    int n = 1;
    uint64_t p = 10;
    while (n < 20 && v >= p) {
        ++n;
        if (n < 20)
            p *= 10;
    }
    return n;
}

// The bits of q * 2^u for an odd q below 2^53 (exact), positive.
inline uint64_t double_bits(uint64_t q, int u)
{
    int shift = 53 - bit_length(q);
    uint64_t mantissa = q << shift;
    uint64_t field = static_cast<uint64_t>(u - shift + 1075);
    return field << 52 | (mantissa & ((1ull << 52) - 1));
}

// An odd multiple of 5 below 2^(bits + 3), at least 15.
inline uint64_t odd_fives(Random& r, int bits)
{
    uint64_t odd = (r.next() & ((1ull << bits) - 1)) | 1;
    if (odd == 1)
        odd = 3;
    return 5 * odd;
}

class Builder {
public:
    explicit Builder(Case& c) : c_(c) { c_.format[0] = '%'; }
    void add(char ch) { c_.format[length_++] = ch; }
    void add_number(int n)
    {
        if (n >= 100)
            add(static_cast<char>('0' + n / 100));
        if (n >= 10)
            add(static_cast<char>('0' + n / 10 % 10));
        add(static_cast<char>('0' + n % 10));
    }
    void finish() { c_.format[length_] = '\0'; }

private:
    Case& c_;
    int length_ = 1;
};

// Flags (up to four, repeats allowed) and a width, none, digits or '*'.
inline void add_flags_and_width(Random& r, Builder& b, Case& c, bool hex)
{
    const char* flags = hex ? "-+ 0" : "-+ #0";
    int flag_count = static_cast<int>(r.below(5));
    for (int i = 0; i < flag_count; ++i)
        b.add(flags[r.below(hex ? 4 : 5)]);
    switch (r.below(3)) {
    case 0:
        break;
    case 1:
        b.add_number(r.between(1, 40));
        break;
    default:
        c.star_width = true;
        c.width_arg = r.between(-40, 40);
        b.add('*');
        break;
    }
}

// A precision: none, '.', digits or '*' (negative ones mean none).
inline void add_precision(Random& r, Builder& b, Case& c, int cap)
{
    switch (r.below(8)) {
    case 0:
    case 1:
        break;
    case 2:
        b.add('.');
        break;
    case 3:
        c.star_precision = true;
        c.precision_arg = r.between(-3, cap);
        b.add('.');
        b.add('*');
        break;
    default:
        b.add('.');
        b.add_number(r.between(0, cap));
        break;
    }
}

inline void add_exact_precision(Random& r, Builder& b, Case& c, int precision)
{
    b.add('.');
    if (r.below(4) == 0) {
        c.star_precision = true;
        c.precision_arg = precision;
        b.add('*');
    } else {
        b.add_number(precision);
    }
}

// A tie q * 2^u (q an odd multiple of 5), its letter and the precision at
// which it is halfway: %f keeps one fraction digit less than it has, %e
// and %g one significant digit less.
inline void make_tie(Random& r, Case& c, int& precision)
{
    uint64_t q;
    int u;
    int significant;
    if (r.below(2) == 0) {
        // Below 1 in the last place: q / 2^k = q * 5^k / 10^k.
        int k = r.between(1, 24);
        uint64_t five_k = power_of(5, k);
        int room = 64 - 3 - bit_length(five_k) - 1;
        q = odd_fives(r, room < 50 ? room : 50);
        u = -k;
        significant = decimal_digits(q * five_k);
    } else {
        // Whole numbers: w * 10^k = (w * 5^k) * 2^k.
        int k = r.between(0, 22);
        uint64_t five_k = power_of(5, k);
        int room = 53 - 3 - bit_length(five_k);
        if (room < 1) {
            k = 0;
            five_k = 1;
            room = 50;
        }
        uint64_t w = odd_fives(r, room);
        q = w * five_k;
        u = k;
        significant = decimal_digits(w);
    }
    c.bits = double_bits(q, u);
    const char* letters = u < 0 ? "fFeEgG" : "eEgG";
    c.letter = letters[r.below(u < 0 ? 6 : 4)];
    char lower = static_cast<char>(c.letter | 0x20);
    precision = lower == 'f' ? -u - 1 : lower == 'e' ? significant - 2 : significant - 1;
}

// Rounding that carries: just below 10^n (a run of nines of any length),
// or 99...95 * 10^k and 99...9.5, which tie and round up.
inline void make_carry(Random& r, Case& c, int& precision)
{
    if (r.below(2) == 0) {
        int n = r.between(0, 22);
        uint64_t ten_n = power_of(10, n);
        int zeros = 0;
        while ((ten_n & 1) == 0) {
            ten_n >>= 1;
            ++zeros;
        }
        uint64_t below = 1ull << r.below(40);
        c.bits = double_bits(ten_n, zeros) - (r.next() & (below - 1)) - 1;
        c.letter = "fFeEgG"[r.below(6)];
        precision = r.between(0, 20);
        return;
    }
    int digits = r.between(2, 15);
    uint64_t q = power_of(10, digits) - 5; // 99...95
    if (r.below(3) == 0) {
        c.bits = double_bits(2 * power_of(10, digits - 1) - 1, -1); // 99...9.5
        c.letter = "fF"[r.below(2)];
        precision = 0;
        return;
    }
    int k = 0;
    while (k < 5 && bit_length(q * power_of(5, k + 1)) <= 53 && r.below(2) == 0)
        ++k;
    c.bits = double_bits(q * power_of(5, k), k);
    c.letter = "eEgG"[r.below(4)];
    precision = (c.letter | 0x20) == 'e' ? digits - 2 : digits - 1;
}

inline void make_double(Random& r, Family family, Case& c, Builder& b)
{
    int precision = -1; // from the format's own random precision
    switch (family) {
    case SUBNORMALS:
        c.bits = r.next() >> (12 + r.below(52));
        break;
    case NEAR_ONE:
        c.bits = (r.next() & ((1ull << 52) - 1)) | static_cast<uint64_t>(r.between(1023 - 80, 1023 + 80)) << 52;
        break;
    case TIES:
    case NEAR_TIES:
        make_tie(r, c, precision);
        if (family == NEAR_TIES)
            c.bits = r.below(2) == 0 ? c.bits + 1 : c.bits - 1;
        break;
    case CARRIES:
        make_carry(r, c, precision);
        break;
    default:
        c.bits = r.next();
        break;
    }
    if (family != RANDOM_BITS && r.below(2) == 0)
        c.bits |= 1ull << 63;
    if (precision < 0) {
        c.letter = "fFeEgG"[r.below(6)];
        add_precision(r, b, c, DOUBLE_PRECISION_MAX);
    } else {
        add_exact_precision(r, b, c, precision);
    }
}

inline void make_integer(Random& r, Case& c, Builder& b)
{
    add_precision(r, b, c, INTEGER_PRECISION_MAX);
    c.is_long = r.below(2) == 0;
    if (c.is_long)
        b.add('l');
    c.bits = r.next() >> r.below(64);
    if (r.below(2) == 0)
        c.bits = ~c.bits; // negative as signed
}

inline Case make_case(Random& r, Family family)
{
    Case c = {};
    Builder b(c);
    if (family == INTEGERS) {
        // The formatter adds no 0x for '#': hex goes without it.
        c.letter = "diuxXo"[r.below(6)];
        add_flags_and_width(r, b, c, (c.letter | 0x20) == 'x');
        make_integer(r, c, b);
    } else {
        add_flags_and_width(r, b, c, false);
        make_double(r, family, c, b);
    }
    b.add(c.letter);
    b.finish();
    return c;
}

inline bool is_double(char letter) { return letter == 'f' || letter == 'F' || letter == 'e' || letter == 'E' || letter == 'g' || letter == 'G'; }

inline double as_double(uint64_t bits)
{
    double v;
    __builtin_memcpy(&v, &bits, sizeof v);
    return v;
}

// Calls print (a printf-like function) with the format and the case's
// arguments, the value last; gives what print gives.
template <typename Print, typename Value>
auto call_with(Print print, const char* format, const Case& c, Value v)
{
    if (c.star_width && c.star_precision)
        return print(format, c.width_arg, c.precision_arg, v);
    if (c.star_width)
        return print(format, c.width_arg, v);
    if (c.star_precision)
        return print(format, c.precision_arg, v);
    return print(format, v);
}

// The same with the case's own format and value: the integer as long or
// int, as the format reads it.
template <typename Print>
auto call(Print print, const Case& c)
{
    if (is_double(c.letter))
        return call_with(print, c.format, c, as_double(c.bits));
    if (c.is_long)
        return call_with(print, c.format, c, static_cast<long>(c.bits));
    return call_with(print, c.format, c, static_cast<int>(c.bits));
}

} // namespace format_cases

#endif
