// The runs of VIDPROBE.COM that every differential test makes on a real
// machine (DOSBox, QEMU, Bochs) and on the simulated PC set up from it: one
// table, so that every machine is asked the same.
#ifndef VIDPROBE_TESTS_VIDPROBE_CASES_H
#define VIDPROBE_TESTS_VIDPROBE_CASES_H

#include "sim/sim_pc.h"

#include <ostream>
#include <string>
#include <vector>

namespace vidprobe_cases {

// The resident stand-in loaded before the run (ZUNOSTUB for the Chinese
// system, DISPSTUB for the resident display service, DFSTUB for a BIOS and
// a resident program that return the direction flag set, which the
// simulated PC does not model).
enum class Stand {
    none,
    chinese,
    chinese_8000h,
    display_7,
    display_2,
    display_3,
    display_reversed,
    display_wrong,
    direction_set
};

struct Case {
    const char* name;
    const char* tail; // VIDPROBE's command tail
    int start_row;    // 1-based
    bool redirected;  // standard output to a file
    Stand stand;
};

extern const std::vector<Case> CASES;

inline void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// A stand-in's program (ZUNOSTUB or DISPSTUB, ".COM" left out; "" for
// none) and its argument, and the simulated PC's counterpart set in
// `config`.
struct StandIn {
    std::string program;
    std::string argument;
};
StandIn stand_in(Stand s, sim::MachineConfig& config);
inline StandIn stand_in(Stand s)
{
    sim::MachineConfig unused;
    return stand_in(s, unused);
}

} // namespace vidprobe_cases

#endif
