// The programs on QEMU and Bochs with the boot-disk monitor on a DOS
// kernel's ways (Job::dos_kernel): the result line where it is on DOSBox's
// ways, and on a write-protected disk and with devices' names one line and
// the failed step's status, nothing asked of the user.
#include "runtime/sysexits.h"
#include "tests/firmware/firmware_session.h"

#include <gtest/gtest.h>

namespace {

using namespace firmware;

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

INSTANTIATE_TEST_SUITE_P(Machines, KernelOnFirmware, ::testing::ValuesIn(one_of_each()),
                         [](const ::testing::TestParamInfo<Machine>& p) { return p.param.name; });

} // namespace
