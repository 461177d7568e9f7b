// The compressor (packer/compack.h): the cheapest parse under the prices of
// the model's decisions, found front to back; the prices come from the
// previous parse's statistics, round after round while the coding shrinks.
#include "packer/compack.h"

#include "packer/compack_coder.h"
#include "packer/match_finder.h"

#include <algorithm>

namespace compack {

namespace {

// Rounds of parsing under the last round's prices, while they pay.
constexpr unsigned MOST_ROUNDS = 8;
// A match longer than this is taken only whole: that long, the longest
// match is the cheapest.
constexpr unsigned NICE_LENGTH = 96;

// The price of each number by levels up to `largest` in the row of slots
// from `first`: a number's bits are those of its half and one more.
std::vector<uint32_t> level_prices(const Prices& prices, unsigned first, size_t largest)
{
    std::vector<uint32_t> before_stop(largest + 1, 0), total(largest + 1, 0);
    for (size_t value = 1; value <= largest; ++value) {
        unsigned level = 31u - unsigned(__builtin_clz(unsigned(value)));
        if (value > 1) {
            unsigned slot = first + 2 * (level - 1);
            before_stop[value] = before_stop[value / 2] + prices.bit_price[slot][1] + prices.bit_price[slot + 1][value & 1];
        }
        total[value] = before_stop[value] + prices.bit_price[first + 2 * level][0];
    }
    return total;
}

// Prices of whole items from a table of decision prices.
class ItemPrices {
public:
    ItemPrices(const Prices& prices, size_t image_bytes) : prices_(prices)
    {
        for (unsigned byte = 0; byte < 256; ++byte) {
            literal_[0][byte] = price_of([&](PricingSink& s) { code_byte(s, LITERALS, byte); });
            literal_[1][byte] = price_of([&](PricingSink& s) { code_byte(s, LITERALS_AFTER_MATCH, byte); });
        }
        length_ = level_prices(prices, LENGTH_LEVELS, std::min<size_t>(image_bytes, MAX_LENGTH));
        distance_ = level_prices(prices, DISTANCE_LEVELS, std::min<size_t>(image_bytes, MAX_DISTANCE) + 1);
    }

    uint32_t literal(const CoderState& state, unsigned byte, unsigned before) const
    {
        return decision(state.after_match ? MATCH_AFTER_MATCH : MATCH_AFTER_LITERAL, 0) +
               (state.after_match ? literal_[1][byte ^ before] : literal_[0][byte]);
    }

    // Everything of a match but its length.
    uint32_t match_head(const CoderState& state, unsigned distance) const
    {
        if (state.after_match)
            return decision(MATCH_AFTER_MATCH, 1) + distance_price(distance);
        bool same = codes_same_distance(state, distance);
        return decision(MATCH_AFTER_LITERAL, 1) + decision(SAME_DISTANCE, same) + (same ? 0 : distance_price(distance));
    }

    uint32_t length(unsigned length) const { return length_[length - 1]; }

private:
    uint32_t decision(unsigned slot, unsigned b) const { return prices_.bit_price[slot][b]; }
    uint32_t distance_price(unsigned distance) const { return distance_[distance + 1]; }

    template <class Code>
    uint32_t price_of(Code code) const
    {
        PricingSink sink{prices_};
        code(sink);
        return sink.total;
    }

    const Prices& prices_;
    uint32_t literal_[2][256];
    std::vector<uint32_t> length_, distance_;
};

// One of the cheapest ways found to a position: the coder there is after a
// literal or after a match, and the last distance matters for what follows,
// so each position keeps the cheapest few with different last distances of
// each kind.
struct Arrival {
    uint64_t cost = UINT64_MAX;
    Item last{0, 0};
    unsigned distance = 0;
    bool came_after_match = false;   // and which of its kind the item left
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
        arrival(0, false, 0).cost = 0;
        for (size_t at = 0; at < n; ++at)
            for (bool after_match : {false, true})
                for (unsigned rank = 0; rank < ALTERNATIVES && arrival(at, after_match, rank).cost != UINT64_MAX; ++rank)
                    leave(at, after_match, rank);
        std::vector<Item> items;
        bool after_match = arrival(n, true, 0).cost < arrival(n, false, 0).cost;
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
        uint64_t cost;
    };

