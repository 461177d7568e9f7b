// The programs on QEMU and Bochs, the boot-disk monitor on a DOS kernel's
// ways (Job::dos_kernel): the result line where DOSBox's ways put it; on a
// write-protected disk or given a device's name, one line and the failed
// step's status, nothing asked of the user; a replaced file never lost,
// whatever fails and whenever Ctrl-Break comes.
#include "capture/capture_format.h"
#include "capture/vpcapt.h"
#include "runtime/sysexits.h"
#include "machine/bios.h"
#include "tools/host_start.h"
#include "tests/firmware/firmware_session.h"
#include "tests/support/case_folder.h"
#include "tests/support/disk_writes.h"
#include "tests/support/open_file_cases.h"
#include "tests/support/sim_machines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

using namespace firmware;
using testing_support::OpenFileCase;

// One machine of each emulator.
std::vector<Machine> one_of_each()
{
    std::vector<Machine> some;
    for (const Machine& m : machines()) {
        if (some.empty() || some.back().emulator != m.emulator)
            some.push_back(m);
    }
    return some;
}

std::string page_row(const Report& r, int row)
{
    std::string text;
    for (int col = 0; col < 80; ++col)
        text.push_back(r.page[size_t(row * 160 + col * 2)]);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

bool page_has(const Report& r, const std::string& line)
{
    for (int row = 0; row < 25; ++row) {
        if (page_row(r, row) == line)
            return true;
    }
    return false;
}

class KernelOnFirmware : public ::testing::TestWithParam<Machine> {};

TEST_P(KernelOnFirmware, ResultLineWhereTheLayoutPutsIt)
{
    std::string screens[2];
    for (bool kernel : {false, true}) {
        Job job;
        job.dos_kernel = kernel;
        job.files["VIDPROBE.COM"] = built_file("VIDPROBE.COM");
        job.commands.push_back({"VIDPROBE.COM", ""});
        Report r;
        std::string problem;
        ASSERT_TRUE(run(GetParam(), job, r, problem)) << problem;
        ASSERT_TRUE(r.faults.empty()) << r.faults[0];
        ASSERT_EQ(r.exits.size(), 1u);
        screens[kernel] = screen_and_cursor(r);
        EXPECT_EQ(page_row(r, r.cursor_row).find("VGA"), 8u) << (kernel ? "kernel" : "DOSBox's ways");
    }
    EXPECT_TRUE(screens[0] == screens[1]) << "the screens differ";
}

struct KernelJob {
    bool write_protected;
    std::vector<Command> commands;
    std::vector<int> statuses;
    std::vector<std::string> lines; // on the screen, from standard error
};

// Each command's status and line; no file written, no fault (DOS asking
// the user is one).
void expect_ran(const Machine& m, const KernelJob& k)
{
    Job job;
    job.dos_kernel = true;
    job.write_protected = k.write_protected;
    for (const char* program : {"VPCAPT.COM", "SCRPLAY.COM"})
        job.files[program] = built_file(program);
    job.files["S.SCR"] = "scr_clear_screen\r\ndump x\r\n";
    job.commands = k.commands;
    Report r;
    std::string problem;
    ASSERT_TRUE(run(m, job, r, problem)) << problem;
    EXPECT_TRUE(r.faults.empty()) << r.faults[0];
    ASSERT_EQ(r.exits.size(), k.statuses.size());
    for (size_t i = 0; i < k.statuses.size(); ++i)
        EXPECT_EQ(r.exits[i].status, k.statuses[i]) << k.commands[i].program << k.commands[i].tail;
    EXPECT_TRUE(r.files.empty()) << "a file was written";
    for (const std::string& line : k.lines)
        EXPECT_TRUE(page_has(r, line)) << line;
}

TEST_P(KernelOnFirmware, NothingAskedOnAWriteProtectedDisk)
{
    expect_ran(GetParam(), {true,
                            {{"SCRPLAY.COM", " S.SCR"}, {"VPCAPT.COM", " X.CAP"}}, // the script clears the screen
                            {EXIT_CANT_CREATE, EXIT_CANT_CREATE},
                            {"SCRPLAY: line 2: dump: cannot create X.BIN: drive C: is write-protected",
                             "VPCAPT: cannot create X.CAP: drive C: is write-protected"}});
}

TEST_P(KernelOnFirmware, NoDeviceOpenedAsAFile)
{
    expect_ran(GetParam(), {false,
                            {{"VPCAPT.COM", " CLOCK$"}, {"VPCAPT.COM", " EMMXXXX0.CAP"}, {"VPCAPT.COM", " CON:"}},
                            {EXIT_USAGE, EXIT_USAGE, EXIT_USAGE},
                            {"VPCAPT: CLOCK$ is the name of a DOS device, not of a file",
                             "VPCAPT: EMMXXXX0.CAP is the name of a DOS device, not of a file",
                             "VPCAPT: CON: is the name of a DOS device, not of a file"}});
}

// The job booted, its one command ending with `status` and, unless it is
// "", `line` on the screen; no fault.
void expect_one_run(const Machine& m, const Job& job, Report& r, int status, const std::string& line)
{
    std::string problem;
    ASSERT_TRUE(run(m, job, r, problem)) << problem;
    EXPECT_TRUE(r.faults.empty()) << r.faults[0];
    ASSERT_EQ(r.exits.size(), 1u);
    EXPECT_EQ(r.exits[0].status, status);
    if (!line.empty()) {
        EXPECT_TRUE(page_has(r, line)) << line;
    }
}

const std::string OLD = "an old capture";

// The disk write that puts VPCAPT's new file in place, as the simulated
// PC's DOS kernel counts them: the last rename, the old file aside then.
int rename_into_place()
{
    testing_support::DosFolder folder("rename-into-place");
    std::ofstream(folder.path() / "OLD.CAP", std::ios::binary) << OLD;
    sim::MachineConfig m = testing_support::vga_machine();
    m.dos = sim::Dos::kernel;
    m.directory = folder.path().string();
    m.stdout_redirected = true;
    m.stderr_captured = true;
    sim::SimPC pc(m);
    host_start(pc, vpcapt_program, {"OLD.CAP"});
    return testing_support::last_disk_write(pc.calls_to(0x21), DOS_RENAME);
}

struct Faulted {
    const char* name;
    int disk_fails_at;
    int disk_faults;
    int break_at;
    int break_function;
    int status;
    std::string line;               // on the screen, from standard error ("" none)
    std::vector<std::string> names; // the files on the disk afterwards, but the program
    bool old_kept;                  // OLD.CAP is the old file; else the capture
};

// VPCAPT's replacement of a file: a disk that fails at the rename that puts
// the new file in place, or from there on; Ctrl-Break while the new file is
// written and at that rename.  Each leaves the old file, the new one, or
// both named by the one error line.
TEST_P(KernelOnFirmware, AReplacementLosesNothingAtAnyCause)
{
    const int into_place = rename_into_place();
    ASSERT_GT(into_place, 0);
    const Faulted cases[] = {
        {"a write fault at the rename into place", into_place, 1, 0, 0, EXIT_CANT_CREATE,
         "VPCAPT: cannot create OLD.CAP: drive C: had a write fault", {"OLD.CAP"}, true},
        {"a disk that fails from there on", into_place, 0xFFFF, 0, 0, EXIT_CANT_CREATE,
         "VPCAPT: the old OLD.CAP is in OLD.$$0, the capture in OLD.$$$", {"OLD.$$$", "OLD.$$0"}, false},
        {"Ctrl-Break at the capture's second write", 0, 1, 2, DOS_WRITE, EXIT_INTERRUPTED,
         "VPCAPT: Ctrl-Break: OLD.CAP left as it was", {"OLD.CAP"}, true},
        {"Ctrl-Break at the rename into place, too late to undo", 0, 1, 2, DOS_RENAME, 0, "", {"OLD.CAP"},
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
        ASSERT_NO_FATAL_FAILURE(expect_one_run(GetParam(), job, r, c.status, c.line));
        std::vector<std::string> names = r.names;
        names.erase(std::remove(names.begin(), names.end(), "VPCAPT.COM"), names.end());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.names);
        // A file the monitor does not send is a job's file as it was.
        auto contents = [&](const std::string& name) { return r.files.count(name) ? r.files[name] : job.files[name]; };
        if (c.names.size() == 2) {
            EXPECT_EQ(contents("OLD.$$0"), OLD);
            EXPECT_EQ(contents("OLD.$$$").size(), CAPTURE_FILE_BYTES);
        } else if (c.old_kept) {
            EXPECT_EQ(contents("OLD.CAP"), OLD);
        } else {
            EXPECT_EQ(contents("OLD.CAP").size(), CAPTURE_FILE_BYTES);
        }
    }
}

// The files VPCAPT and SCRPLAY have open, which they never replace
// (tests/support/open_file_cases.h), each case a boot.  A file the monitor
// does not send is the job's as it was; one that must be so was never
// written.
TEST_P(KernelOnFirmware, NoFileReplacedThatTheProgramHasOpen)
{
    for (const OpenFileCase& c : testing_support::open_file_cases()) {
        SCOPED_TRACE(c.name);
        std::string program = std::string(c.program) + ".COM";
        Job job;
        job.dos_kernel = true;
        job.files = c.files;
        job.files[program] = built_file(program);
        job.stdout_name = c.output;
        job.commands.push_back({program, " " + c.word, !c.output.empty()});
        Report r;
        ASSERT_NO_FATAL_FAILURE(expect_one_run(GetParam(), job, r, c.status, c.error));
        testing_support::Files left;
        for (const std::string& name : r.names) {
            if (name != program)
                left[name] = r.files.count(name) ? r.files[name] : job.files[name];
        }
        testing_support::expect_left(c, left);
        testing_support::Files after = files_after(c);
        for (const auto& [name, bytes] : c.files) {
            EXPECT_FALSE(after[name] == bytes && r.files.count(name)) << name << " was written";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Machines, KernelOnFirmware, ::testing::ValuesIn(one_of_each()),
                         [](const ::testing::TestParamInfo<Machine>& p) { return p.param.name; });

} // namespace
