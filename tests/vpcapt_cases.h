// VPCAPT's command line and its file, as one table that both builds must
// give alike: VPCAPT on the simulated PC (tests/capture_test.cpp) and
// VPCAPT.COM in DOSBox (tests/dosbox/capture_dosbox_test.cpp).  Each case
// is a folder of files, VPCAPT's arguments, its exit status, the one line
// it writes on standard error, and the files as they must be afterwards.
#ifndef VIDPROBE_TESTS_VPCAPT_CASES_H
#define VIDPROBE_TESTS_VPCAPT_CASES_H

#include "runtime/sysexits.h"
#include "tests/case_folder.h"

#include <string>
#include <vector>

namespace testing_support {

struct VpcaptCase {
    const char* name;
    std::vector<FolderEntry> entries;
    std::vector<std::string> args;
    int status;
    std::string error;      // the line on standard error, without its line end
    std::string made = "";  // a file that must now be a whole capture
    std::string kept = "";  // an entry that must be as it was
    std::string absent = ""; // a file that must not be there
};

inline std::vector<VpcaptCase> vpcapt_cases()
{
    const std::string usage = "usage: VPCAPT FILE  (writes what VIDPROBE sees of this PC to FILE)";
    auto refused = [&](const char* name, const char* arg) {
        return VpcaptCase{name, {}, {arg}, EXIT_USAGE,
                          std::string("VPCAPT: ") + arg + " is the name of a DOS device, not of a file"};
    };
    return {
        {"NoName", {}, {}, EXIT_USAGE, usage},
        {"UsageAsked", {}, {"/?"}, 0, ""},
        {"TwoNames", {}, {"ONE.CAP", "TWO.CAP"}, EXIT_USAGE, "VPCAPT: one file at a time; " + usage, "", "", "ONE.CAP"},
        refused("Con", "CON"),
        refused("ConWithAnExtension", "con.cap"),
        refused("Nul", "Nul"),
        refused("Prn", "PRN.TXT"),
        refused("Lpt1", "LPT1"),
        refused("Aux", "aux"),
        refused("Com1", "COM1.CAP"),
        refused("DeviceInAFolder", "SUB\\NUL.CAP"),
        {"Com10IsAFile", {}, {"COM10.CAP"}, 0, "", "COM10.CAP"},
        {"ReplacesAnOldFile", {text_file("OLD.CAP", "an old capture")}, {"OLD.CAP"}, 0, "", "OLD.CAP", "", "OLD.$$$"},
        {"ANameWithoutExtension", {}, {"PC"}, 0, "", "PC", "", "PC.$$$"},
        {"ANameEndingInDollars", {}, {"PC.$$$"}, 0, "", "PC.$$$", "", "PC.$$0"},
        // The temporary file is one that no file had the name of.
        {"KeepsTheUsersDollarFiles",
         {text_file("KEEP.$$$", "the user's"), link("KEEP.$$0", "KEEP.$$$"), subfolder("KEEP.$$1")}, {"KEEP.CAP"},
         0, "", "KEEP.CAP", "", "KEEP.$$2"},
        {"ReadOnlyFileKept", {read_only_file("RO.CAP", "a read-only capture")}, {"RO.CAP"}, EXIT_CANT_CREATE,
         "VPCAPT: RO.CAP is read-only", "", "RO.CAP", "RO.$$$"},
        // The capture goes to OLD.$$$ first, and replaces OLD.CAP only whole.
        {"FullDiskKeepsTheOldFile", {text_file("OLD.CAP", "an old capture"), disk_room(2048)}, {"OLD.CAP"}, EXIT_IO_ERROR,
         "VPCAPT: cannot write OLD.CAP whole (is the disk full?)", "", "OLD.CAP", "OLD.$$$"},
    };
}

// The files of the folder after the run, as the case says.
inline void expect_files(const VpcaptCase& c, const std::filesystem::path& folder)
{
    auto text = [&](const std::string& name) { return file_contents(folder / name); };
    if (!c.made.empty()) {
        std::string bytes = text(c.made);
        EXPECT_EQ(bytes.size(), 65664u) << c.made;
        EXPECT_EQ(bytes.substr(0, 8), "VPCAPT\r\n") << c.made;
    }
    if (!c.kept.empty()) {
        EXPECT_EQ(text(c.kept), entry_text(c, c.kept)) << c.kept << " changed";
    }
    if (!c.absent.empty()) {
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(folder / c.absent))) << c.absent;
    }
    expect_entries_kept(c, folder, c.made);
}

inline void PrintTo(const VpcaptCase& c, std::ostream* out) { *out << c.name; }

} // namespace testing_support

#endif