    Arrival& arrival(size_t at, bool after_match, unsigned rank)
    {
        return arrivals_[(2 * at + after_match) * ALTERNATIVES + rank];
    }

    void leave(size_t at, bool after_match, unsigned rank)
    {
        const Arrival& a = arrival(at, after_match, rank);
        From from{at, {after_match, a.distance}, rank, a.cost};
        unsigned before = after_match ? image_[at - a.distance] : 0;
        arrive(from, from.cost + prices_.literal(from.state, image_[at], before), {1, 0});
        unsigned same_listed_from = NICE_LENGTH + 1;
        for (const Match* m = matches_.begin(at); m != matches_.end(at); ++m) {
            unsigned shortest = m == matches_.begin(at) ? MIN_LENGTH : m[-1].length + 1;
            if (m->distance == a.distance)
                same_listed_from = std::min(same_listed_from, shortest);
            leave_by_match(from, m->distance, shortest, m->length);
        }
        if (!after_match && a.distance != 0)
            leave_by_same_distance(from, same_listed_from - 1);
    }

    // Into the row of the item's kind at its end: a new last distance, or a
    // cheaper way to one the row has, in cost order.
    void arrive(const From& from, uint64_t cost, Item item)
    {
        bool after_match = item.length > 1;
        unsigned distance = after_match ? item.distance : from.state.distance;
        Arrival* row = &arrival(from.at + item.length, after_match, 0);
        unsigned rank = 0;
        while (rank < ALTERNATIVES - 1 && row[rank].cost != UINT64_MAX && row[rank].distance != distance)
            ++rank;
        if (cost >= row[rank].cost)
            return;
        row[rank] = {cost, item, distance, from.state.after_match, from.rank};
        for (; rank > 0 && row[rank].cost < row[rank - 1].cost; --rank)
            std::swap(row[rank], row[rank - 1]);
    }

    // The last distance again for the lengths the table gives a nearer
    // distance (up to `longest`); beyond NICE_LENGTH the table's own
    // matches take over.
    void leave_by_same_distance(const From& from, unsigned longest)
    {
        if (from.state.distance > from.at)
            return;
        size_t limit = std::min<size_t>(longest, image_.size() - from.at);
        uint32_t length = match_length(image_, from.at, from.state.distance, limit);
        if (length >= MIN_LENGTH)
            leave_by_match(from, from.state.distance, MIN_LENGTH, length);
    }

    void leave_by_match(const From& from, unsigned distance, unsigned shortest, unsigned longest)
    {
        uint64_t head = from.cost + prices_.match_head(from.state, distance);
        if (longest > NICE_LENGTH)
            shortest = longest;
        for (unsigned length = shortest; length <= longest; ++length)
            arrive(from, head + prices_.length(length), {length, distance});
    }

    const std::vector<unsigned char>& image_;
    const MatchTable& matches_;
    const ItemPrices& prices_;
    std::vector<Arrival> arrivals_;
};

} // namespace

std::vector<unsigned char> compress(const std::vector<unsigned char>& program)
{
    std::vector<unsigned char> image = with_call_targets(program);
    MatchTable matches(image);
    Prices prices;
    std::vector<unsigned char> best;
    for (unsigned round = 0; round < MOST_ROUNDS; ++round) {
        ItemPrices item_prices(prices, image.size());
        std::vector<Item> items = Parser(image, matches, item_prices).cheapest();
        std::vector<unsigned char> packed = encode(image, items);
        if (round > 0 && packed.size() >= best.size())
            break;
        best = packed;
        prices = Prices(count_decisions(image, items));
    }
    return best;
}

} // namespace compack
