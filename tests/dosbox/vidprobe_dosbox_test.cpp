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
#include "tests/differential.h"
#include "tests/dosbox/dosbox_session.h"
#include "tests/vidprobe_cases.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

namespace fs = std::filesystem;

using differential::SCREEN_BYTES;

// Known difference: DOSBox's BIOS fills 0040:0087 on every machine type,
// its "hercules" too (60h), where a monochrome adapter's BIOS leaves it zero;
// so VIDPROBE reports an EGA (1) there.  Configured with that byte, the
// simulated monochrome adapter does the same.  DOSBox's SVGA ROMs carry
// "S3 86C764" at 3Fh and " Tseng " at 75h, not the texts real ET4000,
// ET3000 and S3 ROMs carry where the checks look, so on DOSBox every VGA
// stays unidentified (2).  The simulated PC is set up from what MACHINFO
// wrote (differential::config_for).

using differential::SimRun;
using namespace vidprobe_cases;

// A screen dump's text page and cursor position (not the cursor's shape,
// which each BIOS sets for its own font).
std::string dumped_screen(const fs::path& file)
{
    std::string bytes = dosbox::read_file(file);
    return bytes.size() == SCREEN_BYTES + 4 ? bytes.substr(0, SCREEN_BYTES + 2) : "";
}

// Case i (files numbered i + 1): the stand-in loaded, the cursor brought to the start row (CLS,
// then a line for every row above it), VIDPROBE, its ERRORLEVEL in Ei.TXT,
// the screen in Si.BIN, the Chinese stand-in's requests in Zi.LOG.
void add_case(std::vector<std::string>& l, size_t i, const Case& c)
{
    sim::MachineConfig unused;
    StandIn loaded = stand_in(c.stand, unused);
    std::string program = loaded.program.substr(0, loaded.program.find('.'));
    if (!program.empty())
        l.push_back(program + loaded.tail);
    l.push_back("CLS");
    for (int row = 1; row < c.start_row; ++row)
        l.push_back("ECHO.");
    l.push_back(std::string("VIDPROBE") + c.tail + (c.redirected ? " > " + dosbox::numbered("R", i, ".TXT") : ""));
    l.push_back(dosbox::save_errorlevel(dosbox::numbered("E", i, ".TXT")));
    l.push_back("SCRDUMP " + dosbox::numbered("S", i, ".BIN"));
    if (program == "ZUNOSTUB") {
        l.push_back("ZUNOSTUB LOG");
        l.push_back("REN ZUNO.LOG " + dosbox::numbered("Z", i, ".LOG"));
    }
    if (!program.empty())
        l.push_back(program + " OFF");
}

std::vector<std::string> session_lines()
{
    std::vector<std::string> l{"MACHINFO INFO.BIN"};
    for (size_t i = 0; i < CASES.size(); ++i)
        add_case(l, i, CASES[i]);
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

    int plain_status = -1, chinese_status = -1;
    for (size_t i = 0; i < CASES.size(); ++i) {
        const Case& c = CASES[i];
        SCOPED_TRACE(c.name);
        sim::MachineConfig config = base;
        stand_in(c.stand, config);
        config.start_row = c.start_row;
        config.stdout_redirected = c.redirected;
        SimRun sim = differential::simulate_vidprobe(config, c.tail);

        EXPECT_EQ(dosbox::read_number(s.folder / dosbox::numbered("E", i, ".TXT")), sim.status);
        if (c.redirected) {
            EXPECT_EQ(dosbox::read_file(s.folder / dosbox::numbered("R", i, ".TXT")), sim.output);
        }
        std::string screen = dumped_screen(s.folder / dosbox::numbered("S", i, ".BIN"));
        EXPECT_EQ(screen, sim.screen) << differential::screen_difference("dosbox", screen, sim.screen);
        if (config.chinese_system) { // request 78, also when silent
            std::string requests(sim.chinese_requests.begin(), sim.chinese_requests.end());
            EXPECT_EQ(dosbox::read_file(s.folder / dosbox::numbered("Z", i, ".LOG")), requests);
        }
        if (std::string(c.name) == "plain")
            plain_status = sim.status;
        if (std::string(c.name) == "chinese")
            chinese_status = sim.status;
    }

    std::printf("[ dosbox   ] %-12s exit status %d, with the Chinese system %d\n", s.machine.c_str(), plain_status,
                chinese_status);
    if (!HasFailure())
        dosbox::remove_folder(s.folder);
}

INSTANTIATE_TEST_SUITE_P(Machines, VidprobeOnDosbox,
                         ::testing::Values("ega", "vgaonly", "svga_s3", "svga_et3000", "svga_et4000", "hercules"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

} // namespace
