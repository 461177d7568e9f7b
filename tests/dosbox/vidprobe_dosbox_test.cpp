// VIDPROBE.COM on DOSBox's machine types, and the same runs on a simulated
// PC set up with what DOSBox's machine shows the probes (its video ROM, the
// BIOS data byte 0040:0087, its answer to the functionality/state call):
// the exit status, the redirected output and the screen must be the same.
//
// Each machine type is one DOSBox session running one batch file; the
// resident stand-ins ZUNOSTUB and DISPSTUB are switched between runs.
#include "tests/differential.h"
#include "tests/dosbox/dosbox_session.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

namespace fs = std::filesystem;

using differential::SCREEN_BYTES;

// Known difference: DOSBox's BIOS fills 0040:0087 on every machine type,
// its "hercules" too (60h), where a monochrome adapter's BIOS leaves it zero;
// so VIDPROBE reports an EGA (1) there.  Configured with that byte, the
// simulated monochrome adapter does the same.  DOSBox's SVGA ROMs carry
// " S3 86C764" at 3Fh and " Tseng " at 75h, not the texts real ET4000,
// ET3000 and S3 ROMs carry where the checks look, so on DOSBox every VGA
// stays unidentified (2).  The simulated PC is set up from what MACHINFO
// wrote (differential::config_for).

using differential::SimRun;

// A screen dump's text page and cursor position (not the cursor's shape,
// which each BIOS sets for its own font).
std::string dumped_screen(const fs::path& file)
{
    std::string bytes = dosbox::read_file(file);
    return bytes.size() == SCREEN_BYTES + 4 ? bytes.substr(0, SCREEN_BYTES + 2) : "";
}

std::vector<std::string> session_lines()
{
    std::vector<std::string> l;
    l.push_back("MACHINFO INFO.BIN");
    // 1: on the screen from row 1, no argument.
    l.push_back("CLS");
    l.push_back("VIDPROBE");
    l.push_back(dosbox::save_errorlevel("E1.TXT"));
    l.push_back("SCRDUMP S1.BIN");
    // 2-4: redirected, without an argument, silent, with the help text.
    l.push_back("VIDPROBE > R2.TXT");
    l.push_back(dosbox::save_errorlevel("E2.TXT"));
    l.push_back("VIDPROBE nomsg > R3.TXT");
    l.push_back(dosbox::save_errorlevel("E3.TXT"));
    l.push_back("VIDPROBE /? > R4.TXT");
    l.push_back(dosbox::save_errorlevel("E4.TXT"));
    // 5: from row 25, so the banner scrolls the screen.
    l.push_back("CLS");
    for (int i = 0; i < 24; ++i)
        l.push_back("ECHO.");
    l.push_back("VIDPROBE");
    l.push_back(dosbox::save_errorlevel("E5.TXT"));
    l.push_back("SCRDUMP S5.BIN");
    // 6-8: the Chinese system loaded: double-byte frame, request 78 once.
    l.push_back("ZUNOSTUB 1");
    l.push_back("CLS");
    l.push_back("VIDPROBE");
    l.push_back(dosbox::save_errorlevel("E6.TXT"));
    l.push_back("SCRDUMP S6.BIN");
    l.push_back("ZUNOSTUB LOG");
    l.push_back("REN ZUNO.LOG Z6.LOG");
    l.push_back("ZUNOSTUB 32768");
    l.push_back("VIDPROBE NoMsG > R7.TXT");
    l.push_back(dosbox::save_errorlevel("E7.TXT"));
    l.push_back("ZUNOSTUB LOG");
    l.push_back("REN ZUNO.LOG Z7.LOG");
    l.push_back("VIDPROBE /? > R8.TXT");
    l.push_back(dosbox::save_errorlevel("E8.TXT"));
    l.push_back("ZUNOSTUB OFF");
    // 9-12: the resident display service decides the class.
    l.push_back("DISPSTUB 7");
    l.push_back("VIDPROBE > R9.TXT");
    l.push_back(dosbox::save_errorlevel("E9.TXT"));
    l.push_back("DISPSTUB 2");
    l.push_back("VIDPROBE nomsg");
    l.push_back(dosbox::save_errorlevel("E10.TXT"));
    l.push_back("DISPSTUB 3");
    l.push_back("VIDPROBE nomsg");
    l.push_back(dosbox::save_errorlevel("E11.TXT"));
    l.push_back("DISPSTUB REV");
    l.push_back("VIDPROBE nomsg");
    l.push_back(dosbox::save_errorlevel("E12.TXT"));
    l.push_back("DISPSTUB OFF");
    l.push_back("VIDPROBE nomsg");
    l.push_back(dosbox::save_errorlevel("E13.TXT"));
    return l;
}

class VidprobeOnDosbox : public ::testing::TestWithParam<const char*> {};

