// The packer's output, unpacked by a reading of the format written out in
// compack.h: every image must come back byte for byte.  (The 8086 stub
// itself runs in the DOSBox tests, on VIDPROBE.COM.)
#include "packer/compack.h"

#include <gtest/gtest.h>

#include <random>

namespace {

std::vector<unsigned char> unpack(const std::vector<unsigned char>& packed, size_t image_bytes)
{
    std::vector<unsigned char> out;
    size_t at = 0;
    while (out.size() < image_bytes) {
        unsigned flags = packed.at(at++);
        for (int item = 0; item < 8 && out.size() < image_bytes; ++item, flags >>= 1) {
            if (flags & 1) {
                out.push_back(packed.at(at++));
                continue;
            }
            unsigned first = packed.at(at++);
            size_t length, distance;
            if (first & 0x80) {
                length = ((first >> 5) & 3) + 2;
                distance = (first & 0x1F) + 1;
            } else {
                distance = ((first & 0x0F) << 8 | packed.at(at++)) + 1;
                length = (first >> 4) + 3;
                if (length == 10)
                    length = packed.at(at++) + 10u;
            }
            EXPECT_LE(distance, out.size());
            for (size_t i = 0; i < length; ++i)
                out.push_back(out[out.size() - distance]);
        }
    }
    EXPECT_EQ(at, packed.size()) << "the packed data ends with the image";
    return out;
}

TEST(Compack, ImagesComeBackByteForByte)
{
    std::mt19937 rng(1994);
    std::vector<std::vector<unsigned char>> images = {{}, {'A'}, std::vector<unsigned char>(1000, 0x20)};
    for (int k = 0; k < 8; ++k) {
        // Text-like data with repeats near and far, runs and random bytes.
        std::vector<unsigned char> img;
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
        images.push_back(img);
    }
    for (const auto& image : images) {
        std::vector<unsigned char> packed = compack::compress(image);
        EXPECT_EQ(unpack(packed, image.size()), image) << "an image of " << image.size() << " bytes";
    }
}

TEST(Compack, RepeatsPackSmall)
{
    std::vector<unsigned char> spaces(2000, ' ');
    EXPECT_LT(compack::compress(spaces).size(), 40u);
}

} // namespace
