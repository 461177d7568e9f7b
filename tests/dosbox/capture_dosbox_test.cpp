// VPCAPT.COM against VIDPROBE.COM on DOSBox's machine types: each set-up
// of the machine (with and without the Chinese and resident stand-ins) is
// captured by VPCAPT, then VIDPROBE runs on it there; on the host, the
// capture replayed by vidprobe-sim --machine must give the same exit
// status and the same screen (every cell and the cursor), and the plain
// set-up's capture must still be the one kept under tests/machines/.
//
// VIDPROBE_RECORD_MACHINES=DIR writes the plain captures into DIR instead
// of comparing them (make record-machines).
#include "tests/dosbox/dos_batch.h"
#include "tests/dosbox/dosbox_session.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

namespace fs = std::filesystem;

// The plain set-up's capture against the one kept for this machine type.
void check_recorded(const std::string& machine, const fs::path& capture)
{
    fs::path recorded = fs::path(VIDPROBE_SOURCE_DIR) / "tests/machines" / (machine + ".cap");
    if (const char* dir = std::getenv("VIDPROBE_RECORD_MACHINES")) {
        fs::copy_file(capture, fs::path(dir) / (machine + ".cap"), fs::copy_options::overwrite_existing);
        return;
    }
    EXPECT_TRUE(dosbox::read_file(capture) == dosbox::read_file(recorded))
        << recorded << " is no longer what VPCAPT captures on DOSBox's " << machine
        << " machine: look at the difference, then make record-machines";
}

class CaptureOnDosbox : public ::testing::TestWithParam<const char*> {};

TEST_P(CaptureOnDosbox, ReplaysAsVidprobeRanThere)
{
    dosbox::Session s;
    s.machine = GetParam();
    s.folder = dosbox::fresh_folder("capture-" + s.machine);
    for (const char* program : {"VPCAPT.COM", "VIDPROBE.COM", "SCRDUMP.COM", "ZUNOSTUB.COM", "DISPSTUB.COM"})
        dosbox::copy_program(s, program);
    s.lines = dos_batch::capture_lines();
    std::string problem;
    ASSERT_TRUE(dosbox::run(s, problem)) << problem;

    dos_batch::expect_captures_replay(s.folder, "dosbox " + s.machine);
    check_recorded(s.machine, s.folder / "C1.CAP");
    if (!HasFailure())
        dosbox::remove_folder(s.folder);
}

INSTANTIATE_TEST_SUITE_P(Machines, CaptureOnDosbox,
                         ::testing::ValuesIn(dosbox::MACHINE_TYPES),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

} // namespace
