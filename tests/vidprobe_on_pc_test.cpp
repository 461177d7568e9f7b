// Every case of the table on the PC and on the simulated PC set up like it:
// the exit status, the redirected output, the screen and the cursor, and
// the requests the Chinese stand-in received must be the same.
#include "tests/support/vidprobe_on_pc.h"

#include "tests/support/differential.h"
#include "tests/support/dosbox_session.h"
#include "tests/support/vidprobe_cases.h"

namespace differential {

namespace {

void expect_case(const std::string& pc, const vidprobe_cases::Case& c, const CaseRun& run)
{
    sim::MachineConfig config = run.machine;
    vidprobe_cases::stand_in(c.stand, config);
    config.start_row = c.start_row;
    config.stdout_redirected = c.redirected;
    SimRun sim = simulate_vidprobe(config, c.tail);

    EXPECT_EQ(run.status, sim.status);
    EXPECT_EQ(run.output, sim.output);
    EXPECT_EQ(run.screen, sim.screen) << screen_difference(pc, run.screen, sim.screen);
    if (config.chinese_system) { // request 78, also when silent
        std::string requests(sim.chinese_requests.begin(), sim.chinese_requests.end());
        EXPECT_EQ(run.chinese_log, requests);
    }
    EXPECT_TRUE(run.faults.empty()) << run.faults[0];
}

} // namespace

TEST_P(VidprobeOnPc, BehavesAsOnTheSimulatedPc)
{
    const Pc& pc = GetParam();
    PcRuns runs;
    std::string problem;
    ASSERT_TRUE(pc.run_cases(runs, problem)) << problem;
    ASSERT_EQ(runs.cases.size(), vidprobe_cases::CASES.size());
    for (size_t i = 0; i < runs.cases.size(); ++i) {
        SCOPED_TRACE(vidprobe_cases::CASES[i].name);
        expect_case(pc.name, vidprobe_cases::CASES[i], runs.cases[i]);
    }
    if (!HasFailure() && !runs.folder.empty())
        dosbox::remove_folder(runs.folder);
}

} // namespace differential
