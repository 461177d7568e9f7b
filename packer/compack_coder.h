// Inside the packer: the coder of a parse (packer/compack_format.cpp) and
// the prices that steer the parse (packer/compack_parse.cpp).
#ifndef VIDPROBE_PACKER_COMPACK_CODER_H
#define VIDPROBE_PACKER_COMPACK_CODER_H

#include "packer/compack.h"
#include "packer/compack_model.h"

#include <vector>

namespace compack {

// The image as the format packs it: each 32-bit near call holds its target.
std::vector<unsigned char> with_call_targets(std::vector<unsigned char> image);

// The packed data of `image` parsed into `items`, the end included.
std::vector<unsigned char> encode(const std::vector<unsigned char>& image, const std::vector<Item>& items);

// What the stub reads and runs for a part of the data.
struct PricingSink {
    uint64_t bits = 0;
    uint64_t instructions = 0;
    void bit(unsigned) { ++bits; }
    void byte(unsigned) { bits += 8; }
    void steps(unsigned n) { instructions += n; }
};

// A price in 1/4096 of a bit: the bits, and each of the stub's
// instructions (the word of bits it reads every 16 included) at
// `per_instruction` 1/256 bit.
inline uint64_t price(const Options& options, uint64_t bits, uint64_t instructions)
{
    return 4096 * bits + options.per_instruction * (16 * instructions + STEPS_REFILL_16 * bits);
}

} // namespace compack

#endif
