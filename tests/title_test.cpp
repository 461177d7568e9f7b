// The title record's codec and the stored title.
#include "app/title.h"
#include "app/version.h"
#include "runtime/format.h"
#include "sim/sim_pc.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// What the console would write for a format and its arguments.
std::string formatted;
void keep_byte(uint8_t b) { formatted.push_back(char(b)); }

std::string format_text(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    formatted.clear();
    format_to(keep_byte, format, args);
    va_end(args);
    return formatted;
}

// A text as title_decode leaves it: the length, the plain bytes, the zero
// byte after the record.
std::vector<uint8_t> decoded_record(const std::vector<uint8_t>& plain)
{
    size_t n = plain.size();
    std::vector<uint8_t> r = {uint8_t(n & 0xFF), uint8_t(n >> 8)};
    r.insert(r.end(), plain.begin(), plain.end());
    r.push_back(0);
    return r;
}

// Records worked out by hand from the rule: each byte the running sum of
// the plain bytes so far, started at the length's low byte.
struct KnownRecord {
    const char* name;
    std::vector<uint8_t> encoded;
    std::vector<uint8_t> decoded;
};

const KnownRecord KNOWN_RECORDS[] = {
    {"length 0 changes nothing", {0, 0, 0x55}, {0, 0, 0x55}},
    {"length 1 changes the first byte only", {1, 0, 0x42, 0x77}, {1, 0, 0x41, 0x77}},
    // 4 + 'V' = 5Ah, + 'G' = A1h, + 'A' = E2h, + 'X' = 13Ah, kept as 3Ah.
    {"the sum runs past FFh", {4, 0, 0x5A, 0xA1, 0xE2, 0x3A, 0}, {4, 0, 'V', 'G', 'A', 'X', 0}},
};

TEST(TitleCodec, KnownRecordsDecodeAndEncodeBack)
{
    for (const KnownRecord& k : KNOWN_RECORDS) {
        SCOPED_TRACE(k.name);
        std::vector<uint8_t> record = k.encoded;
        EXPECT_EQ(title_decode(record.data()), record.data() + 2);
        EXPECT_EQ(record, k.decoded);
        EXPECT_EQ(title_encode(record.data() + 2), record.data());
        EXPECT_EQ(record, k.encoded);
    }
    // The record the build stores is made by the same rule.
    constexpr EncodedTitle<5> built = encode_title("VGAX");
    EXPECT_EQ(std::vector<uint8_t>(built.bytes, built.bytes + sizeof built.bytes), KNOWN_RECORDS[2].encoded);
}

TEST(TitleCodec, RoundTripsForShortAndLongTexts)
{
    for (size_t n : {size_t(2), size_t(255), size_t(256), size_t(300), size_t(1000)}) {
        std::vector<uint8_t> plain(n);
        for (size_t i = 0; i < n; ++i)
            plain[i] = uint8_t(i * 7 + 3);
        std::vector<uint8_t> record = decoded_record(plain);
        title_encode(record.data() + 2);
        std::vector<uint8_t> encoded = record;
        EXPECT_NE(encoded, decoded_record(plain)) << "n = " << n;

        title_decode(record.data());
        EXPECT_EQ(record, decoded_record(plain)) << "n = " << n << ", the zero byte after it too";
        title_encode(record.data() + 2);
        EXPECT_EQ(record, encoded) << "n = " << n;
    }
}

TEST(TitleCodec, HighLengthByteCountsInFull)
{
    // n = 0101h: s is 01h, and all 257 bytes are coded, the last one to
    // 1 + 257 x 78h = 7879h, kept as 79h.
    std::vector<uint8_t> record = decoded_record(std::vector<uint8_t>(257, 'x'));
    title_encode(record.data() + 2);
    EXPECT_EQ(record[2 + 256], 0x79);
    title_decode(record.data());
    EXPECT_EQ(record, decoded_record(std::vector<uint8_t>(257, 'x')));
}

TEST(StoredTitle, IsEncodedAtRestAndDecodesToTheVersionsTextThatFitsTheFrame)
{
    sim::SimPC pc; // loads the program afresh
    uint8_t* record = stored_title();
    uint16_t n = uint16_t(record[0] | record[1] << 8);
    ASSERT_GT(n, 0);
    std::vector<uint8_t> at_rest(record, record + 2 + n + 1);
    std::string text(reinterpret_cast<char*>(title_decode(record)));
    EXPECT_EQ(text.size(), n);
    EXPECT_NE(std::memcmp(at_rest.data() + 2, text.data(), n), 0);
    // The version is written in as "%.2f" writes it, and nothing is left
    // to convert: formatted with its argument the title is itself.
    char version[16];
    std::snprintf(version, sizeof version, " %.2f ", VIDPROBE_VERSION);
    EXPECT_NE(text.find(version), std::string::npos) << text;
    EXPECT_EQ(format_text(text.c_str(), VIDPROBE_VERSION), text);
    // The banner writes it from column 4, inside a frame whose right edge
    // is column 79.
    EXPECT_LE(4 + text.size() - 1, 78u) << "it ends by column 78";
    title_encode(record + 2);
    EXPECT_TRUE(std::equal(at_rest.begin(), at_rest.end(), record));
}

} // namespace
