// The simulated PCs the tests set up (the three adapters with their ROMs,
// a recorded machine, a ROM with texts placed in it), a screen row as
// bytes, and a case's description as a test name.
#ifndef VIDPROBE_TESTS_SIM_MACHINES_H
#define VIDPROBE_TESTS_SIM_MACHINES_H

#include "tools/capture_machine.h"
#include "sim/sim_pc.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace testing_support {

inline sim::MachineConfig vga_machine(sim::RomPreset rom = sim::RomPreset::s3)
{
    sim::MachineConfig c;
    c.adapter = sim::Adapter::vga;
    c.video_rom = sim::video_rom_preset(rom);
    return c;
}

inline sim::MachineConfig ega_machine()
{
    sim::MachineConfig c;
    c.adapter = sim::Adapter::ega;
    c.video_rom = sim::video_rom_preset(sim::RomPreset::ega);
    return c;
}

inline sim::MachineConfig mga_machine()
{
    sim::MachineConfig c;
    c.adapter = sim::Adapter::mga;
    return c;
}

// A real machine kept under tests/machines/: what VPCAPT captured on one of
// DOSBox's machine types (tested_dosbox_types(),
// tests/support/machine_list.h).
inline std::string recorded_machine_path(const std::string& name)
{
    return std::string(VIDPROBE_SOURCE_DIR) + "/tests/machines/" + name + ".cap";
}

inline sim::MachineConfig recorded_machine(const std::string& name)
{
    sim::MachineConfig c;
    std::string problem;
    if (!tools::load_capture_file(recorded_machine_path(name), c, problem)) {
        std::fprintf(stderr, "recorded machine: %s\n", problem.c_str());
        std::abort();
    }
    return c;
}

// A case's description as a test name: its letters and digits, words run
// together ("resident 0 on DOSBox's VGA" gives Resident0OnDOSBoxsVGA).
inline std::string readable_name(const char* description)
{
    std::string name;
    bool word_start = true;
    for (const char* p = description; *p != '\0'; ++p) {
        char c = *p;
        bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum) {
            word_start = word_start || c != '\'';
            continue;
        }
        name.push_back(word_start && c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c);
        word_start = false;
    }
    return name;
}

// A ROM of 32 KB or 24 KB (header size byte) with texts placed in it.
inline std::vector<uint8_t> rom_with(uint8_t size_byte, std::vector<std::pair<size_t, std::string>> texts)
{
    std::vector<uint8_t> rom(0x8000, 0);
    rom[0] = 0x55;
    rom[1] = 0xAA;
    rom[2] = size_byte;
    for (auto& [at, text] : texts)
        for (size_t i = 0; i < text.size(); ++i)
            rom[at + i] = uint8_t(text[i]);
    return rom;
}

// The characters of one screen row (0-based) as bytes.
inline std::string row_bytes(const sim::SimPC& pc, int row)
{
    std::string s;
    for (int col = 0; col < 80; ++col)
        s.push_back(char(pc.cell_char(row, col)));
    return s;
}

} // namespace testing_support

#endif
