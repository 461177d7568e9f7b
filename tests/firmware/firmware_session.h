// Running the DOS programs on real PC firmware: one run is one fresh boot
// of QEMU (SeaBIOS and its VGA BIOS) or Bochs (the Bochs BIOS and the LGPL
// VGABIOS) from the test boot disk of tests/boot/, in a folder of its own,
// so runs can go in parallel.
#ifndef VIDPROBE_TESTS_FIRMWARE_FIRMWARE_SESSION_H
#define VIDPROBE_TESTS_FIRMWARE_FIRMWARE_SESSION_H

#include "tests/firmware/boot_disk.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace firmware {

enum class Emulator { qemu, bochs };

// A VGA ROM made from a packaged one: its size byte, and a text put at an
// offset, the checksums made right again.
struct RomPatch {
    uint8_t size_byte = 0;
    std::string text;
    size_t offset = 0;
};

struct Machine {
    std::string name;             // for test names and messages
    Emulator emulator = Emulator::qemu;
    std::string display;          // QEMU: -vga std|cirrus; Bochs: vga extension vbe|cirrus
    std::filesystem::path vga_rom; // Bochs: the VGA ROM file
    bool patched = false;          // Bochs: the ROM with `patch` applied
    RomPatch patch;
};

// For test names and failure messages: the machine's name.
inline void PrintTo(const Machine& m, std::ostream* os) { *os << m.name; }

// QEMU std and cirrus, Bochs VGA and Cirrus, and Bochs's VGA with ROMs
// patched to carry the ET4000, ET3000 and S3 marks.
std::vector<Machine> machines();

// The ROM with the patch: the text at its offset and the size byte at 2,
// then one byte in the ROM's first size x 512 bytes and one after them set
// so that both parts sum to zero (the BIOS sums the first, Bochs the whole
// file).
std::string patched_rom(std::string rom, const RomPatch& patch);

// Boots the machine with the job; false (and why) when the emulator is not
// installed, failed, did not end in time or sent no end record.
bool run(const Machine& m, const Job& job, Report& report, std::string& problem);

// The contents of a built DOS program or boot disk part (build/dos).
std::string built_file(const std::string& name);

// A new empty folder of its own under the temporary folder.
std::filesystem::path scratch_folder(const std::string& name);

} // namespace firmware

#endif
