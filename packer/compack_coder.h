// Inside the packer: the coder of a parse (packer/compack_format.cpp) and
// the prices that steer the parse (packer/compack_parse.cpp).
#ifndef VIDPROBE_PACKER_COMPACK_CODER_H
#define VIDPROBE_PACKER_COMPACK_CODER_H

#include "packer/compack.h"
#include "packer/compack_model.h"

#include <vector>

namespace compack {

// The packed data of `image` parsed into `items`, the end included.
std::vector<unsigned char> encode(const std::vector<unsigned char>& image, const std::vector<Item>& items);

// The unpacker's instructions for unpacking `image` parsed into `items`, as
// the format's model counts them.
uint64_t unpacker_instructions(const std::vector<unsigned char>& image, const std::vector<Item>& items);

// What the unpacker reads and runs for a part of the data: bits of the
// stream, and its instructions in 1/16 (a word of bits read every 16 bits).
struct PricingSink {
    uint64_t bits = 0;
    uint64_t sixteenths = 0;
    void bit(unsigned) { ++bits, sixteenths += STEPS_REFILL_16; }
    void byte(unsigned) { bits += 8; }
    void steps(unsigned n) { sixteenths += 16 * n; }
};

// A price in 1/4096 of a bit: the bits, and each of the unpacker's
// instructions at `per_instruction` 1/256 bit.
inline uint64_t price(const Options& options, const PricingSink& s)
{
    return 4096 * s.bits + options.per_instruction * s.sixteenths;
}

} // namespace compack

#endif
