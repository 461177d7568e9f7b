/*
 * Replays a capture on the simulated PC in two ways and reports each mismatch as a test failure.
 * The in-process run is held against the exit status and screen that the caller passes in from the
 * machine. The command's run is then held against the in-process one, not against the machine.
 */
#include "tests/support/capture_differential.h"

#include "app/vidprobe.h"
#include "tools/capture_machine.h"
#include "tools/host_start.h"
#include "tools/screen_text.h"
#include "tests/support/differential.h"
#include "tests/support/dosbox_session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>

namespace capture_differential {

namespace fs = std::filesystem;

namespace {

// vidprobe-sim --machine FILE, the command itself: its status, and its
// output (and any error line) into `output`.
int run_vidprobe_sim(const fs::path& capture, const fs::path& output)
{
    // The quotes keep a path with spaces one shell word, and 2>&1 has to follow the file
    // redirection for error lines to reach the file too.
    std::string command = std::string("'") + VIDPROBE_SIM + "' --machine '" + capture.string() + "' >'" +
                          output.string() + "' 2>&1";
    int status = std::system(command.c_str());
    // -1 lies outside the exit statuses 0 to 255, so a shell that did not start or end normally
    // matches none of them.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The rows as vidprobe-sim prints them.
std::string joined_rows(const sim::SimPC& pc, bool big5_boxes)
{
    std::string text;
    for (const std::string& row : tools::screen_rows(pc, big5_boxes))
        text += row + "\n";
    return text;
}

} // namespace

const std::vector<SetUp>& set_ups()
{
    using vidprobe_cases::Stand;
    static const std::vector<SetUp> list = {
        {"plain", {}, false},
        {"bottom_row", {}, true},
        {"chinese_bx_1", {Stand::chinese}, false},
        {"chinese_bx_8000h_bottom_row", {Stand::chinese_8000h}, true},
        {"display_service_7", {Stand::display_7}, false},
        {"display_service_2_chinese", {Stand::display_2, Stand::chinese}, false},
        {"display_service_reversed", {Stand::display_reversed}, false},
        {"display_service_wrong", {Stand::display_wrong}, false},
    };
    return list;
}

std::string captured_line(const std::string& file) { return "Captured this PC in " + file + ".\r\n"; }

void expect_replays_as(const std::string& machine, const fs::path& capture, int status, const std::string& screen,
                       const fs::path& output)
{
    sim::MachineConfig config;
    std::string problem;
    // A failed assertion returns from this function only: nothing is replayed, but the calling
    // test goes on.
    ASSERT_TRUE(tools::load_capture_file(capture.string(), config, problem)) << problem;
    sim::SimPC pc(config);
    int replayed = host_start(pc, vidprobe_program, {});
    EXPECT_EQ(status, replayed) << "VIDPROBE's exit status on " << machine << ", and replayed";
    std::string replayed_screen = pc.screen_and_cursor();
    // Compared inside EXPECT_TRUE so that a failure prints the differing rows and not two whole
    // screens of raw bytes.
    EXPECT_TRUE(screen == replayed_screen) << differential::screen_difference(machine, screen, replayed_screen);

    EXPECT_EQ(run_vidprobe_sim(capture, output), replayed) << "vidprobe-sim --machine " << capture;
    EXPECT_EQ(dosbox::read_file(output), joined_rows(pc, config.chinese_system)) << "vidprobe-sim --machine " << capture;
}

} // namespace capture_differential
