// How VIDPROBE came to its exit status in one run on the simulated PC, in
// plain words, from what the run left in the simulated PC's record: the
// calls it made with the registers they returned, the bytes it read and
// its request blocks.  One line a step, in the order of the decision: the
// resident display service, the functionality/state call, the data area
// byte, each chip check (the ROM bytes at its offset against its text,
// then the header), the Chinese system, the exit status.
#ifndef VIDPROBE_TOOLS_EXPLAIN_H
#define VIDPROBE_TOOLS_EXPLAIN_H

#include "sim/sim_pc.h"

#include <string>
#include <vector>

namespace tools {

// The heading, then the steps; for a run that has ended.
std::vector<std::string> explain_run(const sim::SimPC& pc);

} // namespace tools

#endif
