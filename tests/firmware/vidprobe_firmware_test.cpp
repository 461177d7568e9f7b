// VIDPROBE.COM on QEMU and Bochs, one boot a case, against the simulated
// PC set up from what that boot showed MACHINFO: the exit status, the
// redirected output, the screen and the cursor, and the requests the
// Chinese stand-in received, byte for byte.
#include "tests/firmware/firmware_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <tuple>

namespace {

using namespace firmware;

// The resident stand-ins as the case loads them, and the simulated PC's
// counterpart.
enum class Stand { none, chinese, chinese_8000h, display_7, display_2, display_3, display_reversed, display_wrong };

struct Case {
    const char* name;
    const char* tail; // VIDPROBE's command tail
    int start_row;    // 1-based
    bool redirected;
    Stand stand;
};

const Case CASES[] = {
    {"plain", "", 1, false, Stand::none},
    {"nomsg", " NOMSG", 1, false, Stand::none},
    {"help", " /?", 1, false, Stand::none},
    {"row10", "", 10, false, Stand::none},
    {"row25", "", 25, false, Stand::none},
    {"redirected", "", 1, true, Stand::none},
    {"redirected_nomsg", " nomsg", 1, true, Stand::none},
    {"redirected_help", " /?", 1, true, Stand::none},
    {"chinese", "", 1, false, Stand::chinese},
    {"chinese_silent", " NoMsG", 1, false, Stand::chinese_8000h},
    {"chinese_help_redirected", " /?", 1, true, Stand::chinese},
    {"display_service_7", "", 1, true, Stand::display_7},
    {"display_service_2", " nomsg", 1, false, Stand::display_2},
    {"display_service_3", " nomsg", 1, false, Stand::display_3},
    {"display_service_reversed", " nomsg", 1, false, Stand::display_reversed},
    {"display_service_wrong", " nomsg", 1, false, Stand::display_wrong},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The stand-in's command before VIDPROBE, and what the simulated PC does
// in its place.
std::string stand_in_command(Stand s, sim::MachineConfig& c, std::string& program)
{
    program = "DISPSTUB.COM";
    c.resident = sim::ResidentService::answers;
    switch (s) {
    case Stand::none:
        c.resident = sim::ResidentService::absent;
        return "";
    case Stand::chinese:
    case Stand::chinese_8000h:
        program = "ZUNOSTUB.COM";
        c.resident = sim::ResidentService::absent;
        c.chinese_system = true;
        c.chinese_bx = s == Stand::chinese ? 1 : 0x8000;
        return s == Stand::chinese ? " 1" : " 32768";
    case Stand::display_7:
        c.resident_class = 7;
        return " 7";
    case Stand::display_2:
        c.resident_class = 2;
        return " 2";
    case Stand::display_3:
        c.resident_class = 3;
        return " 3";
    case Stand::display_reversed:
        c.resident = sim::ResidentService::reversed;
        return " REV";
    case Stand::display_wrong:
        c.resident = sim::ResidentService::wrong;
        return " WRONG";
    }
    return "";
}

std::vector<std::string> words(const std::string& tail)
{
    std::vector<std::string> out;
    size_t at = tail.find_first_not_of(' ');
    while (at != std::string::npos) {
        size_t end = tail.find(' ', at);
        out.push_back(tail.substr(at, end - at));
        at = end == std::string::npos ? end : tail.find_first_not_of(' ', end);
    }
    return out;
}

class VidprobeOnFirmware : public ::testing::TestWithParam<std::tuple<Machine, Case>> {};

TEST_P(VidprobeOnFirmware, BehavesAsOnTheSimulatedPc)
{
    const auto& [machine, c] = GetParam();
    Job job;
    job.row = c.start_row - 1;
    job.redirect_stdout = c.redirected;
    for (const char* program : {"VIDPROBE.COM", "ZUNOSTUB.COM", "DISPSTUB.COM"})
        job.files[program] = built_file(program);
    sim::MachineConfig stand;
    std::string program;
    std::string stand_tail = stand_in_command(c.stand, stand, program);
    if (c.stand != Stand::none)
        job.commands.push_back({program, stand_tail});
    job.commands.push_back({"VIDPROBE.COM", c.tail});
    bool chinese = stand.chinese_system;
    if (chinese)
        job.commands.push_back({"ZUNOSTUB.COM", " LOG"});

    Booted b;
    std::string problem;
    ASSERT_TRUE(boot(machine, job, b, problem)) << problem;
    size_t vidprobe = c.stand == Stand::none ? 0 : 1;
    ASSERT_GT(b.report.exits.size(), vidprobe);
    ASSERT_EQ(b.report.exits[vidprobe].command, int(vidprobe));

    sim::MachineConfig config = b.config;
    config.stdout_redirected = c.redirected;
    config.chinese_system = stand.chinese_system;
    config.chinese_bx = stand.chinese_bx;
    config.resident = stand.resident;
    config.resident_class = stand.resident_class;
    differential::SimRun sim = differential::simulate_vidprobe(config, words(c.tail));

    EXPECT_EQ(b.report.exits[vidprobe].status, sim.status);
    EXPECT_EQ(b.report.files["@STDOUT"], sim.output);
    std::string screen = screen_and_cursor(b.report);
    EXPECT_EQ(screen, sim.screen) << differential::screen_difference(machine.name, screen, sim.screen);
    if (chinese) {
        std::string requests(sim.chinese_requests.begin(), sim.chinese_requests.end());
        EXPECT_EQ(b.report.files["ZUNO.LOG"], requests);
    }
    EXPECT_TRUE(b.report.faults.empty()) << b.report.faults[0];
    std::printf("[ firmware ] %-12s %-24s exit status %d\n", machine.name.c_str(), c.name,
                b.report.exits[vidprobe].status);
}

INSTANTIATE_TEST_SUITE_P(Machines, VidprobeOnFirmware, ::testing::Combine(::testing::ValuesIn(machines()),
                                                                          ::testing::ValuesIn(CASES)),
                         [](const ::testing::TestParamInfo<std::tuple<Machine, Case>>& p) {
                             return std::get<0>(p.param).name + "_" + std::get<1>(p.param).name;
                         });

} // namespace
