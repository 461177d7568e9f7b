// The compressor (packer/compack.h): the cheapest parse under the format's
// prices (bits, and the unpacker's instructions at the trade asked for), found
// front to back.
#include "packer/compack.h"

#include "packer/compack_coder.h"
#include "packer/match_finder.h"

#include <algorithm>

namespace compack {

namespace {

// A match longer than this is taken only whole: that long, the longest
// match is the cheapest.
constexpr unsigned NICE_LENGTH = 96;

// Prices of what the parse chooses from, each a number of bits and of
// instructions turned into one price.
class ItemPrices {
public:
    explicit ItemPrices(const Options& options) : options_(options) {}

    // A run's first literal, after a match; each further one, which makes
    // the run's length one more.
    uint64_t first_literal() const
    {
        static const unsigned char any = 0;
        return price_of([](PricingSink& s) { code_literals(s, &any, 1); });
    }
    uint64_t next_literal(unsigned run) const
    {
        unsigned longer = number_levels(run + 1) - number_levels(run);
        PricingSink s;
        s.byte(0);
        s.steps(1); // one more rep movsb iteration
        for (unsigned i = 0; i < 2 * longer; ++i)
            s.bit(0);
        s.steps(STEPS_NUMBER_LEVEL * longer);
        return price(options_, s);
    }

    uint64_t match(const CoderState& state, unsigned length, unsigned distance) const
    {
        return price_of([&](PricingSink& s) { code_match(state, s, length, distance); });
    }

private:
    template <class Code>
    uint64_t price_of(Code code) const
    {
        PricingSink sink;
        code(sink);
        return price(options_, sink);
    }

    const Options& options_;
};

// One of the cheapest ways found to a position: after a run of literals
// (so `run` long) or after a match, and with the last distance, which
// matters for what follows; each position keeps the cheapest few with
// different last distances of each kind.
struct Arrival {
    uint64_t cost = UINT64_MAX;
    Item last{0, 0};
    unsigned distance = FIRST_DISTANCE;
    unsigned run = 0;
    bool came_after_match = false; // and which of its kind the item left
    unsigned came_rank = 0;
};

constexpr unsigned ALTERNATIVES = 3;

class Parser {
public:
    Parser(const std::vector<unsigned char>& image, const MatchTable& matches, const ItemPrices& prices)
        : image_(image), matches_(matches), prices_(prices), arrivals_(2 * ALTERNATIVES * (image.size() + 1))
    {
    }

    std::vector<Item> cheapest()
    {
        size_t n = image_.size();
        arrival(0, true, 0).cost = 0;
        for (size_t at = 0; at < n; ++at)
            for (bool after_match : {true, false})
                for (unsigned rank = 0; rank < ALTERNATIVES && arrival(at, after_match, rank).cost != UINT64_MAX; ++rank)
                    leave(at, after_match, rank);
        std::vector<Item> items;
        bool after_match = arrival(n, true, 0).cost <= arrival(n, false, 0).cost;
        unsigned rank = 0;
        for (size_t at = n; at > 0;) {
            const Arrival& a = arrival(at, after_match, rank);
            items.push_back(a.last);
            at -= a.last.length;
            after_match = a.came_after_match;
            rank = a.came_rank;
        }
        std::reverse(items.begin(), items.end());
        return items;
    }

private:
    struct From {
        size_t at;
        CoderState state;
        unsigned rank;
        unsigned run;
        uint64_t cost;
    };

    Arrival& arrival(size_t at, bool after_match, unsigned rank)
    {
        return arrivals_[(2 * at + after_match) * ALTERNATIVES + rank];
    }

    void leave(size_t at, bool after_match, unsigned rank)
    {
        const Arrival& a = arrival(at, after_match, rank);
        From from{at, {after_match, a.distance}, rank, a.run, a.cost};
        if (after_match)
            arrive(from, from.cost + prices_.first_literal(), {1, 0});
        else if (a.run < MAX_LENGTH)
            arrive(from, from.cost + prices_.next_literal(a.run), {1, 0});
        unsigned same_listed_from = NICE_LENGTH + 1;
        for (const Match* m = matches_.begin(at); m != matches_.end(at); ++m) {
            unsigned shortest = m == matches_.begin(at) ? MIN_LENGTH : m[-1].length + 1;
            if (m->distance == a.distance)
                same_listed_from = std::min(same_listed_from, shortest);
            leave_by_match(from, m->distance, shortest, m->length);
        }
        if (!after_match)
            leave_by_same_distance(from, same_listed_from - 1);
    }

