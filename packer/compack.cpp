// compack [--per-instruction N] IN OUT.lz OUT.inc: compresses a .COM image
// for the unpacking stub packer/unpack.asm (format in packer/compack.h) and
// writes, for the stub to include, the image's size.  N trades bytes for
// the stub's instructions (compack::Options).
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
    if (argc == 6 && std::strcmp(argv[1], "--per-instruction") == 0) {
        options.per_instruction = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
        first = 3;
    }
    if (argc - first != 3) {
        std::fprintf(stderr, "usage: compack [--per-instruction N] IN OUT.lz OUT.inc\n");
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
