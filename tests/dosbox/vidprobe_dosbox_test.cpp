// VIDPROBE.COM on DOSBox's machine types, and the same runs on a simulated
// PC set up with what DOSBox's machine shows the probes (its video ROM, the
// BIOS data byte 0040:0087, its answer to the functionality/state call):
// the exit status, the redirected output, the screen and the requests the
// Chinese stand-in received must be the same, for every case of the table
// that the QEMU and Bochs tests run too.
//
// Each machine type is one DOSBox session running one batch file, the cases
// one after another; the resident stand-ins are loaded for a case and
// switched off after it.
#include "tests/dosbox/dos_batch.h"
#include "tests/dosbox/dosbox_session.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Known difference: DOSBox's BIOS fills 0040:0087 on every machine type,
// its "hercules" too (60h), where a monochrome adapter's BIOS leaves it zero;
// so VIDPROBE reports an EGA (1) there.  Configured with that byte, the
// simulated monochrome adapter does the same.  DOSBox's SVGA ROMs carry
// "S3 86C764" at 3Fh and " Tseng " at 75h, not the texts real ET4000,
// ET3000 and S3 ROMs carry where the checks look, so on DOSBox every VGA
// stays unidentified (2).  The simulated PC is set up from what MACHINFO
// wrote (differential::config_for).

class VidprobeOnDosbox : public ::testing::TestWithParam<const char*> {};

TEST_P(VidprobeOnDosbox, BehavesAsOnTheSimulatedPc)
{
    dosbox::Session s;
    s.machine = GetParam();
    s.folder = dosbox::fresh_folder(s.machine);
    for (const char* program : {"VIDPROBE.COM", "SCRDUMP.COM", "MACHINFO.COM", "ZUNOSTUB.COM", "DISPSTUB.COM"})
        dosbox::copy_program(s, program);
    s.lines = dos_batch::vidprobe_lines();
    std::string problem;
    ASSERT_TRUE(dosbox::run(s, problem)) << problem;

    sim::MachineConfig base;
    ASSERT_TRUE(dos_batch::machine_config(s.folder, base)) << "MACHINFO wrote no INFO.BIN";
    dosbox::model_dosbox(base);
    dos_batch::Statuses seen = dos_batch::expect_vidprobe_cases(s.folder, base, "dosbox");

    std::printf("[ dosbox   ] %-12s exit status %d, with the Chinese system %d\n", s.machine.c_str(), seen.plain,
                seen.chinese);
    if (!HasFailure())
        dosbox::remove_folder(s.folder);
}

INSTANTIATE_TEST_SUITE_P(Machines, VidprobeOnDosbox,
                         ::testing::ValuesIn(dosbox::MACHINE_TYPES),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

} // namespace
