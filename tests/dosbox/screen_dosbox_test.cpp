// The text-screen library on DOS against the simulated PC: every script of
// tests/scripts is played by SCRPLAY.COM in DOSBox and by the same player
// on a simulated PC set up like that DOSBox machine.  Exit status, returned
// values, every dump file and the screen left at the end must be equal byte
// for byte.  A script added to the folder is picked up.  Scripts name the
// colour text segment, 0xB800; on the monochrome machine they are played
// with 0xB000 in its place, so that they draw where that adapter shows.
#include "tests/support/dos_batch.h"
#include "tests/support/dosbox_session.h"

#include <gtest/gtest.h>

namespace {

// The simulated PC the scripts are compared with.
sim::MachineConfig simulated(sim::Adapter adapter)
{
    sim::MachineConfig c;
    dosbox::model_dosbox(c);
    c.adapter = adapter;
    if (adapter == sim::Adapter::vga)
        c.video_rom = sim::video_rom_preset(sim::RomPreset::vga);
    // Known difference: after setting mode 7, DOSBox's BIOS gives the
    // cursor lines 6 to 7, where the IBM BIOS (and the simulated one) gives
    // 11 to 12 for the monochrome adapter's 14-line characters.
    if (adapter == sim::Adapter::mga)
        c.cursor_shape = 0x0607;
    return c;
}

struct MachineCase {
    const char* dosbox_machine;
    sim::Adapter adapter;
};

class LibraryOnDosbox : public ::testing::TestWithParam<MachineCase> {};

TEST_P(LibraryOnDosbox, ScriptsGiveTheSameDumpsAsOnTheSimulatedPc)
{
    const MachineCase& m = GetParam();
    dosbox::Session s;
    s.machine = m.dosbox_machine;
    s.folder = dosbox::fresh_folder(std::string("lib-") + m.dosbox_machine);
    for (const char* program : {"SCRPLAY.COM", "SCRDUMP.COM", "SETMODE.COM"})
        dosbox::copy_program(s, program);
    s.lines = dos_batch::library_lines(s.folder, m.adapter);
    std::string problem;
    ASSERT_TRUE(dosbox::run(s, problem)) << problem;

    dos_batch::expect_library_scripts(s.folder, simulated(m.adapter), std::string("DOSBox ") + m.dosbox_machine);
    if (!HasFailure())
        dosbox::remove_folder(s.folder);
}

INSTANTIATE_TEST_SUITE_P(Machines, LibraryOnDosbox,
                         ::testing::Values(MachineCase{"vgaonly", sim::Adapter::vga},
                                           MachineCase{"svga_s3", sim::Adapter::vga},
                                           MachineCase{"hercules", sim::Adapter::mga}),
                         [](const ::testing::TestParamInfo<MachineCase>& p) {
                             return std::string(p.param.dosbox_machine);
                         });

} // namespace
