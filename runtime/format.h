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
#ifndef VIDPROBE_RUNTIME_FORMAT_H
#define VIDPROBE_RUNTIME_FORMAT_H

#include <stdarg.h>
#include <stdint.h>

constexpr int FORMAT_PRECISION_MAX = 100;

// Receives the formatted text byte by byte.
typedef void (*FormatSink)(uint8_t byte);

void format_to(FormatSink sink, const char* format, va_list args);

#endif
