// Video BIOS ROM images for the simulated PC: an option-ROM header (55h AAh,
// size in 512-byte blocks) and the maker's identification text where the
// real ROMs of these chips carry it.
#include "sim/sim_pc.h"

#include <cstring>

namespace sim {

namespace {

std::vector<uint8_t> blank_rom(uint8_t blocks)
{
    std::vector<uint8_t> rom(size_t(blocks) * 512, 0x00);
    rom[0] = 0x55;
    rom[1] = 0xAA;
    rom[2] = blocks;
    rom[3] = 0xEB; // jmp short to the initialisation code
    rom[4] = 0x4B;
    return rom;
}

void place(std::vector<uint8_t>& rom, size_t offset, const char* text)
{
    std::memcpy(&rom[offset], text, std::strlen(text));
}

} // namespace

std::vector<uint8_t> video_rom_preset(RomPreset preset)
{
    std::vector<uint8_t> rom;
    switch (preset) {
    case RomPreset::et4000:
        rom = blank_rom(0x40);
        place(rom, 0x1E, "IBM COMPATIBLE");
        place(rom, 0x76, "Tseng Laboratories, Inc. ET4000");
        break;
    case RomPreset::et3000:
        rom = blank_rom(0x30);
        place(rom, 0x1E, "IBM COMPATIBLE");
        place(rom, 0x76, "Tseng Laboratories, Inc. ET3000");
        break;
    case RomPreset::s3:
        rom = blank_rom(0x40);
        place(rom, 0x1E, "IBM COMPATIBLE");
        place(rom, 0x4B, " S3 86C801/805 Video BIOS");
        break;
    case RomPreset::vga:
        rom = blank_rom(0x40);
        place(rom, 0x1E, "IBM VGA Compatible BIOS");
        break;
    case RomPreset::ega:
        rom = blank_rom(0x20);
        place(rom, 0x1E, "IBM EGA BIOS");
        break;
    }
    return rom;
}

} // namespace sim
