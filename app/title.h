// The stored title: one EncodedText record in the program's data, a 16-bit
// little-endian length n followed by n bytes coded as a running sum that
// starts at n's low byte, and a zero byte after the record.  It is decoded
// in place for the banner and encoded again right after.
#ifndef VIDPROBE_APP_TITLE_H
#define VIDPROBE_APP_TITLE_H

#include <stdint.h>

// Decodes the record's text in place; gives the text (record + 2).
uint8_t* title_decode(uint8_t* record);
// Encodes a text that title_decode gave back; gives the record.
uint8_t* title_encode(uint8_t* text);

// The program's title record, encoded at rest.
uint8_t* stored_title();

// Builds an encoded record at compile time, so that the program file holds
// the title only in its encoded form.  N counts the plain text's NUL.
template <unsigned N>
struct EncodedTitle {
    uint8_t bytes[2 + (N - 1) + 1]; // length, text, the zero byte after
};

template <unsigned N>
constexpr EncodedTitle<N> encode_title(const char (&plain)[N])
{
    EncodedTitle<N> record{};
    constexpr unsigned n = N - 1;
    record.bytes[0] = static_cast<uint8_t>(n & 0xFF);
    record.bytes[1] = static_cast<uint8_t>(n >> 8);
    uint8_t sum = record.bytes[0];
    for (unsigned i = 0; i < n; ++i) {
        sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(plain[i]));
        record.bytes[2 + i] = sum;
    }
    record.bytes[2 + n] = 0;
    return record;
}

#endif
