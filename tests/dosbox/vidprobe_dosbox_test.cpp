// VIDPROBE.COM on DOSBox's machine types, and the same runs on a simulated
// PC set up with what DOSBox's machine shows the probes (its video ROM, the
// BIOS data byte 0040:0087, its answer to the functionality/state call):
// the exit status, the redirected output and the screen must be the same.
//
// Each machine type is one DOSBox session running one batch file; the
// resident stand-ins ZUNOSTUB and DISPSTUB are switched between runs.
#include "app/vidprobe.h"
#include "machine/host/startup.h"
#include "tests/dosbox/dosbox_session.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

namespace fs = std::filesystem;

constexpr int SCREEN_BYTES = 4000;

// What the probes see of a DOSBox machine.
struct MachineInfo {
    std::vector<uint8_t> rom; // 64 KiB from C000:0000
    uint8_t ega_info = 0;
    uint8_t state_al = 0;
    uint8_t video_mode = 0;
};

bool read_info(const fs::path& file, MachineInfo& info)
{
    std::string bytes = dosbox::read_file(file);
    if (bytes.size() != 0x10000 + 3)
        return false;
    info.rom.assign(bytes.begin(), bytes.begin() + 0x10000);
    info.ega_info = uint8_t(bytes[0x10000]);
    info.state_al = uint8_t(bytes[0x10001]);
    info.video_mode = uint8_t(bytes[0x10002]);
    return true;
}

// Known difference: DOSBox's BIOS fills 0040:0087 on every machine type,
// its "hercules" too (60h), where a monochrome adapter's BIOS leaves it zero;
// so VIDPROBE reports an EGA (1) there.  Configured with that byte, the
// simulated monochrome adapter does the same.  DOSBox's SVGA ROMs carry
// " S3 86C764" at 3Fh and " Tseng " at 75h, not the texts real ET4000,
// ET3000 and S3 ROMs carry where the checks look, so on DOSBox every VGA
// stays unidentified (2).
sim::MachineConfig config_for(const MachineInfo& info)
{
    sim::MachineConfig c;
    if (info.state_al == 0x1B)
        c.adapter = sim::Adapter::vga;
    else
        c.adapter = info.video_mode == 7 ? sim::Adapter::mga : sim::Adapter::ega;
    c.video_rom = info.rom;
    c.ega_info_byte = info.ega_info;
    return c;
}

struct SimRun {
    int status;
    std::string output;
    std::string screen; // the text page and the cursor's row and column
};

SimRun simulate(sim::MachineConfig c, const std::vector<std::string>& args)
{
    sim::SimPC pc(c);
    SimRun r;
    r.status = host_start(pc, vidprobe_program, args);
    r.output = pc.redirected_output;
    r.screen = pc.screen_and_cursor();
    return r;
}

// A screen dump's text page and cursor position (not the cursor's shape,
// which each BIOS sets for its own font).
std::string dumped_screen(const fs::path& file)
{
    std::string bytes = dosbox::read_file(file);
    return bytes.size() == SCREEN_BYTES + 4 ? bytes.substr(0, SCREEN_BYTES + 2) : "";
}

// The rows of a screen that differ, for the failure message.
std::string screen_difference(const std::string& dosbox_screen, const std::string& sim_screen)
{
    std::string out;
    for (int row = 0; row < 25; ++row) {
        std::string a, b;
        for (int col = 0; col < 80; ++col) {
            size_t at = size_t(row * 160 + col * 2);
            a.push_back(at < dosbox_screen.size() ? dosbox_screen[at] : '?');
            b.push_back(at < sim_screen.size() ? sim_screen[at] : '?');
        }
        if (dosbox_screen.substr(size_t(row) * 160, 160) != sim_screen.substr(size_t(row) * 160, 160))
            out += "row " + std::to_string(row) + "\n  dosbox: " + a + "\n  sim:    " + b + "\n";
    }
    if (dosbox_screen.size() >= SCREEN_BYTES + 2 && sim_screen.size() >= SCREEN_BYTES + 2)
        out += "cursor dosbox " + std::to_string(dosbox_screen[SCREEN_BYTES]) + "," +
               std::to_string(dosbox_screen[SCREEN_BYTES + 1]) + " sim " + std::to_string(sim_screen[SCREEN_BYTES]) +
               "," + std::to_string(sim_screen[SCREEN_BYTES + 1]) + "\n";
    return out;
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

    MachineInfo info;
    ASSERT_TRUE(read_info(s.folder / "INFO.BIN", info)) << "MACHINFO wrote no INFO.BIN";
    sim::MachineConfig base = config_for(info);
    auto exit_of = [&](const char* file) { return dosbox::read_number(s.folder / file); };
    auto file = [&](const char* name) { return dosbox::read_file(s.folder / name); };

    // 1: the screen from row 1.
    SimRun plain = simulate(base, {});
    EXPECT_EQ(exit_of("E1.TXT"), plain.status);
    std::string s1 = dumped_screen(s.folder / "S1.BIN");
    EXPECT_EQ(s1, plain.screen) << screen_difference(s1, plain.screen);

    // 2-4: redirected output.
    sim::MachineConfig redirected = base;
    redirected.stdout_redirected = true;
    SimRun r2 = simulate(redirected, {});
    EXPECT_EQ(exit_of("E2.TXT"), r2.status);
    EXPECT_EQ(file("R2.TXT"), r2.output);
    EXPECT_EQ(exit_of("E3.TXT"), r2.status);
    EXPECT_EQ(file("R3.TXT"), "");
    SimRun r4 = simulate(redirected, {"/?"});
    EXPECT_EQ(exit_of("E4.TXT"), r4.status);
    EXPECT_EQ(file("R4.TXT"), r4.output);

    // 5: from the bottom row.
    sim::MachineConfig bottom = base;
    bottom.start_row = 25;
    SimRun r5 = simulate(bottom, {});
    std::string s5 = dumped_screen(s.folder / "S5.BIN");
    EXPECT_EQ(s5, r5.screen) << screen_difference(s5, r5.screen);

    // 6-8: the Chinese system.
    sim::MachineConfig chinese = base;
    chinese.chinese_system = true;
    SimRun r6 = simulate(chinese, {});
    EXPECT_EQ(exit_of("E6.TXT"), r6.status);
    EXPECT_EQ(r6.status, plain.status + 10);
    std::string s6 = dumped_screen(s.folder / "S6.BIN");
    EXPECT_EQ(s6, r6.screen) << screen_difference(s6, r6.screen);
    EXPECT_EQ(file("Z6.LOG"), "\x4E");
    EXPECT_EQ(exit_of("E7.TXT"), plain.status + 10);
    EXPECT_EQ(file("R7.TXT"), "");
    EXPECT_EQ(file("Z7.LOG"), "\x4E") << "request 78 also when silent";
    chinese.stdout_redirected = true;
    SimRun r8 = simulate(chinese, {"/?"});
    EXPECT_EQ(file("R8.TXT"), r8.output);

    // 9-13: the resident display service.
    sim::MachineConfig resident = redirected;
    resident.resident = sim::ResidentService::answers;
    resident.resident_class = 7;
    SimRun r9 = simulate(resident, {});
    EXPECT_EQ(exit_of("E9.TXT"), 0);
    EXPECT_EQ(file("R9.TXT"), r9.output);
    resident.resident_class = 2;
    EXPECT_EQ(exit_of("E10.TXT"), simulate(resident, {"nomsg"}).status);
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
