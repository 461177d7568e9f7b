// VIDPROBE.COM on QEMU and Bochs, one boot a case, against the simulated
// PC set up from what that boot showed MACHINFO: the exit status, the
// redirected output, the screen and the cursor, and the requests the
// Chinese stand-in received, byte for byte.
#include "tests/firmware/firmware_fixture.h"
#include "tests/vidprobe_cases.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <tuple>

namespace {

using namespace firmware;
using namespace vidprobe_cases;

// Each instance is one machine and one case, and boots once, so a failing test names both the
// emulator and the case.
class VidprobeOnFirmware : public ::testing::TestWithParam<std::tuple<Machine, Case>> {};

TEST_P(VidprobeOnFirmware, BehavesAsOnTheSimulatedPc)
{
    const auto& [machine, c] = GetParam();
    Job job;
    // The case counts rows from 1 and the job from 0: start_row 1 becomes row 0.
    job.row = c.start_row - 1;
    job.redirect_stdout = c.redirected;
    for (const char* program : {"VIDPROBE.COM", "ZUNOSTUB.COM", "DISPSTUB.COM"})
        job.files[program] = built_file(program);
    sim::MachineConfig stand;
    // The call also fills stand, which later gives the simulated PC the same resident program; an
    // empty program name means there is nothing to load first.
    StandIn loaded = stand_in(c.stand, stand);
    if (!loaded.program.empty())
        job.commands.push_back({loaded.program, loaded.tail});
    job.commands.push_back({"VIDPROBE.COM", c.tail});
    bool chinese = stand.chinese_system;
    // This must run after VIDPROBE.COM, since the log it leaves, read below as ZUNO.LOG, has to
    // hold the requests of that run.
    if (chinese)
        job.commands.push_back({"ZUNOSTUB.COM", " LOG"});

    Booted b;
    std::string problem;
    ASSERT_TRUE(boot(machine, job, b, problem)) << problem;
    size_t vidprobe = c.stand == Stand::none ? 0 : 1;
    ASSERT_GT(b.report.exits.size(), vidprobe);
    ASSERT_EQ(b.report.exits[vidprobe].command, int(vidprobe));

    // The simulation comes after the boot because it starts from the configuration the boot
    // measured; only what the case itself dictates is overwritten.
    sim::MachineConfig config = b.config;
    config.stdout_redirected = c.redirected;
    config.chinese_system = stand.chinese_system;
    config.chinese_bx = stand.chinese_bx;
    config.resident = stand.resident;
    config.resident_class = stand.resident_class;
    differential::SimRun sim = differential::simulate_vidprobe(config, c.tail);

    EXPECT_EQ(b.report.exits[vidprobe].status, sim.status);
    EXPECT_EQ(b.report.files["@STDOUT"], sim.output);
    std::string screen = screen_and_cursor(b.report);
    EXPECT_EQ(screen, sim.screen) << differential::screen_difference(machine.name, screen, sim.screen);
    if (chinese) {
        std::string requests(sim.chinese_requests.begin(), sim.chinese_requests.end());
        EXPECT_EQ(b.report.files["ZUNO.LOG"], requests);
    }
    // The message is evaluated only when the check fails, so faults[0] is not read from an empty
    // list.
    EXPECT_TRUE(b.report.faults.empty()) << b.report.faults[0];
    std::printf("[ firmware ] %-12s %-24s exit status %d\n", machine.name.c_str(), c.name,
                b.report.exits[vidprobe].status);
}

INSTANTIATE_TEST_SUITE_P(Machines, VidprobeOnFirmware, ::testing::Combine(::testing::ValuesIn(machines()),
                                                                          ::testing::ValuesIn(CASES)),
                         [](const ::testing::TestParamInfo<std::tuple<Machine, Case>>& p) {
                             return std::get<0>(p.param).name + "_" + std::get<1>(p.param).name;
                         });

} // namespace
