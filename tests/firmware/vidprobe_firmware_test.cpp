// The VidprobeOnPc suite on QEMU and Bochs: each case one boot, the
// simulated PC set up from what that boot showed VPCAPT.
#include "tests/firmware/firmware_fixture.h"
#include "tests/support/vidprobe_cases.h"
#include "tests/support/vidprobe_on_pc.h"

namespace {

using namespace firmware;
using differential::VidprobeOnPc;

// Boots each machine once per case to get what VIDPROBE.COM really does there, for the
// VidprobeOnPc suite to check. firmware_pcs() gives the suite one entry per machine, whose closure
// runs the cases in turn and gives up at the first that fails. For each case run_case() builds a
// job, boots it and copies the report into the CaseRun, including the machine configuration which
// that boot showed.
bool run_case(const Machine& machine, const vidprobe_cases::Case& c, differential::CaseRun& run, std::string& problem)
{
    Job job;
    // Cases count rows from 1 and the job from 0: start row 1 becomes row 0.
    job.row = c.start_row - 1;
    job.redirect_stdout = c.redirected;
    for (const char* program : {"VIDPROBE.COM", "ZUNOSTUB.COM", "DISPSTUB.COM"})
        job.files[program] = built_file(program);
    sim::MachineConfig stand;
    vidprobe_cases::StandIn loaded = vidprobe_cases::stand_in(c.stand, stand);
    if (!loaded.program.empty())
        job.commands.push_back({loaded.program + ".COM", " " + loaded.argument});
    job.commands.push_back({"VIDPROBE.COM", c.tail});
    if (stand.chinese_system)
        job.commands.push_back({"ZUNOSTUB.COM", " LOG"});

    Booted b;
    if (!boot(machine, job, b, problem))
        return false;
    size_t vidprobe = loaded.program.empty() ? 0 : 1;
    // Checking the command number as well as the count keeps another program's exit status from
    // being taken for VIDPROBE's.
    if (b.report.exits.size() <= vidprobe || b.report.exits[vidprobe].command != int(vidprobe)) {
        problem = machine.name + ": VIDPROBE did not end";
        return false;
    }
    run.machine = b.config;
    run.status = b.report.exits[vidprobe].status;
    run.output = b.report.files["@STDOUT"];
    run.screen = screen_and_cursor(b.report);
    run.chinese_log = b.report.files["ZUNO.LOG"];
    run.faults = b.report.faults;
    return true;
}

std::vector<differential::Pc> firmware_pcs()
{
    std::vector<differential::Pc> pcs;
    for (const Machine& machine : machines()) {
        // The closure holds its own copy of the machine, since it runs after this loop has ended.
        pcs.push_back({machine.name, [machine](differential::PcRuns& runs, std::string& problem) {
                           for (const vidprobe_cases::Case& c : vidprobe_cases::CASES) {
                               runs.cases.emplace_back();
                               if (!run_case(machine, c, runs.cases.back(), problem)) {
                                   problem = std::string(c.name) + ": " + problem;
                                   return false;
                               }
                           }
                           return true;
                       }});
    }
    return pcs;
}

INSTANTIATE_TEST_SUITE_P(Firmware, VidprobeOnPc, ::testing::ValuesIn(firmware_pcs()), differential::pc_test_name);

} // namespace
