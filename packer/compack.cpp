// compack IN OUT.lz OUT.inc: compresses a .COM image for the unpacking
// stub packer/unpack.asm (format in packer/compack.h) and writes, for the
// stub to include, the image's size and where the model keeps each slot.
#include "packer/compack.h"
#include "packer/compack_model.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

void write_slots(std::ofstream& inc)
{
    using namespace compack;
    const struct {
        const char* name;
        unsigned slot;
    } slots[] = {
        {"LENGTH_LEVELS", LENGTH_LEVELS},
        {"DISTANCE_LEVELS", DISTANCE_LEVELS},
        {"MATCH_AFTER_LITERAL", MATCH_AFTER_LITERAL},
        {"LITERALS", LITERALS},
        {"SAME_DISTANCE", SAME_DISTANCE},
        {"MATCH_AFTER_MATCH", MATCH_AFTER_MATCH},
        {"LITERALS_AFTER_MATCH", LITERALS_AFTER_MATCH},
        {"COUNT", SLOT_COUNT},
    };
    for (const auto& s : slots)
        inc << "%define SLOT_" << s.name << " " << s.slot << "\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: compack IN OUT.lz OUT.inc\n");
        return 64;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "compack: cannot read '%s'\n", argv[1]);
        return 66;
    }
    std::vector<unsigned char> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<unsigned char> packed = compack::compress(image);
    std::ofstream lz(argv[2], std::ios::binary);
    lz.write(reinterpret_cast<const char*>(packed.data()), std::streamsize(packed.size()));
    std::ofstream inc(argv[3]);
    inc << "%define IMAGE_BYTES " << image.size() << "\n";
    write_slots(inc);
    if (!lz || !inc) {
        std::fprintf(stderr, "compack: cannot write the output\n");
        return 73;
    }
    return 0;
}
