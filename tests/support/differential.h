// What the differential tests share, whichever PC they compare with
// (DOSBox, DOSBox-X, QEMU, Bochs): the same runs on the simulated PC, and
// the comparison of what both left behind.
#ifndef VIDPROBE_TESTS_DIFFERENTIAL_H
#define VIDPROBE_TESTS_DIFFERENTIAL_H

#include "screen/geometry.h"
#include "sim/sim_pc.h"

#include <filesystem>
#include <string>
#include <vector>

namespace differential {

// The text page as the dumps and the machines' records hold it.
constexpr size_t SCREEN_BYTES = size_t(::SCREEN_BYTES);

// What one run on the simulated PC gave.
struct SimRun {
    int status = -1;
    std::string output;                 // the redirected standard output
    std::string screen;                 // the text page, the cursor's row and column
    std::vector<uint8_t> chinese_requests;
};

// VIDPROBE with the given command tail, split as on DOS.
SimRun simulate_vidprobe(const sim::MachineConfig& config, const std::string& tail);

// SCRPLAY SCRIPT.SCR in `folder` (the configuration's directory is set to
// it), standard output redirected and standard error captured.
SimRun play_script(sim::MachineConfig config, const std::filesystem::path& folder);

// Every tests/scripts/*.scr, sorted.
std::vector<std::filesystem::path> library_scripts();

// A script as played where the text page is at `segment`: the scripts name
// the colour text segment, 0xB800, which becomes 0xB000 for mode 7.
std::string script_for_segment(const std::string& text, uint16_t segment);

// The rows of two screens (page and cursor) that differ, for a failure
// message; "" when they are equal.
std::string screen_difference(const std::string& machine, const std::string& machine_screen,
                              const std::string& sim_screen);

// The first byte in which two player dumps (screen, shadow, cursor) differ,
// named by what it is; "" when they are equal.
std::string dump_difference(const std::string& machine, const std::string& machine_dump,
                            const std::string& sim_dump);

} // namespace differential

#endif
