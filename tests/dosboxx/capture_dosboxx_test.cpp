// VPCAPT.COM against VIDPROBE.COM on every DOSBox-X machine type, as on the
// other PCs: each set-up captured by VPCAPT and then run by VIDPROBE in the
// same session; the capture replayed on the simulated PC, in process and
// through vidprobe-sim --machine, must give VIDPROBE's exit status and
// screen there.  On the monochrome, CGA, PCjr and Tandy machines that is
// the monochrome answer, from a capture whose byte 0040:0087 is zero.
#include "tests/support/dos_batch.h"
#include "tests/dosboxx/dosboxx_machines.h"

#include <gtest/gtest.h>

namespace {

class CaptureOnDosboxX : public ::testing::TestWithParam<std::string> {};

TEST_P(CaptureOnDosboxX, ReplaysAsVidprobeRanThere)
{
    const std::string& machine = GetParam();
    dosbox::Session s = dosboxx::session(
        machine, "386", {"VPCAPT.COM", "VIDPROBE.COM", "SCRDUMP.COM", "ZUNOSTUB.COM", "DISPSTUB.COM"});
    s.lines = dos_batch::capture_lines();
    std::string problem;
    ASSERT_TRUE(dosbox::run(s, problem)) << problem;

    dos_batch::expect_captures_replay(s.folder, "DOSBox-X " + machine);
    if (!HasFailure())
        dosbox::remove_folder(s.folder);
}

INSTANTIATE_TEST_SUITE_P(Machines, CaptureOnDosboxX, ::testing::ValuesIn(dosboxx::machine_types()),
                         [](const ::testing::TestParamInfo<std::string>& p) {
                             return dosboxx::test_name(p.param) + "_386";
                         });

} // namespace
