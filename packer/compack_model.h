// Inside the packer: the adaptive model of the packed format (compack.h),
// shared by the range encoder, the decision counter and the price tables
// that steer the parse.  Each coding step below is the unpacking stub's
// reading of one item, written as the decisions it takes; a Sink receives
// each decision as (model slot, bit).
#ifndef VIDPROBE_PACKER_COMPACK_MODEL_H
#define VIDPROBE_PACKER_COMPACK_MODEL_H

#include <cstdint>

namespace compack {

constexpr unsigned MAX_LENGTH = 32768;   // the stub's copy loop counts down a signed word
constexpr unsigned MIN_LENGTH = 2;
constexpr unsigned MAX_DISTANCE = 65534; // distance + 1 fits the stub's word
constexpr unsigned LEVEL_SLOTS = 32;     // levels of a number, two slots each
constexpr unsigned IMAGE_ORIGIN = 0x100; // where the image runs, as a .COM
constexpr unsigned CALL_BYTES = 6;       // 66 E8 and a 32-bit displacement

// The model's slots, each an adaptive probability; the stub keeps them in
// the same order, one word each.
enum Slot : unsigned {
    LENGTH_LEVELS = 0,                                 // LEVEL_SLOTS
    DISTANCE_LEVELS = LENGTH_LEVELS + LEVEL_SLOTS,     // LEVEL_SLOTS
    MATCH_AFTER_LITERAL = DISTANCE_LEVELS + LEVEL_SLOTS,
    LITERALS = MATCH_AFTER_LITERAL + 1,                // tree nodes 1..255; node 0 is:
    SAME_DISTANCE = LITERALS,
    MATCH_AFTER_MATCH = LITERALS + 256,
    LITERALS_AFTER_MATCH = MATCH_AFTER_MATCH + 1,      // tree nodes 1..255
    SLOT_COUNT = LITERALS_AFTER_MATCH + 256,
};

// A number of at least 1, from its top bit down: before each further bit a
// decision "one more bit" (1) or "that was all" (0), each level with its
// own two slots.
template <class Sink>
void code_levels(Sink& sink, unsigned first_slot, unsigned value)
{
    int top = 31 - __builtin_clz(value);
    unsigned slot = first_slot;
    for (int bit = top - 1; bit >= 0; --bit) {
        sink.bit(slot++, 1);
        sink.bit(slot++, (value >> bit) & 1);
    }
    sink.bit(slot, 0);
}

// Eight bits, top first, each decided in the tree node of the bits above it.
template <class Sink>
void code_byte(Sink& sink, unsigned tree, unsigned byte)
{
    unsigned node = 1;
    for (int bit = 7; bit >= 0; --bit) {
        unsigned b = (byte >> bit) & 1;
        sink.bit(tree + node, b);
        node = node * 2 + b;
    }
}

// What the coder must know of the items before the next one.
struct CoderState {
    bool after_match = false;
    unsigned distance = 0;   // of the last match; 0 before the first
};

template <class Sink>
void code_literal(Sink& sink, const CoderState& state, unsigned byte, unsigned byte_at_distance)
{
    if (state.after_match) {
        sink.bit(MATCH_AFTER_MATCH, 0);
        code_byte(sink, LITERALS_AFTER_MATCH, byte ^ byte_at_distance);
    } else {
        sink.bit(MATCH_AFTER_LITERAL, 0);
        code_byte(sink, LITERALS, byte);
    }
}

// A new distance, or 0 for the end of the data.
template <class Sink>
void code_distance(Sink& sink, unsigned distance)
{
    code_levels(sink, DISTANCE_LEVELS, distance + 1);
}

// Only a match that follows a literal can take the last distance again.
inline bool codes_same_distance(const CoderState& state, unsigned distance)
{
    return !state.after_match && distance == state.distance;
}

template <class Sink>
void code_match(Sink& sink, const CoderState& state, unsigned length, unsigned distance)
{
    sink.bit(state.after_match ? MATCH_AFTER_MATCH : MATCH_AFTER_LITERAL, 1);
    bool same = codes_same_distance(state, distance);
    if (!state.after_match)
        sink.bit(SAME_DISTANCE, same);
    if (!same)
        code_distance(sink, distance);
    code_levels(sink, LENGTH_LEVELS, length - 1);
}

template <class Sink>
void code_end(Sink& sink, const CoderState& state)
{
    sink.bit(state.after_match ? MATCH_AFTER_MATCH : MATCH_AFTER_LITERAL, 1);
    if (!state.after_match)
        sink.bit(SAME_DISTANCE, 0);
    code_distance(sink, 0);
}

// One step of the parse: a literal (length 1) or a match.
struct Item {
    unsigned length;
    unsigned distance;
};

} // namespace compack

#endif
