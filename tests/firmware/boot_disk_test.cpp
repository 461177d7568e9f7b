// The test boot disk on every machine: VIDPROBE's exit status as each
// firmware makes it, the patched ROMs giving the chip codes.
#include "tests/firmware/firmware_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace firmware;

struct Expected {
    const char* machine;
    int status;
};

void PrintTo(const Expected& e, std::ostream* os) { *os << e.machine; }

class ChipCodes : public ::testing::TestWithParam<Expected> {};

TEST_P(ChipCodes, VidprobeSilentGivesTheMachinesCode)
{
    Machine m = machine_named(GetParam().machine);
    Job job;
    job.files["VIDPROBE.COM"] = built_file("VIDPROBE.COM");
    job.commands.push_back({"VIDPROBE.COM", " nomsg"});
    Report r;
    std::string problem;
    ASSERT_TRUE(run(m, job, r, problem)) << problem;
    ASSERT_EQ(r.exits.size(), 1u);
    EXPECT_FALSE(r.exits[0].resident);
    EXPECT_EQ(r.exits[0].status, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Machines, ChipCodes,
                         ::testing::Values(Expected{"qemu_std", 2}, Expected{"qemu_cirrus", 2},
                                           Expected{"bochs_vga", 2}, Expected{"bochs_cirrus", 2},
                                           Expected{"bochs_et4000", 4}, Expected{"bochs_et3000", 5},
                                           Expected{"bochs_s3", 6}),
                         [](const ::testing::TestParamInfo<Expected>& p) { return std::string(p.param.machine); });

} // namespace
