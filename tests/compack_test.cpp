// The packer's output, read back the way the stub reads it
// (tests/compack_stub_model.h): every image must come back byte for byte,
// packed for the smallest size and for fewer instructions, the stub must
// read the data to its end and no further, and the format's limits must be
// reached and kept.
#include "packer/compack.h"

#include "tests/compack_stub_model.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes random_bytes(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    Bytes out(n);
    for (unsigned char& b : out)
        b = static_cast<unsigned char>(rng());
    return out;
}

// Text-like data with repeats near and far, runs and random bytes.
Bytes mixed(unsigned seed)
{
    std::mt19937 rng(seed);
    Bytes img;
    size_t n = 1 + rng() % 5000;
    while (img.size() < n) {
        unsigned kind = rng() % 4;
        if (kind == 0 || img.size() < 10) {
            img.push_back(static_cast<unsigned char>(rng()));
        } else if (kind == 1) {
            img.insert(img.end(), rng() % 300, static_cast<unsigned char>(rng()));
        } else {
            size_t from = rng() % img.size();
            size_t len = 1 + rng() % 40;
            for (size_t i = 0; i < len; ++i)
                img.push_back(img[from + i % (img.size() - from)]);
        }
    }
    return img;
}

// Random bytes whose start comes again `distance` bytes later.
Bytes repeated_after(size_t distance, size_t repeat)
{
    Bytes img = random_bytes(distance, 7);
    img.insert(img.end(), img.begin(), img.begin() + long(repeat));
    return img;
}

struct Case {
    std::string name;
    Bytes image;
    unsigned farthest = 0;   // the distance and length it must reach, if any
    unsigned longest = 0;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name << " (" << c.image.size() << " bytes)";
}

std::vector<Case> cases()
{
    std::vector<Case> all = {
        {"Empty", {}},
        {"OneByte", {'A'}},
        {"TwoSameBytes", {0, 0}},
        {"AllSame", Bytes(1000, 0x20)},
        {"Incompressible", random_bytes(6000, 1994)},
        {"FarthestDistance", repeated_after(65280, 300), 65280},
        {"BeyondTheFarthestDistance", repeated_after(65281, 300)},
        {"LongestLength", Bytes(70000, 0xF6), 0, 65535},
        {"LongLiteralRun", random_bytes(70000, 5)},
    };
    for (unsigned seed = 1; seed <= 8; ++seed)
        all.push_back({"Mixed" + std::to_string(seed), mixed(seed)});
    return all;
}

class CompackRoundTrip : public testing::TestWithParam<Case> {};

void check_round_trip(const Case& c, const Bytes& packed)
{
    const Bytes& image = c.image;
    compack_test::Unpacked u = compack_test::unpack(packed, image.size());
    EXPECT_EQ(u.image, image);
    EXPECT_EQ(u.bytes_read, packed.size()) << "the stub reads the data to its end and no further";
    EXPECT_LE(u.farthest, 65280u);
    EXPECT_LE(u.longest, 65535u);
    if (c.farthest != 0) {
        EXPECT_EQ(u.farthest, c.farthest);
    }
    if (c.longest != 0) {
        EXPECT_EQ(u.longest, c.longest);
    }
}

TEST_P(CompackRoundTrip, ComesBackByteForByte)
{
    for (unsigned per_instruction : {0u, 64u}) {
        SCOPED_TRACE(per_instruction);
        check_round_trip(GetParam(), compack::compress(GetParam().image, {per_instruction}));
    }
}

INSTANTIATE_TEST_SUITE_P(Images, CompackRoundTrip, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& case_info) { return case_info.param.name; });

// The room the link leaves for a packed part is its size and this much.
TEST(Compack, RandomBytesGrowByAtMostTheRoomsSlack)
{
    Bytes noise = random_bytes(6000, 1994);
    for (unsigned per_instruction : {0u, 256u}) {
        compack::Options options;
        options.per_instruction = per_instruction;
        EXPECT_LE(compack::compress(noise, options).size(), noise.size() + compack::MOST_BYTES_OVER);
    }
}

TEST(Compack, RepeatsPackSmall)
{
    std::vector<unsigned char> spaces(2000, ' ');
    EXPECT_LT(compack::compress(spaces).size(), 40u);
}

} // namespace