TEST_P(VidprobeOnDosbox, BehavesAsOnTheSimulatedPc)
{
    dosbox::Session s;
    s.machine = GetParam();
    s.folder = dosbox::fresh_folder(s.machine);
    for (const char* program : {"VIDPROBE.COM", "SCRDUMP.COM", "MACHINFO.COM", "ZUNOSTUB.COM", "DISPSTUB.COM"})
        dosbox::copy_program(s, program);
    s.lines = session_lines();
    std::string problem;
    ASSERT_TRUE(dosbox::run(s, problem)) << problem;

    differential::MachineInfo info;
    ASSERT_TRUE(differential::read_machine_info(dosbox::read_file(s.folder / "INFO.BIN"), info))
        << "MACHINFO wrote no INFO.BIN";
    sim::MachineConfig base = differential::config_for(info);
    dosbox::model_dosbox(base);
    auto exit_of = [&](const char* file) { return dosbox::read_number(s.folder / file); };
    auto file = [&](const char* name) { return dosbox::read_file(s.folder / name); };

    // 1: the screen from row 1.
    SimRun plain = differential::simulate_vidprobe(base, {});
    EXPECT_EQ(exit_of("E1.TXT"), plain.status);
    std::string s1 = dumped_screen(s.folder / "S1.BIN");
    EXPECT_EQ(s1, plain.screen) << differential::screen_difference("dosbox", s1, plain.screen);

    // 2-4: redirected output.
    sim::MachineConfig redirected = base;
    redirected.stdout_redirected = true;
    SimRun r2 = differential::simulate_vidprobe(redirected, {});
    EXPECT_EQ(exit_of("E2.TXT"), r2.status);
    EXPECT_EQ(file("R2.TXT"), r2.output);
    EXPECT_EQ(exit_of("E3.TXT"), r2.status);
    EXPECT_EQ(file("R3.TXT"), "");
    SimRun r4 = differential::simulate_vidprobe(redirected, {"/?"});
    EXPECT_EQ(exit_of("E4.TXT"), r4.status);
    EXPECT_EQ(file("R4.TXT"), r4.output);

    // 5: from the bottom row.
    sim::MachineConfig bottom = base;
    bottom.start_row = 25;
    SimRun r5 = differential::simulate_vidprobe(bottom, {});
    std::string s5 = dumped_screen(s.folder / "S5.BIN");
    EXPECT_EQ(s5, r5.screen) << differential::screen_difference("dosbox", s5, r5.screen);

    // 6-8: the Chinese system.
    sim::MachineConfig chinese = base;
    chinese.chinese_system = true;
    SimRun r6 = differential::simulate_vidprobe(chinese, {});
    EXPECT_EQ(exit_of("E6.TXT"), r6.status);
    EXPECT_EQ(r6.status, plain.status + 10);
    std::string s6 = dumped_screen(s.folder / "S6.BIN");
    EXPECT_EQ(s6, r6.screen) << differential::screen_difference("dosbox", s6, r6.screen);
    EXPECT_EQ(file("Z6.LOG"), "\x4E");
    EXPECT_EQ(exit_of("E7.TXT"), plain.status + 10);
    EXPECT_EQ(file("R7.TXT"), "");
    EXPECT_EQ(file("Z7.LOG"), "\x4E") << "request 78 also when silent";
    chinese.stdout_redirected = true;
    SimRun r8 = differential::simulate_vidprobe(chinese, {"/?"});
    EXPECT_EQ(file("R8.TXT"), r8.output);

    // 9-13: the resident display service.
    sim::MachineConfig resident = redirected;
    resident.resident = sim::ResidentService::answers;
    resident.resident_class = 7;
    SimRun r9 = differential::simulate_vidprobe(resident, {});
    EXPECT_EQ(exit_of("E9.TXT"), 0);
    EXPECT_EQ(file("R9.TXT"), r9.output);
    resident.resident_class = 2;
    EXPECT_EQ(exit_of("E10.TXT"), differential::simulate_vidprobe(resident, {"nomsg"}).status);
    EXPECT_EQ(exit_of("E11.TXT"), 3);
    EXPECT_EQ(exit_of("E12.TXT"), plain.status) << "a reversed signature is no service";
    EXPECT_EQ(exit_of("E13.TXT"), plain.status);

    std::printf("[ dosbox   ] %-12s exit status %d, with the Chinese system %d\n", s.machine.c_str(), plain.status,
                r6.status);
    if (!HasFailure())
        dosbox::remove_folder(s.folder);
}

INSTANTIATE_TEST_SUITE_P(Machines, VidprobeOnDosbox,
                         ::testing::Values("ega", "vgaonly", "svga_s3", "svga_et3000", "svga_et4000", "hercules"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

} // namespace
