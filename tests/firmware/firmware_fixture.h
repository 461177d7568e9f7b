// One boot of a machine for a differential test: VPCAPT captures it first,
// so that the simulated PC can be set up from what this very boot showed.
#ifndef VIDPROBE_TESTS_FIRMWARE_FIRMWARE_FIXTURE_H
#define VIDPROBE_TESTS_FIRMWARE_FIRMWARE_FIXTURE_H

#include "tests/firmware/firmware_session.h"
#include "sim/sim_pc.h"

#include <string>

namespace firmware {

struct Booted {
    Report report;
    sim::MachineConfig config; // the simulated PC set up like the machine
};

// The simulated PC like the booted machine: the capture replayed, in the
// job's text mode with the cursor where the job put it, the cursor shape
// and the palette the BIOS set with the mode, and the firmware's ways
// where PCs differ as the monitor measured them (the teletype's scroll
// fill, B000h in mode 3).
sim::MachineConfig config_like(const Report& report, const sim::MachineConfig& captured, const Job& job);

// Boots the machine with VPCAPT.COM put before the job's commands; its
// exit, its line on standard output and its capture are taken out of the
// report.
bool boot(const Machine& m, Job job, Booted& booted, std::string& problem);

// The machine with that name (machines()), for test tables.
Machine machine_named(const std::string& name);

} // namespace firmware

#endif
