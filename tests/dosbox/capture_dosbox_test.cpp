// VPCAPT.COM against VIDPROBE.COM on DOSBox's machine types: each set-up
// of the machine (with and without the Chinese and resident stand-ins) is
// captured by VPCAPT, then VIDPROBE runs on it there; on the host, the
// capture replayed by vidprobe-sim --machine must give the same exit
// status and the same screen (every cell and the cursor), and the plain
// set-up's capture must still be the one kept under tests/machines/.
//
// VIDPROBE_RECORD_MACHINES=DIR writes the plain captures into DIR instead
// of comparing them (make record-machines).
#include "tests/support/dos_batch.h"
#include "tests/support/dosbox_session.h"
#include "tests/support/dosbox_table_case.h"
#include "tests/support/open_file_cases.h"
#include "tests/support/vpcapt_cases.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>

namespace {

namespace fs = std::filesystem;
using testing_support::OpenFileCase;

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

class CaptureOnDosbox : public ::testing::TestWithParam<std::string> {};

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
                         ::testing::ValuesIn(dosbox::machine_types()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

// The 28-row mode (the 8x14 font loaded in mode 3), which no option of
// vidprobe-sim sets up: what VPCAPT captures there replays as VIDPROBE ran,
// from the top row and from the bottom one, where the banner scrolls.
TEST(CaptureOnDosbox, TwentyEightRowsReplayAsVidprobeRanThere)
{
    dosbox::Session s;
    s.machine = "vgaonly";
    s.folder = dosbox::fresh_folder("capture-28-rows");
    for (const char* program : {"VPCAPT.COM", "VIDPROBE.COM", "SCRDUMP.COM", "ROWS28.COM"})
        dosbox::copy_program(s, program);
    for (size_t i = 0; i < 2; ++i) {
        s.lines.push_back("CLS");
        s.lines.push_back("ROWS28");
        if (i == 1)
            s.lines.insert(s.lines.end(), 27, "ECHO.");
        s.lines.push_back("VPCAPT " + dosbox::numbered("C", i, ".CAP") + " > " + dosbox::numbered("P", i, ".TXT"));
        s.lines.push_back(dosbox::save_errorlevel(dosbox::numbered("V", i, ".TXT")));
        s.lines.push_back("VIDPROBE");
        s.lines.push_back(dosbox::save_errorlevel(dosbox::numbered("E", i, ".TXT")));
        s.lines.push_back("SCRDUMP " + dosbox::numbered("S", i, ".BIN"));
    }
    std::string problem;
    ASSERT_TRUE(dosbox::run(s, problem)) << problem;
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "top row" : "bottom row");
        EXPECT_EQ(dosbox::read_file(s.folder / dosbox::numbered("C", i, ".CAP")).substr(11, 1), "\x1B") << "28 rows captured";
        dos_batch::expect_capture_replays(s.folder, i, "dosbox " + s.machine);
    }
    if (!HasFailure())
        dosbox::remove_folder(s.folder);
}

// The files VPCAPT and SCRPLAY have open, which they never replace
// (tests/support/open_file_cases.h): every case in one session and one
// folder, which their names share.
TEST(CaptureOnDosbox, NeverReplacesAFileItHasOpen)
{
    const std::vector<OpenFileCase> cases = testing_support::open_file_cases();
    std::map<std::string, std::string> owner; // a name to the case that uses it
    for (const OpenFileCase& c : cases) {
        std::vector<std::string> names = {c.output, c.made};
        for (const auto& [name, bytes] : files_after(c))
            names.push_back(name);
        for (const std::string& name : names) {
            auto [at, fresh] = owner.emplace(name, c.name);
            ASSERT_TRUE(name.empty() || fresh || at->second == c.name) << name << " is " << at->second << "'s and " << c.name << "'s";
        }
    }
    dosbox::Session s;
    s.machine = "vgaonly";
    s.folder = dosbox::fresh_folder("capture-open-files");
    for (const char* program : {"VPCAPT.COM", "SCRPLAY.COM", "ERRTO.COM"})
        dosbox::copy_program(s, program);
    for (size_t i = 0; i < cases.size(); ++i) {
        const OpenFileCase& c = cases[i];
        for (const auto& [name, bytes] : c.files)
            std::ofstream(s.folder / name, std::ios::binary) << bytes;
        std::string line = "ERRTO " + dosbox::numbered("E", i, ".TXT") + " " + c.program + ".COM " + c.word;
        s.lines.push_back(c.output.empty() ? line : line + " > " + c.output);
        s.lines.push_back(dosbox::save_errorlevel(dosbox::numbered("V", i, ".TXT")));
    }
    std::string problem;
    ASSERT_TRUE(dosbox::run(s, problem)) << problem;
    for (size_t i = 0; i < cases.size(); ++i) {
        const OpenFileCase& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dosbox::read_number(s.folder / dosbox::numbered("V", i, ".TXT")), c.status);
        EXPECT_EQ(dosbox::read_file(s.folder / dosbox::numbered("E", i, ".TXT")), c.error.empty() ? "" : c.error + "\r\n");
        testing_support::Files left;
        for (const auto& [name, bytes] : files_after(c)) {
            if (fs::exists(s.folder / name))
                left[name] = dosbox::read_file(s.folder / name);
        }
        if (!c.made.empty() && fs::exists(s.folder / c.made))
            left[c.made] = dosbox::read_file(s.folder / c.made);
        testing_support::expect_left(c, left);
    }
    for (const fs::directory_entry& e : fs::directory_iterator(s.folder))
        EXPECT_NE(e.path().extension().string().substr(0, 2), ".$") << e.path().filename() << " left behind";
    if (!HasFailure())
        dosbox::remove_folder(s.folder);
}

// VPCAPT.COM's command lines and files, the table VPCAPT passes on the
// simulated PC too.
class VpcaptOnDosbox : public ::testing::TestWithParam<testing_support::VpcaptCase> {};

TEST_P(VpcaptOnDosbox, GivesTheStatusTheLineAndTheFiles)
{
    const testing_support::VpcaptCase& c = GetParam();
    fs::path folder = dosbox::expect_table_case(c, "VPCAPT.COM", testing_support::expected_output(c));
    if (folder.empty())
        return;
    testing_support::expect_files(c, folder);
    if (!HasFailure())
        dosbox::remove_folder(folder);
}

INSTANTIATE_TEST_SUITE_P(CommandLines, VpcaptOnDosbox,
                         ::testing::ValuesIn(testing_support::folder_drive_cases(testing_support::vpcapt_cases())),
                         testing_support::case_name<testing_support::VpcaptCase>);

} // namespace
