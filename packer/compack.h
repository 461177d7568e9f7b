// The packed .COM format of VIDPROBE.COM and its compressor; the 8086
// unpacking stub is packer/unpack.asm.  Read front to back:
//   a flag byte for the next eight items, lowest bit first;
//   flag 1: a literal byte;
//   flag 0: a match, `length` bytes copied from `distance` bytes back:
//     1LLDDDDD                    length 2..5, distance 1..32
//     0LLLDDDD DDDDDDDD           length 3..9 (LLL 0..6), distance 1..4096
//     0111DDDD DDDDDDDD NNNNNNNN  length 10..265 (N + 10), distance 1..4096
// The stub stops when it has written as many bytes as the image holds.
#ifndef VIDPROBE_TOOLS_COMPACK_H
#define VIDPROBE_TOOLS_COMPACK_H

#include <vector>

namespace compack {

// The cheapest encoding of `image` that the format allows.
std::vector<unsigned char> compress(const std::vector<unsigned char>& image);

} // namespace compack

#endif
