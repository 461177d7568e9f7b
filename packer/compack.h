// The packed format of VIDPROBE.COM and its compressor; the 8086 unpacking
// stub is packer/unpack.asm.
//
// The image is a parse into literals and matches (`length` bytes copied
// from `distance` bytes back), and every choice the stub makes on the way
// is a binary decision read from one range-coded stream of bytes:
//
// Decoder: a 16-bit range and a 16-bit code, starting at 1 and 0.  Before
//   each decision, when the range is below 256, both move up a byte and
//   the next byte of the data fills the code's low byte.  The data ends
//   as soon as every decision is settled: the stub may read a byte more.  A decision on a
//   slot holding P (256..65280, each slot starts at 32768) splits the range
//   at B = range * P / 65536 (rounded down): a code below B decides 1, the
//   range becomes B and P rises by (65280 - P) / 32; else it decides 0,
//   code and range lose B and P falls by (P - 256) / 32 (both rounded down).
//
// Items: the stub is either after a literal (also at the start) or after
//   a match; the first decision of an item, in a slot for each, is 1 for a
//   match.
//   - A literal after a literal: eight decisions, top bit first, each in
//     the slot of a 256-node tree (node 1 first, then 2n + bit) that the
//     bits above it lead to.  After a match the same in a second tree gives
//     the byte XOR the byte at the match's distance back.
//   - A match after a literal first decides whether it takes the last
//     match's distance again (1).  Otherwise, and always after a match,
//     comes a new distance plus 1, by levels (below); a distance of 0 ends
//     the data.  Then the length less 1, by levels.
//   - A number by levels, in a row of slots of its own: it starts at 1;
//     before each further bit a decision whether there is one (1), then
//     the bit; each level takes the next two slots.
// Lengths are 2..32768 and distances 1..65534; the stub stops at the end.
//
// Calls: what is packed is the image with each 32-bit near call holding its
// target less 6, so that calls to one routine repeat each other.  Front to back,
// wherever the image (as changed so far) has 66 E8 at offset p with six
// bytes from p on, the 32-bit word at p + 2 grows by 100h + p, the call's
// address in a .COM.  The stub undoes it from back to front.
#ifndef VIDPROBE_PACKER_COMPACK_H
#define VIDPROBE_PACKER_COMPACK_H

#include <vector>

namespace compack {

// The smallest encoding of `image` that the parse finds.
std::vector<unsigned char> compress(const std::vector<unsigned char>& image);

} // namespace compack

#endif
