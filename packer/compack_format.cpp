// The packed format's coder (packer/compack.h): the stream of bytes and
// words of bits that the unpacker reads.
#include "packer/compack_coder.h"

#include <cstddef>

namespace compack {

namespace {

// Bytes in turn, and a word of bits put where the unpacker takes it: when a
// bit is needed and the last word has none left.
class StreamWriter {
public:
    void bit(unsigned b)
    {
        if (bits_left_ == 0) {
            word_at_ = out_.size();
            out_.push_back(0);
            out_.push_back(0);
            bits_left_ = 16;
        }
        --bits_left_;
        if (b)
            out_[word_at_ + (bits_left_ >= 8 ? 1 : 0)] |= static_cast<unsigned char>(1u << (bits_left_ % 8));
    }
    void byte(unsigned value) { out_.push_back(static_cast<unsigned char>(value)); }
    void steps(unsigned) {}
    std::vector<unsigned char> take() { return out_; }

private:
    std::vector<unsigned char> out_;
    size_t word_at_ = 0;
    unsigned bits_left_ = 0;
};

} // namespace

namespace {

template <class Sink>
void code_items(Sink& out, const std::vector<unsigned char>& image, const std::vector<Item>& items)
{
    CoderState state;
    size_t at = 0;
    for (size_t i = 0; i < items.size();) {
        if (items[i].length == 1 && items[i].distance == 0) {
            size_t run = 1;
            while (i + run < items.size() && items[i + run].length == 1 && items[i + run].distance == 0)
                ++run;
            code_literals(out, image.data() + at, static_cast<unsigned>(run));
            at += run;
            i += run;
            state.after_match = false;
            continue;
        }
        code_match(state, out, items[i].length, items[i].distance);
        state = {true, items[i].distance};
        at += items[i].length;
        ++i;
    }
    code_end(out);
}

} // namespace

std::vector<unsigned char> encode(const std::vector<unsigned char>& image, const std::vector<Item>& items)
{
    StreamWriter out;
    code_items(out, image, items);
    return out.take();
}

uint64_t unpacker_instructions(const std::vector<unsigned char>& image, const std::vector<Item>& items)
{
    PricingSink sink;
    code_items(sink, image, items);
    return STEPS_START + sink.sixteenths / 16;
}

} // namespace compack
