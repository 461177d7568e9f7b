// VPCAPT.COM and SCRPLAY.COM's dump on a real full disk: a small FAT
// floppy image (mkfs.fat, mtools) holding an old capture and an old dump
// and a filler that leaves 6 KiB free, mounted in DOSBox as A:.  Each write
// must fail with its status and line and leave the old file byte for byte
// as it was, and no temporary file behind.
#include "tests/dosbox/dosbox_session.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;

bool shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

std::string random_bytes(size_t n, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes;
    for (size_t i = 0; i < n; ++i)
        bytes.push_back(char(random() & 0xFF));
    return bytes;
}

void write_file(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// The free bytes mdir reports for the image.
long free_bytes(const fs::path& image)
{
    std::string command = "mdir -i '" + image.string() + "' :: | sed -n 's/ *\\([0-9 ]*\\) bytes free/\\1/p' | tr -d ' '";
    return dosbox::command_number(command, 10);
}

// A file of the image, copied out ("" when it is not there).
std::string image_file(const fs::path& image, const std::string& name, const fs::path& scratch)
{
    fs::remove(scratch);
    if (!shell("mcopy -n -i '" + image.string() + "' ::" + name + " '" + scratch.string() + "'"))
        return "";
    return dosbox::read_file(scratch);
}

TEST(FullDiskOnDosbox, AFailedWriteLeavesTheOldFile)
{
    dosbox::Session s;
    s.machine = "vgaonly";
    s.folder = dosbox::fresh_folder("full-disk");
    for (const char* program : {"VPCAPT.COM", "SCRPLAY.COM", "ERRTO.COM"})
        dosbox::copy_program(s, program);
    fs::path image = s.folder / "DISK.IMG";
    const std::string old_capture = random_bytes(3000, 1), old_dump = random_bytes(3000, 2);
    write_file(s.folder / "OLD.CAP", old_capture);
    write_file(s.folder / "D.BIN", old_dump);
    ASSERT_TRUE(shell("/usr/sbin/mkfs.fat -C '" + image.string() + "' 360"));
    ASSERT_TRUE(shell("cd '" + s.folder.string() + "' && mcopy -i DISK.IMG OLD.CAP D.BIN ::"));
    long filler = free_bytes(image) - 6 * 1024;
    ASSERT_GT(filler, 0);
    write_file(s.folder / "FILLER", std::string(size_t(filler), 'F'));
    ASSERT_TRUE(shell("cd '" + s.folder.string() + "' && mcopy -i DISK.IMG FILLER ::"));
    ASSERT_LT(free_bytes(image), 8004) << "room for a dump";
    write_file(s.folder / "S.SCR", "scr_clear_screen\r\ndump d\r\n");

    s.lines = {"IMGMOUNT A C:\\DISK.IMG -t floppy",
               "ERRTO C:\\CAPERR.TXT VPCAPT.COM A:\\OLD.CAP",
               dosbox::save_errorlevel("C:\\CAPEL.TXT"),
               "A:",
               "C:ERRTO C:\\DUMPERR.TXT C:\\SCRPLAY.COM C:\\S.SCR",
               dosbox::save_errorlevel("C:\\DUMPEL.TXT"),
               "C:"};
    std::string problem;
    ASSERT_TRUE(dosbox::run(s, problem)) << problem;

    EXPECT_EQ(dosbox::read_number(s.folder / "CAPEL.TXT"), 74);
    EXPECT_EQ(dosbox::read_file(s.folder / "CAPERR.TXT"), "VPCAPT: cannot write A:\\OLD.CAP whole (is the disk full?)\r\n");
    EXPECT_EQ(dosbox::read_number(s.folder / "DUMPEL.TXT"), 73);
    EXPECT_EQ(dosbox::read_file(s.folder / "DUMPERR.TXT"), "scrplay: line 2: dump: cannot write D.BIN\r\n");
    fs::path scratch = s.folder / "OUT.BIN";
    EXPECT_TRUE(image_file(image, "OLD.CAP", scratch) == old_capture) << "the old capture changed";
    EXPECT_TRUE(image_file(image, "D.BIN", scratch) == old_dump) << "the old dump changed";
    EXPECT_EQ(image_file(image, "OLD.$$$", scratch), "") << "a temporary file left";
    EXPECT_EQ(image_file(image, "D.$$$", scratch), "") << "a temporary file left";
    if (!HasFailure())
        dosbox::remove_folder(s.folder);
}

} // namespace
