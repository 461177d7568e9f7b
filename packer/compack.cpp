// compack [--per-instruction N] [--most-instructions N] IN OUT: packs the
// bytes of IN (VIDPROBE.COM's on-demand part) for the unpacker
// packer/unpack.asm, in the format of packer/compack.h.  The options trade
// bytes for the unpacker's instructions (compack::Options).  The packed
// form must fit the room that the link leaves for it (com.ld): at most
// compack::MOST_BYTES_OVER bytes more than IN.
#include "packer/compack.h"
#include "runtime/sysexits.h"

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
    if (argc - first != 2) {
        std::fprintf(stderr, "usage: compack [--per-instruction N] [--most-instructions N] IN OUT\n");
        return EXIT_USAGE;
    }
    std::ifstream in(argv[first], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "compack: cannot read '%s'\n", argv[first]);
        return EXIT_NO_INPUT;
    }
    std::vector<unsigned char> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<unsigned char> packed = compack::compress(image, options);
    if (packed.size() > image.size() + compack::MOST_BYTES_OVER) {
        std::fprintf(stderr, "compack: '%s' packs into %zu bytes, more than its %zu and %u\n", argv[first],
                     packed.size(), image.size(), compack::MOST_BYTES_OVER);
        return EXIT_DATA_ERROR;
    }
    std::ofstream out(argv[first + 1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(packed.data()), std::streamsize(packed.size()));
    if (!out) {
        std::fprintf(stderr, "compack: cannot write '%s'\n", argv[first + 1]);
        return EXIT_CANT_CREATE;
    }
    return 0;
}
