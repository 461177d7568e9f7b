// Small text helpers, as a C runtime's <string.h> would give them.  Inline:
// each is a loop of a few instructions, and the DOS image keeps only the
// ones a program uses.
#ifndef VIDPROBE_RUNTIME_TEXT_H
#define VIDPROBE_RUNTIME_TEXT_H

#include <stdint.h>

// In a namespace of their own, so that a program linking the library kit
// keeps these names for itself; brought into the global scope for the code
// that includes this file.
namespace text_internal {

// The number of bytes before the NUL, at most `limit`.
inline int text_length(const char* text, int limit = 0x7FFF)
{
    int n = 0;
    while (n < limit && text[n] != '\0')
        ++n;
    return n;
}

// Two NUL-terminated texts, byte for byte.
inline bool texts_equal(const char* a, const char* b)
{
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// Copies `from` with its NUL into `to`, which has room for `limit` bytes
// and the NUL; gives its length, or -1 (and copies a part) when it is longer.
inline int text_copy(char* to, const char* from, int limit)
{
    int n = 0;
    for (; from[n] != '\0'; ++n) {
        if (n == limit)
            return -1;
        to[n] = from[n];
    }
    to[n] = '\0';
    return n;
}

// A letter in upper case, as DOS keeps file names; any other byte as it is.
inline char upper_case(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The first letters of `text` are `upper` (in upper case), in any letter case.
inline bool begins_in_any_case(const char* text, const char* upper)
{
    for (; *upper != '\0'; ++text, ++upper) {
        if (upper_case(*text) != *upper)
            return false;
    }
    return true;
}

// `v` brought into low..high.
inline int32_t clamp(int32_t v, int32_t low, int32_t high) { return v < low ? low : v > high ? high : v; }

} // namespace text_internal

using text_internal::begins_in_any_case;
using text_internal::clamp;
using text_internal::text_copy;
using text_internal::text_length;
using text_internal::texts_equal;
using text_internal::upper_case;

#endif
