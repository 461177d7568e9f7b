// The compressor of the packed .COM format (packer/compack.h).
#include "packer/compack.h"

#include <algorithm>

namespace compack {

namespace {

constexpr size_t WINDOW = 4096;
constexpr size_t SHORT_WINDOW = 32;
constexpr size_t MAX_MATCH = 265;

// The longest match at `at` for each distance that makes it longer.
struct Match {
    size_t length;
    size_t distance;
};

std::vector<Match> matches_at(const std::vector<unsigned char>& data, size_t at)
{
    std::vector<Match> found;
    size_t limit = std::min(MAX_MATCH, data.size() - at);
    size_t best = 1;
    for (size_t distance = 1; distance <= std::min(WINDOW, at); ++distance) {
        size_t from = at - distance, n = 0;
        while (n < limit && data[from + n] == data[at + n])
            ++n;
        if (n > best) {
            best = n;
            found.push_back({n, distance});
        }
    }
    return found;
}

// Bits a match costs, with its flag; 0 when the format cannot hold it.
size_t match_bits(size_t length, size_t distance)
{
    if (length >= 2 && length <= 5 && distance <= SHORT_WINDOW)
        return 9;
    if (length >= 3 && length <= 9)
        return 17;
    if (length >= 10 && length <= MAX_MATCH)
        return 25;
    return 0;
}

class Writer {
public:
    void literal(unsigned char byte)
    {
        begin_item(true);
        out_.push_back(byte);
    }
    void match(size_t length, size_t distance)
    {
        begin_item(false);
        unsigned d = unsigned(distance - 1);
        if (match_bits(length, distance) == 9) {
            out_.push_back(static_cast<unsigned char>(0x80 | (length - 2) << 5 | d));
            return;
        }
        unsigned code = length <= 9 ? unsigned(length - 3) : 7u;
        out_.push_back(static_cast<unsigned char>(code << 4 | d >> 8));
        out_.push_back(static_cast<unsigned char>(d & 0xFF));
        if (code == 7)
            out_.push_back(static_cast<unsigned char>(length - 10));
    }
    const std::vector<unsigned char>& bytes() const { return out_; }

private:
    void begin_item(bool is_literal)
    {
        if (items_ % 8 == 0) {
            flags_at_ = out_.size();
            out_.push_back(0);
        }
        if (is_literal)
            out_[flags_at_] = static_cast<unsigned char>(out_[flags_at_] | 1u << (items_ % 8));
        ++items_;
    }
    std::vector<unsigned char> out_;
    size_t flags_at_ = 0;
    size_t items_ = 0;
};

} // namespace

std::vector<unsigned char> compress(const std::vector<unsigned char>& image)
{
    size_t n = image.size();

    // The cheapest parse, found backwards.  A shorter length at the same
    // distance is always a match too.
    std::vector<size_t> cost(n + 1, 0), length(n + 1, 1), distance(n + 1, 0);
    for (size_t at = n; at-- > 0;) {
        cost[at] = cost[at + 1] + 9;
        for (const Match& m : matches_at(image, at)) {
            for (size_t len = 2; len <= m.length; ++len) {
                size_t bits = match_bits(len, m.distance);
                if (bits != 0 && cost[at + len] + bits < cost[at]) {
                    cost[at] = cost[at + len] + bits;
                    length[at] = len;
                    distance[at] = m.distance;
                }
            }
        }
    }
    Writer w;
    for (size_t at = 0; at < n; at += length[at]) {
        if (length[at] == 1)
            w.literal(image[at]);
        else
            w.match(length[at], distance[at]);
    }
    return w.bytes();
}

} // namespace compack
