// The packed format's coder (packer/compack.h): the calls turned into
// targets, the range encoder that mirrors the stub's decoder, the coding of
// a parse, and the price of each decision as the parse's statistics say.
#include "packer/compack_coder.h"

#include <cmath>

namespace compack {

namespace {

constexpr unsigned PROBABILITY_HALF = 0x8000;
constexpr unsigned PROBABILITY_FLOOR = 256;         // and 65536 - 256 at the top
constexpr unsigned ADAPT_SHIFT = 5;

// The stub's decoder run backwards: the interval [low, low + range) of a
// 16-bit window whose top byte goes out when the range is below 256 at the
// next decision, as the stub then reads a byte.
class RangeEncoder {
public:
    void bit(uint16_t& probability, unsigned b)
    {
        if (range_ < 0x100) {
            out_.push_back(static_cast<unsigned char>(low_ >> 8));
            low_ = (low_ << 8) & 0xFFFF;
            range_ <<= 8;
        }
        uint32_t bound = (range_ * probability) >> 16;
        if (b) {
            range_ = bound;
            probability = static_cast<uint16_t>(probability + ((0x10000 - PROBABILITY_FLOOR - probability) >> ADAPT_SHIFT));
        } else {
            low_ += bound;
            range_ -= bound;
            probability = static_cast<uint16_t>(probability - ((probability - PROBABILITY_FLOOR) >> ADAPT_SHIFT));
        }
        if (low_ >= 0x10000) {
            carry();
            low_ &= 0xFFFF;
        }
    }

    // The window's bytes, the stub's last reads: one will do when every
    // byte after it leaves the value in the interval.
    std::vector<unsigned char> finish()
    {
        uint32_t rounded = (low_ + 0xFF) & ~0xFFu;
        if (rounded + 0x100 <= low_ + range_) {
            if (rounded >= 0x10000)
                carry();
            out_.push_back(static_cast<unsigned char>(rounded >> 8));
        } else {
            out_.push_back(static_cast<unsigned char>(low_ >> 8));
            out_.push_back(static_cast<unsigned char>(low_));
        }
        // The stub starts with the range at 1, as if it had read two bytes
        // of 0 already: the first two that go out, which the data leaves out.
        out_.erase(out_.begin(), out_.begin() + 2);
        return out_;
    }

private:
    void carry()
    {
        size_t at = out_.size();
        while (out_[at - 1] == 0xFF)
            out_[--at] = 0;
        ++out_[at - 1];
    }

    std::vector<unsigned char> out_;
    uint32_t low_ = 0;
    uint32_t range_ = 1;
};

struct EncoderSink {
    RangeEncoder coder;
    uint16_t probability[SLOT_COUNT];

    EncoderSink()
    {
        for (uint16_t& p : probability)
            p = PROBABILITY_HALF;
    }
    void bit(unsigned slot, unsigned b) { coder.bit(probability[slot], b); }
};

struct CountingSink {
    DecisionCounts& counts;
    void bit(unsigned slot, unsigned b) { ++counts.times[slot][b]; }
};

template <class Sink>
void code_items(Sink& sink, const std::vector<unsigned char>& image, const std::vector<Item>& items)
{
    CoderState state;
    size_t at = 0;
    for (const Item& item : items) {
        if (item.length == 1) {
            unsigned before = state.after_match ? image[at - state.distance] : 0;
            code_literal(sink, state, image[at], before);
            state.after_match = false;
        } else {
            code_match(sink, state, item.length, item.distance);
            state = {true, item.distance};
        }
        at += item.length;
    }
    code_end(sink, state);
}

} // namespace

// Calls to one routine from all over the program then repeat each other:
// each holds its target less 6, its own length.  Front to back, while the
// stub undoes it back to front: each place looks at its own two bytes and
// changes only the four after them, so both directions see the same bytes
// at every place.
std::vector<unsigned char> with_call_targets(std::vector<unsigned char> image)
{
    for (size_t at = 0; at + CALL_BYTES <= image.size(); ++at) {
        if (image[at] != 0x66 || image[at + 1] != 0xE8)
            continue;
        uint32_t operand = 0;
        for (unsigned i = 0; i < 4; ++i)
            operand |= uint32_t(image[at + 2 + i]) << (8 * i);
        operand += uint32_t(IMAGE_ORIGIN + at);
        for (unsigned i = 0; i < 4; ++i)
            image[at + 2 + i] = static_cast<unsigned char>(operand >> (8 * i));
    }
    return image;
}

std::vector<unsigned char> encode(const std::vector<unsigned char>& image, const std::vector<Item>& items)
{
    EncoderSink sink;
    code_items(sink, image, items);
    return sink.coder.finish();
}

DecisionCounts count_decisions(const std::vector<unsigned char>& image, const std::vector<Item>& items)
{
    DecisionCounts counts{};
    CountingSink sink{counts};
    code_items(sink, image, items);
    return counts;
}

Prices::Prices()
{
    for (auto& slot : bit_price)
        slot[0] = slot[1] = PRICE_ONE_BIT;
}

Prices::Prices(const DecisionCounts& counts)
{
    // A slot's share of each bit, with half a decision of each to start.
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot) {
        double zeros = counts.times[slot][0] + 0.5, ones = counts.times[slot][1] + 0.5;
        for (unsigned b = 0; b < 2; ++b) {
            double share = (b ? ones : zeros) / (zeros + ones);
            bit_price[slot][b] = static_cast<uint32_t>(std::lround(-std::log2(share) * PRICE_ONE_BIT));
        }
    }
}

} // namespace compack
