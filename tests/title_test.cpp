// The title record's codec and the stored title.
#include "app/title.h"
#include "runtime/format.h"
#include "sim/sim_pc.h"

#include <gtest/gtest.h>

#include <cstdarg>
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

std::vector<uint8_t> record_of(const std::vector<uint8_t>& plain)
{
    // Encoded by the rule itself: running sum from the length's low byte.
    size_t n = plain.size();
    std::vector<uint8_t> r = {uint8_t(n & 0xFF), uint8_t(n >> 8)};
    uint8_t sum = r[0];
    for (uint8_t b : plain) {
        sum = uint8_t(sum + b);
        r.push_back(sum);
    }
    r.push_back(0);
    return r;
}

TEST(TitleCodec, RoundTripsForShortAndLongTexts)
{
    for (size_t n : {size_t(0), size_t(1), size_t(2), size_t(255), size_t(256), size_t(300), size_t(1000)}) {
        std::vector<uint8_t> plain(n);
        for (size_t i = 0; i < n; ++i)
            plain[i] = uint8_t(i * 7 + 3);
        std::vector<uint8_t> stored = record_of(plain);
        std::vector<uint8_t> record = stored;

        uint8_t* text = title_decode(record.data());
        ASSERT_EQ(text, record.data() + 2);
        EXPECT_TRUE(std::equal(plain.begin(), plain.end(), text)) << "n = " << n;
        EXPECT_EQ(record[2 + n], 0) << "the zero byte after the record";

        EXPECT_EQ(title_encode(text), record.data());
        EXPECT_EQ(record, stored) << "n = " << n;
    }
}

TEST(TitleCodec, LengthZeroChangesNothingAndLengthOneOnlyTheFirstByte)
{
    std::vector<uint8_t> empty = {0, 0, 0x55};
    title_decode(empty.data());
    EXPECT_EQ(empty, (std::vector<uint8_t>{0, 0, 0x55}));

    std::vector<uint8_t> one = {1, 0, 0x42, 0x77};
    title_decode(one.data());
    EXPECT_EQ(one, (std::vector<uint8_t>{1, 0, 0x41, 0x77}));
}

TEST(TitleCodec, HighLengthByteCountsInFull)
{
    // n = 0x0101: s is 01h, and all 257 bytes are coded.
    std::vector<uint8_t> plain(257, 'x');
    std::vector<uint8_t> record = record_of(plain);
    title_decode(record.data());
    EXPECT_EQ(record[2 + 256], 'x');
}

TEST(StoredTitle, IsEncodedAtRestAndDecodesToAFormatThatFitsTheFrame)
{
    sim::SimPC pc; // loads the program afresh
    uint8_t* record = stored_title();
    uint16_t n = uint16_t(record[0] | record[1] << 8);
    ASSERT_GT(n, 0);
    std::vector<uint8_t> at_rest(record, record + 2 + n + 1);
    std::string text(reinterpret_cast<char*>(title_decode(record)));
    EXPECT_EQ(text.size(), n);
    EXPECT_NE(text.find("%.2f"), std::string::npos);
    EXPECT_NE(std::memcmp(at_rest.data() + 2, text.data(), n), 0);
    // The banner writes it from column 4, inside a frame whose right edge
    // is column 79.
    std::string shown = format_text(text.c_str(), 1.21);
    EXPECT_NE(shown.find("1.21"), std::string::npos);
    EXPECT_LE(4 + shown.size() - 1, 78u) << "formatted with 1.21 it ends by column 78";
    title_encode(record + 2);
    EXPECT_TRUE(std::equal(at_rest.begin(), at_rest.end(), record));
}

} // namespace
