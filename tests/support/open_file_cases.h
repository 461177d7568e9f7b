// A file that the program itself has open is never replaced: its standard
// output ("VPCAPT X.CAP > X.CAP", which DOS holds open, and whose clusters
// DOSBox's FAT driver loses when the file is replaced under it), in any
// form of the name, and SCRPLAY's script.  The program refuses before it
// writes, and writes a file beside its output as ever.  One table for the
// simulated PC (tests/replacement_test.cpp), DOSBox
// (tests/dosbox/capture_dosbox_test.cpp) and the boot-disk monitor's DOS
// kernel on QEMU and Bochs (tests/firmware/kernel_firmware_test.cpp).
#ifndef VIDPROBE_TESTS_OPEN_FILE_CASES_H
#define VIDPROBE_TESTS_OPEN_FILE_CASES_H

#include "capture/capture_format.h"
#include "runtime/sysexits.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace testing_support {

using Files = std::map<std::string, std::string>; // a DOS name to the file's bytes

struct OpenFileCase {
    const char* name;
    const char* program;  // VPCAPT or SCRPLAY
    Files files;          // the folder before the run
    std::string word;     // the program's one word
    std::string output;   // the file its standard output goes to ("" none)
    int status;
    std::string error;    // the line on standard error, without its CR LF
    Files after;          // files as they must be afterwards
    std::string made = ""; // and a file that must now be whole,
    size_t made_bytes = 0; // of this size
    bool drive = false;   // named with a drive, which the simulated DOS has not
};

// Each case's names are its own, so that one DOS folder holds them all.
inline std::vector<OpenFileCase> open_file_cases()
{
    const std::string is_output = " is this program's standard output";
    // More lines than standard output's buffer holds, so that some are
    // written to the file before the dump: a kernel has not yet put the
    // file's new size in its directory entry then.
    std::string lines, shown;
    for (int i = 0; i < 6; ++i) {
        lines += "scr_video_segment\r\n";
        shown += "scr_video_segment -> 47104\r\n";
    }
    return {
        {"CaptureOntoItsOwnOutput", "VPCAPT", {{"OLD.CAP", "an old capture"}}, "OLD.CAP", "OLD.CAP", EXIT_CANT_CREATE,
         "VPCAPT: OLD.CAP" + is_output, {{"OLD.CAP", ""}}},
        {"CaptureOntoItsOwnNewOutput", "VPCAPT", {}, "NEW.CAP", "NEW.CAP", EXIT_CANT_CREATE, "VPCAPT: NEW.CAP" + is_output,
         {{"NEW.CAP", ""}}},
        // The same file in other forms of its name.
        {"CaptureOntoItsOwnOutputInLowerCase", "VPCAPT", {}, "low.cap", "LOW.CAP", EXIT_CANT_CREATE,
         "VPCAPT: LOW.CAP" + is_output, {{"LOW.CAP", ""}}},
        {"CaptureOntoItsOwnOutputByItsPath", "VPCAPT", {}, "C:\\PATH.CAP", "PATH.CAP", EXIT_CANT_CREATE,
         "VPCAPT: C:\\PATH.CAP" + is_output, {{"PATH.CAP", ""}}, "", 0, true},
        {"CaptureBesideItsOutput", "VPCAPT", {}, "BESIDE.CAP", "OUT.TXT", 0, "",
         {{"OUT.TXT", "Captured this PC in BESIDE.CAP.\r\n"}}, "BESIDE.CAP", CAPTURE_FILE_BYTES},
        {"DumpOntoItsOwnOutput", "SCRPLAY", {{"S.SCR", "dump d\r\n"}}, "S.SCR", "D.BIN", EXIT_CANT_CREATE,
         "SCRPLAY: line 1: dump: D.BIN" + is_output, {{"D.BIN", ""}}},
        {"DumpOntoItsOwnWrittenOutput", "SCRPLAY", {{"T.SCR", lines + "dump e\r\n"}}, "T.SCR", "E.BIN",
         EXIT_CANT_CREATE, "SCRPLAY: line 7: dump: E.BIN" + is_output, {{"E.BIN", shown}}},
        {"DumpOntoItsOwnScript", "SCRPLAY", {{"X.BIN", "dump x\r\n"}}, "X.BIN", "", EXIT_CANT_CREATE,
         "SCRPLAY: line 1: dump: X.BIN is the script being played", {{"X.BIN", "dump x\r\n"}}},
    };
}

// The files of the case, as it must leave them.
inline Files files_after(const OpenFileCase& c)
{
    Files files = c.files;
    for (const auto& [name, bytes] : c.after)
        files[name] = bytes;
    return files;
}

// Files for a failure message: a long one by its size.
inline Files shown(Files files)
{
    for (auto& [name, bytes] : files) {
        if (bytes.size() > 64)
            bytes = std::to_string(bytes.size()) + " bytes";
    }
    return files;
}

// `left`, the files the run left of the case's names, are as the case
// says: its files as `after` has them, and the file it made, whole.
inline void expect_left(const OpenFileCase& c, Files left)
{
    if (!c.made.empty()) {
        EXPECT_EQ(left.count(c.made) ? left[c.made].size() : 0, c.made_bytes) << c.made << " is not whole";
        left.erase(c.made);
    }
    EXPECT_EQ(shown(left), shown(files_after(c)));
}

inline void PrintTo(const OpenFileCase& c, std::ostream* out) { *out << c.name; }

} // namespace testing_support

#endif
