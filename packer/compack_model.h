// Inside the packer: the packed format (compack.h) as the coding of each
// item, shared by the encoder and the prices that steer the parse.  Each
// coding step below is the unpacker's reading of one item, written
// as what it reads: a Sink receives bits (sink.bit), bytes (sink.byte) and
// the unpacker's instructions for them (sink.steps, as packer/unpack.asm runs
// them, each iteration of a rep string instruction counted as one).
#ifndef VIDPROBE_PACKER_COMPACK_MODEL_H
#define VIDPROBE_PACKER_COMPACK_MODEL_H

#include <cstdint>

namespace compack {

constexpr unsigned MAX_LENGTH = 65535;   // a count in CX, for rep movsb
constexpr unsigned MIN_LENGTH = 2;       // of a match at a new distance
constexpr unsigned MAX_DISTANCE = 255 * 256; // the high part 255 is the end
constexpr unsigned END_HIGH = 255;
constexpr unsigned FIRST_DISTANCE = 1;   // the last distance before any match

// The unpacker's instructions (packer/unpack.asm), for the parse's prices:
constexpr unsigned STEPS_DECISION = 3;      // getbit, and a jump on it
constexpr unsigned STEPS_NUMBER = 6;        // a number's call, start, stop bit, return
constexpr unsigned STEPS_NUMBER_LEVEL = 6;  // each bit below its top
constexpr unsigned STEPS_LITERALS = 1;      // rep movsb
constexpr unsigned STEPS_COPY = 4;          // the copy from the distance back
constexpr unsigned STEPS_NEW_DISTANCE = 6;  // the end check, the low byte, BP, the length
constexpr unsigned STEPS_LAST_DISTANCE = 1; // the jump to the copy
constexpr unsigned STEPS_REFILL_16 = 3;     // a word of bits read, every 16 bits
constexpr unsigned STEPS_START = 25;        // the registers kept, the set-up, the end

// The levels of a number: its bits below the top one.
inline unsigned number_levels(unsigned value) { return 31u - unsigned(__builtin_clz(value)); }

// A number of at least 1, from its top bit down: before each further bit
// a 1 ("one more bit"), after the last a 0.
template <class Sink>
void code_number(Sink& sink, unsigned value)
{
    unsigned top = number_levels(value);
    for (unsigned bit = top; bit-- > 0;) {
        sink.bit(1);
        sink.bit((value >> bit) & 1);
    }
    sink.bit(0);
    sink.steps(STEPS_NUMBER + STEPS_NUMBER_LEVEL * top);
}

// What the coder must know of the items before the next one.
struct CoderState {
    bool after_match = true; // the start counts as after a match
    unsigned distance = FIRST_DISTANCE;
};

// A run of literals, only after a match (or at the start).
template <class Sink>
void code_literals(Sink& sink, const unsigned char* bytes, unsigned count)
{
    sink.bit(0);
    sink.steps(STEPS_DECISION);
    code_number(sink, count);
    for (unsigned i = 0; i < count; ++i)
        sink.byte(bytes[i]);
    sink.steps(STEPS_LITERALS + count);
}

// A new distance's high part plus 1 (END_HIGH + 1 ends the data).
template <class Sink>
void code_distance_high(Sink& sink, unsigned high)
{
    sink.bit(1);
    sink.steps(STEPS_DECISION);
    code_number(sink, high + 1);
}

// A match: after literals at the last distance it needs only its length
// (1 or more); otherwise a new distance, then its length less 1.
template <class Sink>
void code_match(const CoderState& state, Sink& sink, unsigned length, unsigned distance)
{
    if (!state.after_match && distance == state.distance) {
        sink.bit(0);
        sink.steps(STEPS_DECISION + STEPS_LAST_DISTANCE);
        code_number(sink, length);
    } else {
        code_distance_high(sink, (distance - 1) >> 8);
        sink.byte(~(distance - 1) & 0xFF);
        sink.steps(STEPS_NEW_DISTANCE);
        code_number(sink, length - 1);
    }
    sink.steps(STEPS_COPY + length);
}

template <class Sink>
void code_end(Sink& sink)
{
    code_distance_high(sink, END_HIGH);
}

// One step of the parse: a literal (length 1, distance 0) or a match.
struct Item {
    unsigned length;
    unsigned distance;
};

} // namespace compack

#endif
