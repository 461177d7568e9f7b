// The script player's command line and bad input, as one table that both
// builds must give alike: SCRPLAY on the simulated PC
// (tests/scrplay_table_test.cpp) and SCRPLAY.COM in DOSBox
// (tests/dosbox/scrplay_dosbox_test.cpp).  Each case is a folder of files,
// the player's words, its exit status, its lines on standard error (CR LF
// between them) and on standard output.
#ifndef VIDPROBE_TESTS_SCRPLAY_CASES_H
#define VIDPROBE_TESTS_SCRPLAY_CASES_H

#include "runtime/sysexits.h"
#include "tests/support/case_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testing_support {

// A dump's bytes (player/player.h): the text page shown, the shadow screen
// and the cursor.
constexpr size_t DUMP_BYTES = 8004;

struct ScrplayCase {
    const char* name;
    std::vector<FolderEntry> entries;
    std::vector<std::string> args;
    int status;
    std::string error;     // the lines on standard error, without the last line end
    std::string kept = ""; // an entry that must be as it was afterwards
    std::string made = ""; // a dump that must now be there, whole
    std::string output = ""; // the line on standard output
};

inline FolderEntry script(std::string text) { return text_file("S.SCR", text); }

inline std::string repeated(const std::string& piece, size_t times)
{
    std::string out;
    for (size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

inline std::vector<ScrplayCase> scrplay_cases()
{
    using namespace std::string_literals;
    const std::string usage = "usage: SCRPLAY SCRIPT  (plays a script of text-screen library calls)";
    auto usage_error = [&](const std::string& problem) { return "SCRPLAY: " + problem + "\r\n" + usage; };
    const std::string device = "SCRPLAY: line 1: dump: '";
    const std::string is_device = "' is the name of a DOS device";
    return {
        {"NoScript", {}, {}, EXIT_USAGE, usage_error("no script given")},
        {"EmptyName", {}, {"\"\""}, EXIT_USAGE, usage_error("the script's name is empty")},
        {"TwoScripts", {text_file("A.SCR", "scr_clear_screen\n"), text_file("B.SCR", "scr_clear_screen\n")},
         {"A.SCR", "B.SCR"}, EXIT_USAGE, usage_error("one script at a time")},
        // A switch is never a script's name (VPCAPT's table has the rest).
        {"UsageAsked", {}, {"/?"}, 0, "", "", "", usage},
        {"HelpAsked", {text_file("-H", "nothing 1\n")}, {"-h"}, 0, "", "", "", usage},
        {"AnotherSwitch", {}, {"/X"}, EXIT_USAGE, usage_error("invalid switch /X")},
        // Why a script cannot be opened, in DOS's words, and its name as DOS
        // keeps it.
        {"MissingScript", {}, {"none.scr"}, EXIT_NO_INPUT, "SCRPLAY: cannot open the script NONE.SCR: file not found"},
        {"ALongName", {}, {"LONGSCRIPTNAME.SCRIPT"}, EXIT_NO_INPUT,
         "SCRPLAY: cannot open the script LONGSCRI.SCR: file not found"},
        {"MissingFolder", {}, {"NONE\\S.SCR"}, EXIT_NO_INPUT, "SCRPLAY: cannot open the script NONE\\S.SCR: path not found"},
        {"FolderAsScript", {subfolder("D")}, {"D"}, EXIT_NO_INPUT, "SCRPLAY: cannot open the script D: access denied"},
        // A device is no script, NUL no more than CON, which waits for a key.
        {"DeviceAsScript", {}, {"NUL"}, EXIT_USAGE, "SCRPLAY: the script NUL is a DOS device, not a file"},
        {"NulByteInALine", {script("scr_clear_screen\nscr_cl\0ear 1\nscr_clear_screen\n"s)}, {"S.SCR"}, EXIT_DATA_ERROR,
         "SCRPLAY: line 2: a NUL byte, which a script line cannot hold"},
        {"OverlongLineWithoutEnd", {script(std::string(600, 'x'))}, {"S.SCR"}, EXIT_DATA_ERROR,
         "SCRPLAY: line 1: the line is longer than 512 characters"},
        {"OverlongLine", {script("# one\r\n# two\r\n" + std::string(513, '#') + "\r\nscr_clear_screen\r\n")},
         {"S.SCR"}, EXIT_DATA_ERROR, "SCRPLAY: line 3: the line is longer than 512 characters"},
        {"LineEndsCrLfAndCrAlone", {script("# one\r# two\r\n# three\n\nnothing 1\r")}, {"S.SCR"}, EXIT_DATA_ERROR,
         "SCRPLAY: line 5: unknown routine 'nothing'"},
        {"LongestLine", {script(std::string(512, '#') + "\n")}, {"S.SCR"}, 0, ""},
        {"ErrorAfter65536Lines", {script(repeated("#\r\n", 65536) + "nothing 1\r\n")}, {"S.SCR"}, EXIT_DATA_ERROR,
         "SCRPLAY: line 65537: unknown routine 'nothing'"},
        {"TextPositionAtItsEnd", {script("scr_text_byte_class \"\\xA4\\x00\" 1\nscr_text_byte_class \"\\xA4\\x00\" 2\n")},
         {"S.SCR"}, EXIT_DATA_ERROR, "SCRPLAY: line 2: scr_text_byte_class: position 2 is outside the 2-byte text", "", "",
         "scr_text_byte_class -> 2"},
        {"TextPositionInAnEmptyText", {script("scr_text_byte_class \"\" 0\n")}, {"S.SCR"}, EXIT_DATA_ERROR,
         "SCRPLAY: line 1: scr_text_byte_class: position 0 is outside the 0-byte text"},
        {"TextPositionMinusOne", {script("scr_text_byte_class \"ab\" -1\n")}, {"S.SCR"}, EXIT_DATA_ERROR,
         "SCRPLAY: line 1: scr_text_byte_class: position 65535 is outside the 2-byte text"},
        // A length past the text's end is refused as a position past it is.
        {"TextLengthPastItsEnd", {script("vid_direct_write \"ab\" 0 0 2000 7\n")}, {"S.SCR"}, EXIT_DATA_ERROR,
         "SCRPLAY: line 1: vid_direct_write: length 2000 is longer than the 2-byte text"},
        {"TextLengthAtItsEnd", {script("scr_write \"ab\" 0 0 2 7\nvid_bios_write \"ab\" 0 0 3 7\n")}, {"S.SCR"},
         EXIT_DATA_ERROR, "SCRPLAY: line 2: vid_bios_write: length 3 is longer than the 2-byte text"},
        {"TextBlockPastItsEnd", {script("vid_bios_write_block \"abcde\" 0 0 3 2 7\n")}, {"S.SCR"}, EXIT_DATA_ERROR,
         "SCRPLAY: line 1: vid_bios_write_block: 3 by 2 is more than the 5-byte text"},
        {"DumpCon", {script("dump con\n")}, {"S.SCR"}, EXIT_DATA_ERROR, device + "con" + is_device},
        {"DumpNul", {script("dump NUL\n")}, {"S.SCR"}, EXIT_DATA_ERROR, device + "NUL" + is_device},
        {"DumpPrn", {script("dump Prn\n")}, {"S.SCR"}, EXIT_DATA_ERROR, device + "Prn" + is_device},
        {"DumpAux", {script("dump aux\n")}, {"S.SCR"}, EXIT_DATA_ERROR, device + "aux" + is_device},
        {"DumpCom1", {script("dump COM1\n")}, {"S.SCR"}, EXIT_DATA_ERROR, device + "COM1" + is_device},
        {"DumpLpt9", {script("dump lpt9\n")}, {"S.SCR"}, EXIT_DATA_ERROR, device + "lpt9" + is_device},
        {"DumpCom10IsAFile", {script("dump com10\n")}, {"S.SCR"}, 0, ""},
        {"DumpLpt0IsAFile", {script("dump lpt0\n")}, {"S.SCR"}, 0, ""},
        {"DumpOntoAFolder", {script("dump x\n"), subfolder("X.BIN")}, {"S.SCR"}, EXIT_CANT_CREATE,
         "SCRPLAY: line 1: dump: cannot create X.BIN: access denied"},
        // The dump goes to FULL.$$$ first, and replaces FULL.BIN only whole.
        {"DumpOnAFullDisk",
         {script("scr_clear_screen\ndump full\n"), text_file("FULL.BIN", "the old dump"), disk_room(2048)},
         {"S.SCR"}, EXIT_CANT_CREATE, "SCRPLAY: line 2: dump: cannot write FULL.BIN: insufficient disk space", "FULL.BIN"},
        // The script X.BIN is never replaced by its own dump.
        {"DumpOntoItsOwnScript", {text_file("X.BIN", "dump x\n")}, {"X.BIN"}, EXIT_CANT_CREATE,
         "SCRPLAY: line 1: dump: X.BIN is the script being played", "X.BIN"},
        {"DumpOverAReadOnlyDump", {script("dump d\n"), read_only_file("D.BIN", "a read-only dump")}, {"S.SCR"}, EXIT_CANT_CREATE,
         "SCRPLAY: line 1: dump: D.BIN is read-only", "D.BIN"},
        // A temporary name that a link has is taken: the link's file is kept.
        {"DumpBesideALinkedTemporaryName",
         {script("dump d\n"), text_file("MINE.TXT", "the user's"), link("D.$$$", "MINE.TXT"), text_file("D.$$0", "")},
         {"S.SCR"}, 0, "", "MINE.TXT", "D.BIN"},
    };
}

// The files of the folder after the run, as the case says.
inline void expect_files(const ScrplayCase& c, const std::filesystem::path& folder)
{
    if (!c.kept.empty()) {
        EXPECT_EQ(read_file(folder / c.kept), entry_text(c, c.kept)) << c.kept << " changed";
    }
    if (!c.made.empty()) {
        EXPECT_EQ(read_file(folder / c.made).size(), DUMP_BYTES) << c.made;
    }
    expect_entries_kept(c, folder, c.made);
}

inline void PrintTo(const ScrplayCase& c, std::ostream* out) { *out << c.name; }

} // namespace testing_support

#endif
