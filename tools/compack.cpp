// compack IN OUT.lz OUT.inc: compresses a .COM image for the unpacking
// stub machine/dos/unpack.asm.  The format, read front to back:
//   a flag byte for the next eight items, lowest bit first;
//   flag 1: a literal byte;
//   flag 0: a match, `length` bytes copied from `distance` bytes back:
//     1LLDDDDD                    length 2..5, distance 1..32
//     0LLLDDDD DDDDDDDD           length 3..9 (LLL 0..6), distance 1..4096
//     0111DDDD DDDDDDDD NNNNNNNN  length 10..265 (N + 10), distance 1..4096
// The stub stops when it has written as many bytes as the image holds.  The
// parse is the cheapest one, so the file is as small as the format allows.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: compack IN OUT.lz OUT.inc\n");
        return 64;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "compack: cannot read '%s'\n", argv[1]);
        return 66;
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t n = data.size();

    // The cheapest parse, found backwards.  A shorter length at the same
    // distance is always a match too.
    std::vector<size_t> cost(n + 1, 0), length(n + 1, 1), distance(n + 1, 0);
    for (size_t at = n; at-- > 0;) {
        cost[at] = cost[at + 1] + 9;
        for (const Match& m : matches_at(data, at)) {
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
            w.literal(data[at]);
        else
            w.match(length[at], distance[at]);
    }

    std::ofstream lz(argv[2], std::ios::binary);
    lz.write(reinterpret_cast<const char*>(w.bytes().data()), std::streamsize(w.bytes().size()));
    std::ofstream inc(argv[3]);
    inc << "%define IMAGE_BYTES " << n << "\n";
    if (!lz || !inc) {
        std::fprintf(stderr, "compack: cannot write the output\n");
        return 73;
    }
    return 0;
}
