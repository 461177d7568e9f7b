// compack [--per-instruction N] [--most-instructions N] IN OUT.lz OUT.inc:
// compresses a .COM image for the unpacking stub packer/unpack.asm (format
// in packer/compack.h) and writes, for the stub to include, the image's
// size.  The options trade bytes for the stub's instructions
// (compack::Options).
#include "packer/compack.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

int main(int argc, char** argv)
{
    compack::Options options;
    int first = 1;
    for (; first + 1 < argc && argv[first][0] == '-'; first += 2) {
        unsigned long value = std::strtoul(argv[first + 1], nullptr, 10);
        if (std::strcmp(argv[first], "--per-instruction") == 0)
            options.per_instruction = static_cast<unsigned>(value);
        else if (std::strcmp(argv[first], "--most-instructions") == 0)
            options.most_instructions = value;
        else
            break;
    }
    if (argc - first != 3) {
        std::fprintf(stderr, "usage: compack [--per-instruction N] [--most-instructions N] IN OUT.lz OUT.inc\n");
        return 64;
    }
    std::ifstream in(argv[first], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "compack: cannot read '%s'\n", argv[first]);
        return 66;
    }
    std::vector<unsigned char> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<unsigned char> packed = compack::compress(image, options);
    std::ofstream lz(argv[first + 1], std::ios::binary);
    lz.write(reinterpret_cast<const char*>(packed.data()), std::streamsize(packed.size()));
    std::ofstream inc(argv[first + 2]);
    inc << "%define IMAGE_BYTES " << image.size() << "\n";
    if (!lz || !inc) {
        std::fprintf(stderr, "compack: cannot write the output\n");
        return 73;
    }
    return 0;
}
