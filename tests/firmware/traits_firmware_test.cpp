// Where PCs' firmware differ, as the monitor measures it on each boot (the
// teletype's scroll fill; which text windows the mode decodes): the
// simulated PC set up like the machine must measure the same.
#include "screen/geometry.h"
#include "tests/firmware/firmware_fixture.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using namespace firmware;

void video(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) { bios_video_dx(ax, bx, cx, dx); }

// The monitor's teletype measurement, on the simulated PC.
int scroll_fill(sim::MachineConfig c)
{
    c.mode = 3;
    c.palette.clear();
    sim::SimPC pc(c);
    video(0x0200, 0, 0, 0x1800);
    video(0x0958, 0x001E, 1, 0);
    video(0x0200, 0, 0, 0x1828);
    video(0x0958, 0x002C, 1, 0);
    video(0x0E0A, 0, 0, 0);
    return pc.peek(0xB8000 + 24 * ROW_BYTES + 40 * 2 + 1);
}

int window_decoded(const sim::MachineConfig& c, uint32_t at)
{
    sim::SimPC pc(c);
    pc.poke(at, 0xA5);
    pc.poke(at + 1, 0x5A);
    return pc.peek(at) == 0xA5 && pc.peek(at + 1) == 0x5A ? 1 : 0;
}

class FirmwareTraits : public ::testing::TestWithParam<std::tuple<Machine, int>> {};

TEST_P(FirmwareTraits, AreTheSimulatedPcsToo)
{
    const auto& [machine, mode] = GetParam();
    Job job;
    job.mode = mode;
    job.files["A.COM"] = "\xC3";
    job.commands.push_back({"A.COM", ""});
    Booted b;
    std::string problem;
    ASSERT_TRUE(boot(machine, job, b, problem)) << problem;
    const Report& r = b.report;
    EXPECT_EQ(r.scroll_fill, scroll_fill(b.config));
    EXPECT_EQ(r.mono_window, window_decoded(b.config, 0xB3000));
    EXPECT_EQ(r.colour_window, window_decoded(b.config, 0xBB000));
}

INSTANTIATE_TEST_SUITE_P(Machines, FirmwareTraits,
                         ::testing::Combine(::testing::ValuesIn(machines()), ::testing::Values(3, 7)),
                         [](const ::testing::TestParamInfo<std::tuple<Machine, int>>& p) {
                             return std::get<0>(p.param).name + "_mode" + std::to_string(std::get<1>(p.param));
                         });

} // namespace
