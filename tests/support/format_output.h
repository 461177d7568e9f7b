// The formatter's output, and the host C library's for the same format and
// arguments, as strings.
#ifndef VIDPROBE_TESTS_FORMAT_OUTPUT_H
#define VIDPROBE_TESTS_FORMAT_OUTPUT_H

#include "runtime/format.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace format_output {

inline std::string formatted;

inline void collect(uint8_t byte) { formatted.push_back(char(byte)); }

inline std::string ours(const char* format, ...)
{
    formatted.clear();
    va_list args;
    va_start(args, format);
    format_to(collect, format, args);
    va_end(args);
    return formatted;
}

// The same with only the conversions given.
inline std::string ours_using(const FormatConversions& conversions, const char* format, ...)
{
    formatted.clear();
    va_list args;
    va_start(args, format);
    format_to(conversions, collect, format, args);
    va_end(args);
    return formatted;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
inline std::string libc(const char* format, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}
#pragma GCC diagnostic pop

} // namespace format_output

#endif
