// VPCAPT.COM against VIDPROBE.COM on DOSBox's machine types: each set-up
// of the machine (with and without the Chinese and resident stand-ins) is
// captured by VPCAPT, then VIDPROBE runs on it there; on the host, the
// capture replayed by vidprobe-sim --machine must give the same exit
// status and the same screen (every cell and the cursor), and the plain
// set-up's capture must still be the one kept under tests/machines/.
//
// VIDPROBE_RECORD_MACHINES=DIR writes the plain captures into DIR instead
// of comparing them (make record-machines).
#include "capture/capture_format.h"
#include "runtime/sysexits.h"
#include "tests/support/dos_batch.h"
#include "tests/support/dosbox_session.h"
#include "tests/support/dosbox_table_case.h"
#include "tests/support/vpcapt_cases.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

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

// "VPCAPT X.CAP > X.CAP" and the like: DOS holds the target open as the
// program's standard output, which VPCAPT and SCRPLAY's dump then refuse
// to replace (on DOSBox's FAT driver that loses the file's clusters), in
// any form of the name; a file beside it is written as ever.
TEST(CaptureOnDosbox, NeverReplacesTheFileItsOutputGoesTo)
{
    struct Run {
        std::string command, output;
        int status;
        std::string error;
    };
    const Run runs[] = {
        {"VPCAPT.COM OLD.CAP", "OLD.CAP", EXIT_CANT_CREATE, "VPCAPT: OLD.CAP is this program's standard output"},
        {"VPCAPT.COM new.cap", "NEW.CAP", EXIT_CANT_CREATE, "VPCAPT: NEW.CAP is this program's standard output"},
        {"VPCAPT.COM C:\\PATH.CAP", "PATH.CAP", EXIT_CANT_CREATE, "VPCAPT: C:\\PATH.CAP is this program's standard output"},
        {"SCRPLAY.COM S.SCR", "D.BIN", EXIT_CANT_CREATE, "SCRPLAY: line 1: dump: D.BIN is this program's standard output"},
        {"VPCAPT.COM BESIDE.CAP", "OUT.TXT", 0, ""},
    };
    dosbox::Session s;
    s.machine = "vgaonly";
    s.folder = dosbox::fresh_folder("capture-own-output");
    for (const char* program : {"VPCAPT.COM", "SCRPLAY.COM", "ERRTO.COM"})
        dosbox::copy_program(s, program);
    std::ofstream(s.folder / "OLD.CAP") << "an old capture";
    std::ofstream(s.folder / "S.SCR") << "dump d\r\n";
    for (size_t i = 0; i < std::size(runs); ++i) {
        s.lines.push_back("ERRTO " + dosbox::numbered("E", i, ".TXT") + " " + runs[i].command + " > " + runs[i].output);
        s.lines.push_back(dosbox::save_errorlevel(dosbox::numbered("V", i, ".TXT")));
    }
    std::string problem;
    ASSERT_TRUE(dosbox::run(s, problem)) << problem;
    for (size_t i = 0; i < std::size(runs); ++i) {
        const Run& r = runs[i];
        SCOPED_TRACE(r.command);
        EXPECT_EQ(dosbox::read_number(s.folder / dosbox::numbered("V", i, ".TXT")), r.status);
        EXPECT_EQ(dosbox::read_file(s.folder / dosbox::numbered("E", i, ".TXT")), r.error.empty() ? "" : r.error + "\r\n");
        EXPECT_EQ(dosbox::read_file(s.folder / r.output), r.status == 0 ? "Captured this PC in BESIDE.CAP.\r\n" : "");
    }
    EXPECT_EQ(dosbox::read_file(s.folder / "BESIDE.CAP").size(), CAPTURE_FILE_BYTES);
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
