// The match finder (packer/match_finder.h).  Each chain links the earlier
// positions that start with the same two bytes, nearest first, so a walk
// meets the distances in rising order and keeps each match that is longer
// than all nearer ones.
#include "packer/match_finder.h"

#include "packer/compack_model.h"

#include <algorithm>

namespace compack {

namespace {

constexpr uint32_t NO_POSITION = UINT32_MAX;
// Candidates looked at per position: more than a program image has of any
// pair of bytes, so the search stays exact there and bounded elsewhere.
constexpr unsigned CHAIN_STEPS = 4096;

unsigned pair_at(const std::vector<unsigned char>& image, size_t at)
{
    return unsigned(image[at]) << 8 | image[at + 1];
}

} // namespace

uint32_t match_length(const std::vector<unsigned char>& image, size_t at, size_t distance, size_t limit)
{
    const unsigned char* here = image.data() + at;
    const unsigned char* there = here - distance;
    size_t n = 0;
    while (n < limit && there[n] == here[n])
        ++n;
    return static_cast<uint32_t>(n);
}

MatchTable::MatchTable(const std::vector<unsigned char>& image)
{
    size_t n = image.size();
    std::vector<uint32_t> head(1u << 16, NO_POSITION), earlier(n, NO_POSITION);
    first_.reserve(n + 1);
    Match inside{0, 0};   // a long match that covers this position too
    for (size_t at = 0; at < n; ++at) {
        first_.push_back(static_cast<uint32_t>(matches_.size()));
        if (at + MIN_LENGTH > n)
            continue;
        if (inside.length > LONG_MATCH) {
            // Inside a long match only its rest is worth a look.
            --inside.length;
            matches_.push_back(inside);
        } else {
            search(image, at, head, earlier);
            inside = first_.back() < matches_.size() ? matches_.back() : Match{0, 0};
        }
        unsigned pair = pair_at(image, at);
        earlier[at] = head[pair];
        head[pair] = static_cast<uint32_t>(at);
    }
    first_.push_back(static_cast<uint32_t>(matches_.size()));
}

void MatchTable::search(const std::vector<unsigned char>& image, size_t at, const std::vector<uint32_t>& head,
                        const std::vector<uint32_t>& earlier)
{
    size_t limit = std::min<size_t>(MAX_LENGTH, image.size() - at);
    uint32_t best = 1;
    unsigned steps = 0;
    for (uint32_t from = head[pair_at(image, at)]; from != NO_POSITION && steps < CHAIN_STEPS;
         from = earlier[from], ++steps) {
        size_t distance = at - from;
        if (distance > MAX_DISTANCE || best == limit)
            break;
        // A longer match must at least agree one byte past the best.
        if (image[from + best] != image[at + best])
            continue;
        uint32_t length = match_length(image, at, distance, limit);
        if (length > best) {
            best = length;
            matches_.push_back({length, static_cast<uint32_t>(distance)});
        }
    }
}

} // namespace compack
