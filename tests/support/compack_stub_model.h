// The unpacking stub's reading of the packed format, written from the
// format's description in packer/compack.h and kept apart from the
// compressor's own model, so that a test of the pair checks the format and
// not the code against itself.  (The 8086 stub itself runs under the
// instruction-counting emulator, tests/compack_stub_test.py, and in the
// DOSBox tests.)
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
    StubModel(const std::vector<unsigned char>& packed, unsigned char after) : packed_(packed), after_(after) {}

    Unpacked unpack(size_t most_bytes)
    {
        Unpacked u;
        unsigned distance = 1;
        bool after_match = true;
        while (u.image.size() <= most_bytes) {
            if (!bit()) {
                if (after_match) {
                    for (unsigned n = number(); n > 0; --n)
                        u.image.push_back(static_cast<unsigned char>(next_byte()));
                    after_match = false;
                    continue;
                }
                if (!copy(u, distance, number()))
                    break;
            } else {
                unsigned high = number() - 1;
                if (high == 255)
                    break;
                distance = high * 256 + (~next_byte() & 0xFF) + 1;
                if (!copy(u, distance, number() + 1))
                    break;
            }
            after_match = true;
        }
        u.bytes_read = read_;
        return u;
    }

private:
    bool copy(Unpacked& u, unsigned distance, unsigned length)
    {
        if (distance > u.image.size() || length > 65535) {
            ADD_FAILURE() << "a copy of " << length << " from " << distance << " back after " << u.image.size()
                          << " bytes";
            return false;
        }
        for (unsigned i = 0; i < length; ++i)
            u.image.push_back(u.image[u.image.size() - distance]);
        u.farthest = std::max(u.farthest, distance);
        u.longest = std::max(u.longest, length);
        return true;
    }

    // A word of bits when none is left, its bits from the top down.
    unsigned bit()
    {
        if (bits_left_ == 0) {
            unsigned low = next_byte();
            bits_ = next_byte() << 8 | low;
            bits_left_ = 16;
        }
        --bits_left_;
        return bits_ >> bits_left_ & 1;
    }

    unsigned number()
    {
        unsigned value = 1;
        for (unsigned levels = 0; bit(); ++levels) {
            if (levels == 16) {
                ADD_FAILURE() << "a number of more than 16 bits";
                return 1;
            }
            value = value * 2 + bit();
        }
        return value;
    }

    unsigned next_byte()
    {
        size_t at = read_++;
        return at < packed_.size() ? packed_[at] : after_;
    }

    const std::vector<unsigned char>& packed_;
    unsigned char after_;
    size_t read_ = 0;
    unsigned bits_ = 0, bits_left_ = 0;
};

// The packed data as the stub reads it, with two different fillers after
// it: both must give the same image.
inline Unpacked unpack(const std::vector<unsigned char>& packed, size_t most_bytes)
{
    Unpacked zeros = StubModel(packed, 0x00).unpack(most_bytes);
    Unpacked ones = StubModel(packed, 0xFF).unpack(most_bytes);
    EXPECT_EQ(zeros.image, ones.image) << "the image depends on the bytes after the data";
    return zeros;
}

} // namespace compack_test

#endif
