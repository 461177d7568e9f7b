// VIDPROBE.COM on a real PC (DOSBox, DOSBox-X, QEMU, Bochs) against the
// simulated PC set up from VPCAPT's capture of it: one suite, the same
// case table (tests/support/vidprobe_cases.h) on every PC, each test program
// instantiating it with the PCs it runs.
#ifndef VIDPROBE_TESTS_VIDPROBE_ON_PC_H
#define VIDPROBE_TESTS_VIDPROBE_ON_PC_H

#include "sim/sim_pc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace differential {

// What one case of the table left on the PC.
struct CaseRun {
    sim::MachineConfig machine;      // the simulated PC like this PC, before the case's stand-in and row
    int status = -1;
    std::string output;              // a redirected standard output; "" when there was none
    std::string screen;              // the text page, the cursor's row and column
    std::string chinese_log;         // the requests the Chinese stand-in received
    std::vector<std::string> faults; // what the PC reported going wrong
};

struct PcRuns {
    std::vector<CaseRun> cases;      // in the table's order
    std::filesystem::path folder;    // the PC's files, removed unless a case failed ("" for none)
};

struct Pc {
    std::string name;                // for test names and failure messages
    // Runs every case of the table; false (and why) when the PC could not.
    std::function<bool(PcRuns& runs, std::string& problem)> run_cases;
};

inline void PrintTo(const Pc& pc, std::ostream* os) { *os << pc.name; }
inline std::string pc_test_name(const ::testing::TestParamInfo<Pc>& p) { return p.param.name; }

class VidprobeOnPc : public ::testing::TestWithParam<Pc> {};

} // namespace differential

#endif
