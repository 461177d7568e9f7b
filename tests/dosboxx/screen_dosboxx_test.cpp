// The text-screen library on DOSBox-X against the simulated PC: every
// script of tests/scripts played by SCRPLAY.COM and by the same player on
// the simulated PC set up like the machine, byte for byte, as on DOSBox:
// in mode 7 on the monochrome machines (the scripts drawing at B000h), in
// mode 3 on the others.
//
// The simulated PC has no CGA, PCjr or Tandy of its own.  It stands in for
// them with its EGA with the data area's EGA byte zero, as VIDPROBE's
// captures of them are replayed: their BIOS has no palette functions, and
// of the EGA's only the setting (AX = 1000h) differs, which nothing the
// scripts do can see, since the EGA cannot read its palette back either.
#include "tests/support/dos_batch.h"
#include "tests/dosboxx/dosboxx_machines.h"

#include <gtest/gtest.h>

namespace {

struct MachineCase {
    const char* machine;
    sim::Adapter adapter;
    int ega_info_byte; // 0040:0087 as its BIOS leaves it
};

sim::MachineConfig simulated(const MachineCase& m)
{
    sim::MachineConfig c;
    c.adapter = m.adapter;
    c.ega_info_byte = m.ega_info_byte;
    if (m.adapter == sim::Adapter::vga)
        c.video_rom = sim::video_rom_preset(sim::RomPreset::vga);
    dosboxx::model_dosbox_x(c, m.machine);
    return c;
}

class LibraryOnDosboxX : public ::testing::TestWithParam<MachineCase> {};

TEST_P(LibraryOnDosboxX, ScriptsGiveTheSameDumpsAsOnTheSimulatedPc)
{
    const MachineCase& m = GetParam();
    dosbox::Session s = dosboxx::session(m.machine, "386", {"SCRPLAY.COM", "SCRDUMP.COM", "SETMODE.COM"});
    s.lines = dos_batch::library_lines(s.folder, m.adapter);
    std::string problem;
    ASSERT_TRUE(dosbox::run(s, problem)) << problem;

    dos_batch::expect_library_scripts(s.folder, simulated(m), std::string("DOSBox-X ") + m.machine);
    if (!HasFailure())
        dosbox::remove_folder(s.folder);
}

INSTANTIATE_TEST_SUITE_P(Machines, LibraryOnDosboxX,
                         ::testing::Values(MachineCase{"mda", sim::Adapter::mga, 0},
                                           MachineCase{"hercules", sim::Adapter::mga, 0},
                                           MachineCase{"cga", sim::Adapter::ega, 0},
                                           MachineCase{"tandy", sim::Adapter::ega, 0},
                                           MachineCase{"ega", sim::Adapter::ega, -1},
                                           MachineCase{"vgaonly", sim::Adapter::vga, -1}),
                         [](const ::testing::TestParamInfo<MachineCase>& p) {
                             return std::string(p.param.machine) + "_mode" +
                                    (p.param.adapter == sim::Adapter::mga ? "7" : "3");
                         });

} // namespace
