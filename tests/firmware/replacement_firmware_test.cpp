// VPCAPT's and SCRPLAY's replacement of a file on QEMU and Bochs, with the
// boot-disk monitor on a DOS kernel's ways: a disk that fails at the
// rename that puts the new file in place, or from there on; Ctrl-Break
// while the new file is written and at that rename; standard output sent
// to the target; a dump onto the script being played.  Each leaves the old
// file, the new one, or both named by the one error line.
#include "tests/firmware/firmware_session.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace firmware;

const std::string OLD = "an old capture";
constexpr size_t CAPTURE_BYTES = 65664;

// VPCAPT's writes to the disk: the temporary's create, its header and four
// ROM chunks, the old file's rename aside, the temporary's rename into
// place, the old file's delete.
constexpr int RENAME_INTO_PLACE = 8;
constexpr uint8_t DOS_WRITE_CALL = 0x40;
constexpr uint8_t DOS_RENAME_CALL = 0x56;

std::vector<Machine> one_of_each()
{
    std::vector<Machine> some;
    for (const Machine& m : machines()) {
        if (some.empty() || some.back().emulator != m.emulator)
            some.push_back(m);
    }
    return some;
}

// The text of the screen's rows, one string.
std::string page_text(const Report& r)
{
    std::string text;
    for (size_t i = 0; i < r.page.size(); i += 2)
        text.push_back(r.page[i]);
    return text;
}

struct Faulted {
    const char* name;
    int disk_fails_at;
    int disk_faults;
    int break_at;
    int break_function;
    int status;
    std::string line;              // on the screen, from standard error ("" none)
    std::vector<std::string> names; // the files on the disk afterwards, but the program
    bool old_kept;                 // OLD.CAP is the old file; else the capture
};

class ReplacementOnFirmware : public ::testing::TestWithParam<Machine> {};

TEST_P(ReplacementOnFirmware, NothingLostAtAnyCause)
{
    const Faulted cases[] = {
        {"a write fault at the rename into place", RENAME_INTO_PLACE, 1, 0, 0, 73,
         "VPCAPT: cannot create OLD.CAP: drive C: had a write fault", {"OLD.CAP"}, true},
        {"a disk that fails from there on", RENAME_INTO_PLACE, 0xFFFF, 0, 0, 73,
         "VPCAPT: the old OLD.CAP is in OLD.$$0, the capture in OLD.$$$", {"OLD.$$$", "OLD.$$0"}, false},
        {"Ctrl-Break at the capture's second write", 0, 1, 2, DOS_WRITE_CALL, 75,
         "VPCAPT: Ctrl-Break: OLD.CAP left as it was", {"OLD.CAP"}, true},
        {"Ctrl-Break at the rename into place, too late to undo", 0, 1, 2, DOS_RENAME_CALL, 0, "", {"OLD.CAP"},
         false},
    };
    for (const Faulted& c : cases) {
        SCOPED_TRACE(c.name);
        Job job;
        job.dos_kernel = true;
        job.disk_fails_at = c.disk_fails_at;
        job.disk_faults = c.disk_faults;
        job.break_at = c.break_at;
        job.break_function = c.break_function;
        job.files["VPCAPT.COM"] = built_file("VPCAPT.COM");
        job.files["OLD.CAP"] = OLD;
        job.commands.push_back({"VPCAPT.COM", " OLD.CAP"});
        Report r;
        std::string problem;
        ASSERT_TRUE(run(GetParam(), job, r, problem)) << problem;
        EXPECT_TRUE(r.faults.empty()) << r.faults[0];
        ASSERT_EQ(r.exits.size(), 1u);
        EXPECT_EQ(r.exits[0].status, c.status);
        if (!c.line.empty()) {
            EXPECT_NE(page_text(r).find(c.line), std::string::npos) << c.line;
        }
        std::vector<std::string> names = r.names;
        names.erase(std::remove(names.begin(), names.end(), "VPCAPT.COM"), names.end());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.names);
        // A file the monitor does not send is a job's file as it was.
        auto contents = [&](const std::string& name) { return r.files.count(name) ? r.files[name] : job.files[name]; };
        if (c.names.size() == 2) {
            EXPECT_EQ(contents("OLD.$$0"), OLD);
            EXPECT_EQ(contents("OLD.$$$").size(), CAPTURE_BYTES);
        } else if (c.old_kept) {
            EXPECT_EQ(contents("OLD.CAP"), OLD);
        } else {
            EXPECT_EQ(contents("OLD.CAP").size(), CAPTURE_BYTES);
        }
    }
}

// Standard output on the target, and a dump onto its own script: refused
// before anything is written, the file as it was.
TEST_P(ReplacementOnFirmware, NoFileReplacedThatTheProgramHasOpen)
{
    Job job;
    job.dos_kernel = true;
    for (const char* program : {"VPCAPT.COM", "SCRPLAY.COM"})
        job.files[program] = built_file(program);
    job.files["X.BIN"] = "dump x\r\n";
    job.stdout_name = "OUT.CAP";
    job.commands.push_back({"VPCAPT.COM", " OUT.CAP", true});
    job.commands.push_back({"SCRPLAY.COM", " X.BIN"});
    Report r;
    std::string problem;
    ASSERT_TRUE(run(GetParam(), job, r, problem)) << problem;
    EXPECT_TRUE(r.faults.empty()) << r.faults[0];
    ASSERT_EQ(r.exits.size(), 2u);
    EXPECT_EQ(r.exits[0].status, 73);
    EXPECT_EQ(r.exits[1].status, 73);
    std::string page = page_text(r);
    EXPECT_NE(page.find("VPCAPT: OUT.CAP is this program's standard output"), std::string::npos);
    EXPECT_NE(page.find("line 1: dump: X.BIN is the script being played"), std::string::npos);
    EXPECT_EQ(r.files["OUT.CAP"], "");
    EXPECT_EQ(r.files.count("X.BIN"), 0u) << "the script was touched";
    EXPECT_NE(std::find(r.names.begin(), r.names.end(), "X.BIN"), r.names.end());
}

INSTANTIATE_TEST_SUITE_P(Machines, ReplacementOnFirmware, ::testing::ValuesIn(one_of_each()),
                         [](const ::testing::TestParamInfo<Machine>& p) { return p.param.name; });

} // namespace
