// Inside the packer: every match worth a look at each position of an image,
// found along hash chains of the two bytes a match starts with.
#ifndef VIDPROBE_PACKER_MATCH_FINDER_H
#define VIDPROBE_PACKER_MATCH_FINDER_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace compack {

struct Match {
    uint32_t length;
    uint32_t distance;
};

// A match longer than this is the cheapest way through the positions it
// covers, so there the table holds only the rest of it.
constexpr uint32_t LONG_MATCH = 256;

// For each position, the nearest distance of each longer match: lengths
// and distances both rise along a position's list.
class MatchTable {
public:
    explicit MatchTable(const std::vector<unsigned char>& image);
    const Match* begin(size_t at) const { return matches_.data() + first_[at]; }
    const Match* end(size_t at) const { return matches_.data() + first_[at + 1]; }

private:
    void search(const std::vector<unsigned char>& image, size_t at, const std::vector<uint32_t>& head,
                const std::vector<uint32_t>& earlier);

    std::vector<uint32_t> first_;
    std::vector<Match> matches_;
};

// How far the bytes at `at` repeat those `distance` back, up to `limit`.
uint32_t match_length(const std::vector<unsigned char>& image, size_t at, size_t distance, size_t limit);

} // namespace compack

#endif
