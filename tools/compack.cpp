// compack IN OUT.lz OUT.inc: compresses a .COM image for the unpacking
// stub machine/dos/unpack.asm.  The format, read front to back:
//   a flag byte for the next eight items, lowest bit first;
//   flag 1: a literal byte;
//   flag 0: a match, one little-endian word (length - 3) << 12 | (distance - 1):
//           copy `length` (3..18) bytes from `distance` (1..4096) bytes back.
// The stub stops when it has written as many bytes as the image holds.
// The parse is the cheapest one, so the file is as small as the format allows.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr size_t WINDOW = 4096;
constexpr size_t MIN_MATCH = 3;
constexpr size_t MAX_MATCH = 18;

struct Match {
    size_t length = 0;
    size_t distance = 0;
};

Match longest_match(const std::vector<unsigned char>& data, size_t at)
{
    Match best;
    size_t limit = std::min(MAX_MATCH, data.size() - at);
    size_t start = at > WINDOW ? at - WINDOW : 0;
    for (size_t from = at; from-- > start;) {
        size_t n = 0;
        while (n < limit && data[from + n] == data[at + n])
            ++n;
        if (n > best.length) {
            best.length = n;
            best.distance = at - from;
            if (n == limit)
                break;
        }
    }
    return best;
}

class Writer {
public:
    void literal(unsigned char byte)
    {
        begin_item(true);
        out_.push_back(byte);
    }
    void match(const Match& m)
    {
        begin_item(false);
        unsigned word = unsigned((m.length - MIN_MATCH) << 12 | (m.distance - 1));
        out_.push_back(static_cast<unsigned char>(word & 0xFF));
        out_.push_back(static_cast<unsigned char>(word >> 8));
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
    // The cheapest parse, found backwards: a literal costs 9 bits, a match
    // 17 (its flag and its word), whatever its length.
    size_t n = data.size();
    std::vector<Match> longest(n);
    for (size_t at = 0; at < n; ++at)
        longest[at] = longest_match(data, at);
    std::vector<size_t> cost(n + 1, 0), step(n + 1, 1);
    for (size_t at = n; at-- > 0;) {
        cost[at] = cost[at + 1] + 9;
        step[at] = 1;
        for (size_t len = MIN_MATCH; len <= longest[at].length; ++len) {
            if (cost[at + len] + 17 < cost[at]) {
                cost[at] = cost[at + len] + 17;
                step[at] = len;
            }
        }
    }
    Writer w;
    for (size_t at = 0; at < n; at += step[at]) {
        if (step[at] == 1) {
            w.literal(data[at]);
        } else {
            Match m = longest[at];
            m.length = step[at];
            w.match(m);
        }
    }
    std::ofstream lz(argv[2], std::ios::binary);
    lz.write(reinterpret_cast<const char*>(w.bytes().data()), std::streamsize(w.bytes().size()));
    std::ofstream inc(argv[3]);
    inc << "%define IMAGE_BYTES " << data.size() << "\n";
    if (!lz || !inc) {
        std::fprintf(stderr, "compack: cannot write the output\n");
        return 73;
    }
    return 0;
}