    // Into the row of the item's kind at its end: a new last distance, or a
    // cheaper way to one the row has, in cost order.
    void arrive(const From& from, uint64_t cost, Item item)
    {
        bool after_match = item.distance != 0;
        unsigned distance = after_match ? item.distance : from.state.distance;
        unsigned run = after_match ? 0 : (from.state.after_match ? 1 : from.run + 1);
        Arrival* row = &arrival(from.at + item.length, after_match, 0);
        unsigned rank = 0;
        while (rank < ALTERNATIVES - 1 && row[rank].cost != UINT64_MAX && row[rank].distance != distance)
            ++rank;
        if (cost >= row[rank].cost)
            return;
        row[rank] = {cost, item, distance, run, from.state.after_match, from.rank};
        for (; rank > 0 && row[rank].cost < row[rank - 1].cost; --rank)
            std::swap(row[rank], row[rank - 1]);
    }

    // The last distance again, from length 1 up to `longest` (the lengths
    // the table gives a nearer distance); beyond NICE_LENGTH the table's
    // own matches take over.
    void leave_by_same_distance(const From& from, unsigned longest)
    {
        if (from.state.distance > from.at)
            return;
        size_t limit = std::min<size_t>(longest, image_.size() - from.at);
        uint32_t length = match_length(image_, from.at, from.state.distance, limit);
        if (length >= 1)
            leave_by_match(from, from.state.distance, 1, length);
    }

    void leave_by_match(const From& from, unsigned distance, unsigned shortest, unsigned longest)
    {
        if (longest > NICE_LENGTH)
            shortest = longest;
        for (unsigned length = shortest; length <= longest; ++length)
            arrive(from, from.cost + prices_.match(from.state, length, distance), {length, distance});
    }

    const std::vector<unsigned char>& image_;
    const MatchTable& matches_;
    const ItemPrices& prices_;
    std::vector<Arrival> arrivals_;
};

} // namespace

namespace {

// The worth per instruction beyond which the search stops: there the
// parse takes the fewest items it can.
constexpr unsigned MOST_WORTH = 4096;

std::vector<Item> cheapest_parse(const std::vector<unsigned char>& image, const MatchTable& matches,
                                 unsigned per_instruction)
{
    Options options;
    options.per_instruction = per_instruction;
    ItemPrices prices(options);
    return Parser(image, matches, prices).cheapest();
}

} // namespace

std::vector<unsigned char> compress(const std::vector<unsigned char>& image, const Options& options)
{
    MatchTable matches(image);
    std::vector<Item> items = cheapest_parse(image, matches, options.per_instruction);
    if (options.most_instructions != 0 && unpacker_instructions(image, items) > options.most_instructions) {
        // Fewer instructions cost more bytes: the least worth that keeps
        // within the count, between one that does not and one that does.
        unsigned low = options.per_instruction, high = MOST_WORTH;
        std::vector<Item> fast = cheapest_parse(image, matches, high);
        while (high - low > 1) {
            unsigned middle = low + (high - low) / 2;
            std::vector<Item> tried = cheapest_parse(image, matches, middle);
            if (unpacker_instructions(image, tried) <= options.most_instructions) {
                high = middle;
                fast = tried;
            } else {
                low = middle;
            }
        }
        items = fast;
    }
    std::vector<unsigned char> packed = encode(image, items);
    // Bytes that do not pack (noise) go as one run of literals, when that
    // is shorter: a packed form is never more than a few bytes longer than
    // its image (MOST_BYTES_OVER), and the run is the fewest instructions.
    if (!image.empty() && image.size() <= MAX_LENGTH) {
        std::vector<unsigned char> literals = encode(image, std::vector<Item>(image.size(), Item{1, 0}));
        if (literals.size() < packed.size())
            packed = literals;
    }
    return packed;
}

} // namespace compack
