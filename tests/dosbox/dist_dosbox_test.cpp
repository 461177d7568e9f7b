// The release zip (make dist) as a DOS user takes it: unpacked as it is,
// its programs run from BIN\ in DOSBox.
#include "tests/dosbox/dosbox_session.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

namespace fs = std::filesystem;

TEST(ReleaseOnDosbox, ProgramsRunFromTheUnpackedTree)
{
    fs::path zip = dosbox::dos_programs() / "../dist/VIDPROBE.ZIP";
    ASSERT_TRUE(fs::exists(zip)) << zip << ": run make dist first";
    dosbox::Session s;
    s.machine = "svga_s3";
    s.folder = dosbox::fresh_folder("dist");
    std::string unzip = "unzip -q '" + zip.string() + "' -d '" + s.folder.string() + "'";
    ASSERT_EQ(std::system(unzip.c_str()), 0) << unzip;
    s.lines = {"BIN\\VIDPROBE > SHOWN.TXT",         dosbox::save_errorlevel("E1.TXT"),
               "BIN\\VIDPROBE NOMSG > QUIET.TXT",   dosbox::save_errorlevel("E2.TXT"),
               "CD BIN",                            "VPCAPT C:\\PC.CAP > C:\\CAPTURE.TXT",
               dosbox::save_errorlevel("C:\\E3.TXT")};
    std::string problem;
    ASSERT_TRUE(dosbox::run(s, problem)) << problem;

    // DOSBox's S3 ROM carries no chip text where VIDPROBE looks: a VGA.
    EXPECT_EQ(dosbox::read_number(s.folder / "E1.TXT"), 2);
    std::string shown = dosbox::read_file(s.folder / "SHOWN.TXT");
    EXPECT_NE(shown.find("\tVGA (unknown) detected."), std::string::npos) << shown;
    EXPECT_EQ(dosbox::read_number(s.folder / "E2.TXT"), 2);
    EXPECT_EQ(dosbox::read_file(s.folder / "QUIET.TXT"), "");
    EXPECT_EQ(dosbox::read_number(s.folder / "E3.TXT"), 0);
    EXPECT_EQ(dosbox::read_file(s.folder / "PC.CAP").size(), 65664u);
    if (!HasFailure())
        dosbox::remove_folder(s.folder);
}

} // namespace
