// The unpacking stub's reading of the packed format, written from the
// format's description in packer/compack.h and kept apart from the
// compressor's own model, so that a test of the pair checks the format and
// not the code against itself.  (The 8086 stub itself runs in the DOSBox
// tests, on VIDPROBE.COM.)
#ifndef VIDPROBE_TESTS_COMPACK_STUB_MODEL_H
#define VIDPROBE_TESTS_COMPACK_STUB_MODEL_H

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace compack_test {

struct Unpacked {
    std::vector<unsigned char> image;
    size_t bytes_read = 0;   // the data's, and any the stub reads beyond it
    unsigned farthest = 0;   // the longest distance and length copied
    unsigned longest = 0;
};

class StubModel {
public:
    // `after` stands for whatever lies in memory after the data.
    StubModel(const std::vector<unsigned char>& packed, unsigned char after) : packed_(packed), after_(after)
    {
        for (uint16_t& p : match_) p = 0x8000;
        same_distance_ = 0x8000;
        for (auto& tree : literal_) for (uint16_t& p : tree) p = 0x8000;
        for (uint16_t& p : length_levels_) p = 0x8000;
        for (uint16_t& p : distance_levels_) p = 0x8000;
    }

    Unpacked unpack(size_t most_bytes)
    {
        Unpacked u;
        bool after_match = false;
        unsigned distance = 0;
        while (u.image.size() <= most_bytes) {
            if (!decide(match_[after_match])) {
                unsigned byte = read_byte(literal_[after_match]);
                if (after_match)
                    byte ^= u.image[u.image.size() - distance];
                u.image.push_back(static_cast<unsigned char>(byte));
                after_match = false;
                continue;
            }
            if (after_match || !decide(same_distance_)) {
                distance = read_levels(distance_levels_) - 1;
                if (distance == 0)
                    break;
            }
            unsigned length = read_levels(length_levels_) + 1;
            if (distance == 0 || distance > u.image.size()) {
                ADD_FAILURE() << "a copy from " << distance << " back after " << u.image.size() << " bytes";
                break;
            }
            for (unsigned i = 0; i < length; ++i)
                u.image.push_back(u.image[u.image.size() - distance]);
            u.farthest = std::max(u.farthest, distance);
            u.longest = std::max(u.longest, length);
            after_match = true;
        }
        u.bytes_read = read_;
        return u;
    }

private:
    bool decide(uint16_t& p)
    {
        if (range_ < 0x100) {
            range_ <<= 8;
            code_ = (code_ << 8 | next_byte()) & 0xFFFF;
        }
        uint32_t bound = range_ * p >> 16;
        if (code_ < bound) {
            range_ = bound;
            p = static_cast<uint16_t>(p + (65280 - p) / 32);
            return true;
        }
        code_ -= bound;
        range_ -= bound;
        p = static_cast<uint16_t>(p - (p - 256) / 32);
        return false;
    }

    unsigned next_byte()
    {
        size_t at = read_++;
        return at < packed_.size() ? packed_[at] : after_;
    }

    unsigned read_byte(uint16_t (&tree)[256])
    {
        unsigned node = 1;
        while (node < 256)
            node = node * 2 + decide(tree[node]);
        return node - 256;
    }

    template <size_t N>
    unsigned read_levels(uint16_t (&row)[N])
    {
        unsigned value = 1;
        for (size_t level = 0; decide(row[2 * level]); ++level) {
            if (2 * level + 2 >= N) {
                ADD_FAILURE() << "a number of more than " << level << " levels";
                return 1;
            }
            value = value * 2 + decide(row[2 * level + 1]);
        }
        return value;
    }

    const std::vector<unsigned char>& packed_;
    unsigned char after_;
    size_t read_ = 0;
    uint32_t range_ = 1, code_ = 0;
    uint16_t match_[2], same_distance_;
    uint16_t literal_[2][256];
    uint16_t length_levels_[32], distance_levels_[32];
};

// The calls back to their displacements, from the end to the start.
inline void restore_calls(std::vector<unsigned char>& image)
{
    for (size_t at = image.size() < 6 ? 0 : image.size() - 6 + 1; at-- > 0;) {
        if (image[at] != 0x66 || image[at + 1] != 0xE8)
            continue;
        uint32_t word = 0;
        for (size_t i = 4; i-- > 0;)
            word = word << 8 | image[at + 2 + i];
        word -= uint32_t(0x100 + at);
        for (size_t i = 0; i < 4; ++i, word >>= 8)
            image[at + 2 + i] = static_cast<unsigned char>(word);
    }
}

// The packed data as the stub reads it, with two different fillers after
// it: both must give the same image.
inline Unpacked unpack(const std::vector<unsigned char>& packed, size_t most_bytes)
{
    Unpacked zeros = StubModel(packed, 0x00).unpack(most_bytes);
    restore_calls(zeros.image);
    Unpacked ones = StubModel(packed, 0xFF).unpack(most_bytes);
    restore_calls(ones.image);
    EXPECT_EQ(zeros.image, ones.image) << "the image depends on the bytes after the data";
    return zeros;
}

} // namespace compack_test

#endif
