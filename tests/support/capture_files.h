// Capture files in the tests: their bytes, and the simulated PC that one
// replays (a capture that does not load fails the test).
#ifndef VIDPROBE_TESTS_SUPPORT_CAPTURE_FILES_H
#define VIDPROBE_TESTS_SUPPORT_CAPTURE_FILES_H

#include "sim/sim_pc.h"
#include "tests/support/case_folder.h"
#include "tools/capture_machine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

inline std::vector<uint8_t> file_bytes(const std::filesystem::path& path)
{
    std::string bytes = read_file(path);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

inline sim::MachineConfig replayed(const std::vector<uint8_t>& bytes)
{
    sim::MachineConfig c;
    std::string problem;
    EXPECT_TRUE(tools::load_capture(bytes, "PC.CAP", c, problem)) << problem;
    return c;
}

} // namespace testing_support

#endif
