// VPCAPT's command line and its file, as one table that both builds must
// give alike: VPCAPT on the simulated PC (tests/vpcapt_test.cpp) and
// VPCAPT.COM in DOSBox (tests/dosbox/capture_dosbox_test.cpp).  Each case
// is a folder of files, VPCAPT's words, its exit status, its lines on
// standard error (CR LF between them), the files as they must be
// afterwards, and its line on standard output: `output`, or "Captured this
// PC in MADE." for a case that made a capture.
#ifndef VIDPROBE_TESTS_VPCAPT_CASES_H
#define VIDPROBE_TESTS_VPCAPT_CASES_H

#include "capture/capture_format.h"
#include "runtime/sysexits.h"
#include "tests/support/case_folder.h"

#include <string>
#include <vector>

namespace testing_support {

struct VpcaptCase {
    const char* name;
    std::vector<FolderEntry> entries;
    std::vector<std::string> args;
    int status;
    std::string error;      // the lines on standard error, without the last line end
    std::string made = "";  // a file that must now be a whole capture, named as DOS names it
    std::string kept = "";  // an entry that must be as it was
    std::string absent = ""; // a file that must not be there
    std::string output = ""; // the line on standard output, when no capture was made
};

inline std::string expected_output(const VpcaptCase& c)
{
    return c.made.empty() || c.status != 0 ? c.output : "Captured this PC in " + c.made + ".";
}

inline std::vector<VpcaptCase> vpcapt_cases()
{
    const std::string usage = "usage: VPCAPT FILE  (writes what VIDPROBE sees of this PC to FILE)";
    auto usage_error = [&](const std::string& problem) { return "VPCAPT: " + problem + "\r\n" + usage; };
    // A switch is never a file's name: a help switch shows the usage line,
    // any other is refused, and no file is written.
    auto help = [&](const char* name, std::vector<std::string> args, const char* absent) {
        return VpcaptCase{name, {}, args, 0, "", "", "", absent, usage};
    };
    auto refused = [&](const char* name, const char* arg, const char* as_dos) {
        return VpcaptCase{name, {}, {arg}, EXIT_USAGE, std::string("VPCAPT: ") + as_dos + " is the name of a DOS device, not of a file"};
    };
    return {
        {"NoName", {}, {}, EXIT_USAGE, usage_error("no file named")},
        {"EmptyName", {}, {"\"\""}, EXIT_USAGE, usage_error("the file's name is empty")},
        {"TwoNames", {}, {"ONE.CAP", "TWO.CAP"}, EXIT_USAGE, usage_error("one file at a time"), "", "", "ONE.CAP"},
        help("UsageAsked", {"/?"}, ""),
        help("UsageAskedWithADash", {"-?"}, "-?"),
        help("HelpInAnyLetterCase", {"/Help"}, "HELP"),
        help("DashH", {"-h"}, "-H"),
        help("DoubleDashHelp", {"--HELP"}, "--HELP"),
        help("HelpAfterAName", {"PC.CAP", "/?"}, "PC.CAP"),
        {"AnotherSwitch", {}, {"/X"}, EXIT_USAGE, usage_error("invalid switch /X"), "", "", "X"},
        // A file whose name begins with - is named with its folder.
        {"ADashNameIsASwitch", {}, {"-PC.CAP"}, EXIT_USAGE, usage_error("invalid switch -PC.CAP"), "", "", "-PC.CAP"},
        {"ADashNameInItsFolder", {}, {".\\-PC.CAP"}, 0, "", ".\\-PC.CAP"},
        // Named as DOS keeps it: upper case, each part cut to 8.3.
        {"ALongName", {}, {"longfilename.capture"}, 0, "", "LONGFILE.CAP", "", "longfilename.capture"},
        {"ALongFolderName", {subfolder("LONGFOLD")}, {"longfoldername\\pc.cap"}, 0, "", "LONGFOLD\\PC.CAP"},
        {"AMissingFolder", {}, {"NODIR\\PC.CAP"}, EXIT_CANT_CREATE, "VPCAPT: cannot create NODIR\\PC.CAP: path not found"},
        // A line wider than the screen is broken at a blank.
        {"ALongMissingPath", {}, {"NO\\SUCH\\FOLDER\\ON\\THIS\\DISK\\HOLDS\\THE\\CAPTURES\\OF\\PCS\\PC.CAP"}, EXIT_CANT_CREATE,
         "VPCAPT: cannot create\r\n  NO\\SUCH\\FOLDER\\ON\\THIS\\DISK\\HOLDS\\THE\\CAPTURES\\OF\\PCS\\PC.CAP: path not found"},
        refused("Con", "CON", "CON"),
        refused("ConWithAnExtension", "con.cap", "CON.CAP"),
        refused("Nul", "Nul", "NUL"),
        refused("Prn", "PRN.TXT", "PRN.TXT"),
        refused("Lpt1", "LPT1", "LPT1"),
        refused("Aux", "aux", "AUX"),
        refused("Com1", "COM1.CAP", "COM1.CAP"),
        refused("DeviceInAFolder", "SUB\\NUL.CAP", "SUB\\NUL.CAP"),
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
         "VPCAPT: cannot write OLD.CAP: insufficient disk space", "", "OLD.CAP", "OLD.$$$"},
    };
}

// The files of the folder after the run, as the case says.
inline void expect_files(const VpcaptCase& c, const std::filesystem::path& folder)
{
    auto text = [&](const std::string& name) { return read_file(folder / with_host_slashes(name)); };
    if (!c.made.empty()) {
        std::string bytes = text(c.made);
        EXPECT_EQ(bytes.size(), CAPTURE_FILE_BYTES) << c.made;
        EXPECT_EQ(bytes.substr(0, 8), "VPCAPT\r\n") << c.made;
    }
    if (!c.kept.empty()) {
        EXPECT_EQ(text(c.kept), entry_text(c, c.kept)) << c.kept << " changed";
    }
    if (!c.absent.empty()) {
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(folder / with_host_slashes(c.absent)))) << c.absent;
    }
    expect_entries_kept(c, folder, c.made);
}

inline void PrintTo(const VpcaptCase& c, std::ostream* out) { *out << c.name; }

} // namespace testing_support

#endif
