// The formatter behind the console's formatted output: printf conversions
// without a C library and without the maths coprocessor.
//
// Conversions: %s %c %d %i %u %x %X %o %% and the floating-point ones
// %f %F %e %E %g %G, with the flags - + space # 0, a width and a precision
// (digits or *), and the length letters h, l and L (a double either way).
// Floating-point values are converted exactly from their IEEE bits with
// integer arithmetic and rounded to nearest, ties to even, as the common C
// libraries print them.  A precision above FORMAT_PRECISION_MAX counts as
// FORMAT_PRECISION_MAX (for the integer conversions, above 20 as 20).
// '#' gives %o a leading 0 and keeps the point (and %g's zeros) of the
// floating-point conversions; it gives %x and %X no 0x.  An unknown
// conversion is written as it stands.
//
// The conversions come in groups, each with a writer of its own: the text
// (%s), the integers (%c %d %i %u %x %X %o), the fixed-point doubles (%f
// %F) and the other doubles (%e %E %g %G).  A FormatConversions names the
// writers a formatting call may need, and a program links the writers it
// names and no others; a conversion whose group has none is written as it
// stands, as an unknown one is.  format_conversions_for gives the writers
// for a list of argument types, so that a call site names exactly the ones
// its arguments can be for (console_print does that); FORMAT_FIXED_ONLY
// names the short writer of %f and %F alone, for a format known to use no
// other conversion.
#ifndef VIDPROBE_RUNTIME_FORMAT_H
#define VIDPROBE_RUNTIME_FORMAT_H

#include <stdarg.h>
#include <stdint.h>

constexpr int FORMAT_PRECISION_MAX = 100;

// Receives the formatted text byte by byte.
typedef void (*FormatSink)(uint8_t byte);

namespace format_internal {

// Writes the conversion being formatted, taking its argument from args.
typedef void (*GroupWriter)(va_list* args);

void write_text(va_list* args);
void write_integer(va_list* args);
void write_double(va_list* args); // every double conversion
void write_fixed(va_list* args);  // %f and %F only

} // namespace format_internal

// The writers of the groups a call may meet, in this order: the text (%s),
// the integers (%c %d %i %u %x %X %o), the fixed-point doubles (%f %F) and
// the others (%e %E %g %G); null for a group left out.
struct FormatConversions {
    format_internal::GroupWriter writers[4];
};

inline constexpr FormatConversions FORMAT_FIXED_ONLY = {nullptr, nullptr, format_internal::write_fixed, nullptr};

// Every conversion.
void format_to(FormatSink sink, const char* format, va_list args);
// The conversions of the groups named.
void format_to(const FormatConversions& conversions, FormatSink sink, const char* format, va_list args);

namespace format_internal {

constexpr uint8_t TEXT_GROUP = 1;
constexpr uint8_t INTEGER_GROUP = 2;
constexpr uint8_t FLOATING_GROUP = 4;

// The group an argument of each type can be for, after the promotions of
// a variadic call (char and short become int, float double).  A type with
// no overload here (long long, a pointer to anything but text) does not
// compile.
constexpr uint8_t group_of(const char*) { return TEXT_GROUP; }
constexpr uint8_t group_of(int) { return INTEGER_GROUP; }
constexpr uint8_t group_of(unsigned) { return INTEGER_GROUP; }
constexpr uint8_t group_of(long) { return INTEGER_GROUP; }
constexpr uint8_t group_of(unsigned long) { return INTEGER_GROUP; }
constexpr uint8_t group_of(double) { return FLOATING_GROUP; }

template <uint8_t GROUPS>
inline constexpr FormatConversions CONVERSIONS_OF = {
    GROUPS & TEXT_GROUP ? write_text : nullptr,
    GROUPS & INTEGER_GROUP ? write_integer : nullptr,
    GROUPS & FLOATING_GROUP ? write_double : nullptr,
    GROUPS & FLOATING_GROUP ? write_double : nullptr,
};

} // namespace format_internal

// Whether the format's only conversions are plain %s, with no flag, width,
// precision or length: the formats of the console's short writer
// (console_print_text).
constexpr bool format_holds_only_text(const char* format)
{
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p == '%' && *++p != 's')
            return false;
    }
    return true;
}

// The number of its conversions, for a format that holds only text.
constexpr unsigned format_text_count(const char* format)
{
    unsigned n = 0;
    for (const char* p = format; *p != '\0'; ++p)
        n += *p == '%';
    return n;
}

// The groups that arguments of these types can be for.
template <typename... Args>
inline constexpr const FormatConversions& format_conversions_for =
    format_internal::CONVERSIONS_OF<(format_internal::group_of(Args{}) | ... | 0)>;

#endif
