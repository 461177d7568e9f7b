// boot-layout OUT.inc: writes the boot disk's layout (layout.h) as the
// constants the boot sector and the monitor include.
#include "tests/boot/layout.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: boot-layout OUT.inc\n");
        return 64;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 73;
    }
    std::fprintf(out, "; The test boot disk's layout, written by boot-layout from tests/boot/layout.h.\n");
    using namespace boot_layout;
#define BOOT_LAYOUT_EQU(name, value) std::fprintf(out, "%-20s equ 0x%X\n", #name, unsigned(name));
    BOOT_LAYOUT(BOOT_LAYOUT_EQU)
#undef BOOT_LAYOUT_EQU
    if (std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 74;
    }
    return 0;
}
