// The release zip (make dist) as a DOS user takes it: unpacked as it is,
// its programs run from BIN\ in DOSBox, SCRPLAY playing the sample scripts
// as they are packed (CR LF line ends), and VIDPROBE's redirected output
// as its manual describes it.
#include "tests/dosbox/dosbox_session.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

namespace fs = std::filesystem;

TEST(ReleaseOnDosbox, ProgramsRunFromTheUnpackedTree)
{
    dosbox::Session s;
    s.machine = "svga_s3";
    s.folder = dosbox::fresh_folder("dist");
    std::string problem;
    ASSERT_TRUE(dosbox::unpack_release(s.folder, problem)) << problem;
    s.lines = {"BIN\\VIDPROBE > SHOWN.TXT",
               dosbox::save_errorlevel("E1.TXT"),
               "BIN\\VIDPROBE NOMSG > QUIET.TXT",
               dosbox::save_errorlevel("E2.TXT"),
               "CD BIN",
               "VPCAPT C:\\PC.CAP > C:\\CAPTURE.TXT",
               dosbox::save_errorlevel("C:\\E3.TXT"),
               "CD \\DOC\\VIDPROBE",
               "C:\\BIN\\SCRPLAY WINDOW.SCR > C:\\WINDOW.TXT",
               dosbox::save_errorlevel("C:\\E4.TXT"),
               "C:\\BIN\\SCRPLAY DEMO.SCR > C:\\DEMO.TXT",
               dosbox::save_errorlevel("C:\\E5.TXT")};
    ASSERT_TRUE(dosbox::run(s, problem)) << problem;

    // DOSBox's S3 ROM carries no chip text where VIDPROBE looks: a VGA.
    EXPECT_EQ(dosbox::read_number(s.folder / "E1.TXT"), 2);
    // Five empty lines, the title and the date line on one, and the result
    // line after a tab, without a line end.
    std::string shown = dosbox::read_file(s.folder / "SHOWN.TXT");
    EXPECT_EQ(shown.rfind("\r\n\r\n\r\n\r\n\r\nVIDPROBE 1.21", 0), 0u) << shown;
    EXPECT_EQ(shown.find("\r\n", 10), std::string::npos) << shown;
    const std::string result = "information\tVGA (unknown) detected.";
    EXPECT_EQ(shown.substr(shown.size() - std::min(shown.size(), result.size())), result) << shown;
    EXPECT_EQ(dosbox::read_number(s.folder / "E2.TXT"), 2);
    EXPECT_EQ(dosbox::read_file(s.folder / "QUIET.TXT"), "");
    EXPECT_EQ(dosbox::read_number(s.folder / "E3.TXT"), 0);
    EXPECT_EQ(dosbox::read_file(s.folder / "PC.CAP").size(), 65664u);
    EXPECT_EQ(dosbox::read_number(s.folder / "E4.TXT"), 0);
    EXPECT_EQ(dosbox::read_file(s.folder / "WINDOW.TXT"), "");
    EXPECT_EQ(dosbox::read_number(s.folder / "E5.TXT"), 0);
    EXPECT_EQ(dosbox::read_file(s.folder / "DEMO.TXT"), "scr_target_is_buffer -> 0\r\nscr_cell_class -> 2\r\n");
    if (!HasFailure())
        dosbox::remove_folder(s.folder);
}

} // namespace
