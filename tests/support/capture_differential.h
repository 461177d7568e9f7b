// VPCAPT.COM's capture against VIDPROBE.COM on the PC it captured,
// whichever that is (DOSBox, QEMU, Bochs): the set-ups each machine is
// captured in, and the capture replayed on the simulated PC, in process
// and through the vidprobe-sim --machine command, which must give the exit
// status and the screen VIDPROBE gave on the machine.
#ifndef VIDPROBE_TESTS_CAPTURE_DIFFERENTIAL_H
#define VIDPROBE_TESTS_CAPTURE_DIFFERENTIAL_H

#include "tests/support/vidprobe_cases.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace capture_differential {

struct SetUp {
    const char* name;                         // for test names and traces
    std::vector<vidprobe_cases::Stand> stands; // the resident stand-ins, loaded in this order
    bool bottom_row;                          // the cursor on row 25, so VIDPROBE's banner scrolls
};

// For test names and failure messages: the set-up's name.
inline void PrintTo(const SetUp& s, std::ostream* os) { *os << s.name; }

// The set-ups every machine is captured in: plain and from the bottom row,
// with the Chinese stand-in, and with the resident display service
// answering, answering with the Chinese stand-in too, or giving a wrong
// signature.
const std::vector<SetUp>& set_ups();

// What VPCAPT says on standard output when it has captured into `file`.
std::string captured_line(const std::string& file);

// Expects (as test failures) the capture replayed to give what VIDPROBE
// gave on `machine` in the same set-up: its exit status and its screen (the
// text page, the cursor's row and column) in process, and the same status
// and rows from the vidprobe-sim --machine command, which writes into
// `output`.
void expect_replays_as(const std::string& machine, const std::filesystem::path& capture, int status,
                       const std::string& screen, const std::filesystem::path& output);

} // namespace capture_differential

#endif
