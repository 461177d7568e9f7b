// The packed format of VIDPROBE.COM's on-demand part and its compressor;
// the unpacker, 8086 code in the image, is packer/unpack.asm.
//
// The image is a parse into runs of literals and matches (`length` bytes
// copied from `distance` bytes back), read by the unpacker from one stream of
// bytes in which words of bits stand among the plain bytes:
//
// Bits: the unpacker takes a word (two bytes, little-endian) from the stream
//   when it needs a bit and has none left, and uses its bits from the top
//   down; the bytes of the stream are otherwise read in turn, so a word
//   lies where the stream stood when its first bit was needed.
// Numbers of at least 1: the bits below the top one, each after a 1
//   ("one more"), and a 0 after them: 1 is "0", 2 is "100", 3 is "110".
// Items: after a match (and at the start), a 0 is a run of literals: its
//   length as a number, then its bytes.  After a run of literals a 0 is a
//   match at the last match's distance (1 before the first): its length as
//   a number.  After either, a 1 is a match at a new distance: the distance
//   less 1 split in a high part and a low byte, the high part plus 1 as a
//   number (256 ends the data, with nothing after it), the low byte
//   complemented (so that the unpacker has minus the distance at once), and
//   the length less 1 as a number.  Lengths are 1..65535 (2..65535 at a
//   new distance), distances 1..65280.
//
// No decision needs more than a shift, an add and a jump: the unpacker reads
// a bit in two instructions and copies literals and matches with rep movsb.
#ifndef VIDPROBE_PACKER_COMPACK_H
#define VIDPROBE_PACKER_COMPACK_H

#include <cstdint>
#include <vector>

namespace compack {

struct Options {
    // What an instruction of the unpacker is worth, in 1/256 bit: 0 packs
    // smallest, more trades bytes for a faster start.
    unsigned per_instruction = 0;
    // When not 0: the least worth per instruction (found by halving, from
    // `per_instruction` on) at which unpacking takes at most this many
    // instructions, as the format's model counts them (each iteration of a
    // rep string instruction one).
    uint64_t most_instructions = 0;
};

// The most that compack lets a packed form exceed the bytes it packs: a run
// of literals and the end take a few bytes more.  The link leaves this
// much room beyond the part's own size (machine/dos/com.ld's
// __packing_slack), and the build checks that the packed part fits it.
constexpr unsigned MOST_BYTES_OVER = 16;

// The smallest encoding of `image` that the parse finds at that trade.
std::vector<unsigned char> compress(const std::vector<unsigned char>& image, const Options& options = Options());

} // namespace compack

#endif
