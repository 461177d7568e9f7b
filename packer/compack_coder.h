// Inside the packer: the coder of a parse (packer/compack_format.cpp) and
// what the parse (packer/compack_parse.cpp) learns from it.
#ifndef VIDPROBE_PACKER_COMPACK_CODER_H
#define VIDPROBE_PACKER_COMPACK_CODER_H

#include "packer/compack_model.h"

#include <vector>

namespace compack {

// The image as the format packs it: each 32-bit near call holds its target.
std::vector<unsigned char> with_call_targets(std::vector<unsigned char> image);

// The packed data of `image` parsed into `items`, the end included.
std::vector<unsigned char> encode(const std::vector<unsigned char>& image, const std::vector<Item>& items);

// How often each slot decides 0 and 1 in coding `items`.
struct DecisionCounts {
    uint32_t times[SLOT_COUNT][2];
};
DecisionCounts count_decisions(const std::vector<unsigned char>& image, const std::vector<Item>& items);

// Prices in 1/256 of a bit.
constexpr uint32_t PRICE_ONE_BIT = 256;

// What a decision costs: one bit each before any statistics, then each
// slot's share of 0s and 1s over a whole parse.
struct Prices {
    Prices();
    explicit Prices(const DecisionCounts& counts);
    uint32_t bit_price[SLOT_COUNT][2];
};

struct PricingSink {
    const Prices& prices;
    uint32_t total = 0;
    void bit(unsigned slot, unsigned b) { total += prices.bit_price[slot][b]; }
};

} // namespace compack

#endif
