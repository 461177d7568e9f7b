// The programs on a DOS kernel's ways (sim::Dos::kernel): the console's own
// column count, critical errors through int 24h, devices that drivers
// install.  Each must give what it gives on DOSBox's DOS, and nothing may
// wait for the user.
#include "app/vidprobe.h"
#include "capture/vpcapt.h"
#include "machine/bios.h"
#include "player/player.h"
#include "runtime/sysexits.h"
#include "sim/dos_tables.h"
#include "tools/host_start.h"
#include "tests/support/case_folder.h"
#include "tests/support/sim_machines.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using testing_support::DosFolder;
using testing_support::vga_machine;

sim::MachineConfig kernel_machine()
{
    sim::MachineConfig m = vga_machine();
    m.dos = sim::Dos::kernel;
    return m;
}

// The run ended with a status, and DOS asked the user nothing.
void expect_nothing_asked(const sim::SimPC& pc) { EXPECT_EQ(pc.asked_user, "") << "DOS asked the user"; }

TEST(KernelConsole, ResultLineWhereTheLayoutPutsIt)
{
    for (int row : {1, 10, 25}) {
        for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"/?"}}) {
            sim::MachineConfig dosbox = vga_machine();
            dosbox.start_row = row;
            sim::MachineConfig kernel = dosbox;
            kernel.dos = sim::Dos::kernel;
            std::string expected;
            {
                sim::SimPC on_dosbox(dosbox);
                host_start(on_dosbox, vidprobe_program, args);
                expected = on_dosbox.screen_and_cursor();
            }
            sim::SimPC on_kernel(kernel);
            EXPECT_EQ(host_start(on_kernel, vidprobe_program, args), 6);
            EXPECT_TRUE(on_kernel.screen_and_cursor() == expected) << "row " << row << ", " << args.size() << " arguments";
            int result_row = on_kernel.cursor_row();
            EXPECT_EQ(on_kernel.cell_char(result_row, 8), 'V') << "row " << row;
            EXPECT_EQ(on_kernel.cursor_col(), 26) << "row " << row;
        }
    }
}

// The kernel's count itself: a tab goes to its next multiple of eight,
// whatever the cursor's column.
TEST(KernelConsole, TabFollowsTheCountNotTheCursor)
{
    sim::SimPC pc(kernel_machine());
    auto write = [&](const char* text) {
        RegisterSet r = registers_cleared();
        r.ax = function_ax(DOS_WRITE);
        r.bx = 1;
        r.cx = static_cast<uint16_t>(std::strlen(text));
        for (uint16_t i = 0; i < r.cx; ++i)
            pc.poke(0x500 + i, static_cast<uint8_t>(text[i]));
        r.ds = 0x50;
        r.dx = 0;
        pc.interrupt(0x21, r);
    };
    write("abc");        // count 3
    RegisterSet r = registers_cleared();
    r.ax = function_ax(VIDEO_SET_CURSOR_POS);
    r.dh = 5; // row 5, column 0
    pc.interrupt(0x10, r);
    write("\tX");        // 5 blanks from column 0
    EXPECT_EQ(pc.cell_char(5, 5), 'X');
    write("\r\tY");      // CR: the count and the cursor agree again
    EXPECT_EQ(pc.cell_char(5, 8), 'Y');
}

struct WriteProtectedCase {
    const char* name;
    bool scrplay;
    std::string error;
};

void PrintTo(const WriteProtectedCase& c, std::ostream* out) { *out << c.name; }

class WriteProtected : public ::testing::TestWithParam<WriteProtectedCase> {};

// On DOSBox's DOS the create fails with "access denied"; on a kernel int
// 24h is asked, answers "fail", and the line names the drive and the cause.
TEST_P(WriteProtected, FailsTheStepAndSaysWhy)
{
    const WriteProtectedCase& c = GetParam();
    DosFolder folder(c.name);
    if (c.scrplay)
        std::ofstream(folder.path() / "S.SCR") << "scr_clear_screen\ndump x\n";
    for (sim::Dos dos : {sim::Dos::dosbox, sim::Dos::kernel}) {
        sim::MachineConfig m = vga_machine();
        m.dos = dos;
        m.directory = folder.path().string();
        m.write_protected = true;
        m.stdout_redirected = true;
        m.stderr_captured = true;
        sim::SimPC pc(m);
        int status = c.scrplay ? host_start(pc, scrplay_program, {"S.SCR"}) : host_start(pc, vpcapt_program, {"X.CAP"});
        expect_nothing_asked(pc);
        EXPECT_EQ(status, EXIT_CANT_CREATE);
        std::string plain = c.error.substr(0, c.error.find(": drive")) + ": access denied";
        EXPECT_EQ(pc.error_output, (dos == sim::Dos::kernel ? c.error : plain) + "\r\n");
        // On a kernel the failed create gives 5, as a folder of the name
        // does; it is no name taken, so no other name is tried.
        if (dos == sim::Dos::kernel) {
            size_t creates = 0;
            for (const sim::InterruptCall& call : pc.calls_to(0x21))
                creates += call.in.ah == DOS_CREATE_NEW;
            EXPECT_EQ(creates, 1u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Programs, WriteProtected,
    ::testing::Values(WriteProtectedCase{"Vpcapt", false, "VPCAPT: cannot create X.CAP: drive C: is write-protected"},
                      WriteProtectedCase{"ScrplayDump", true,
                                         "SCRPLAY: line 2: dump: cannot create X.BIN: drive C: is write-protected"}),
    [](const ::testing::TestParamInfo<WriteProtectedCase>& p) { return std::string(p.param.name); });

// A handler at 0060:0000 that answers `answer` and keeps what DOS told it.
void answer_critical_errors(sim::SimPC& pc, std::vector<RegisterSet>& seen, uint8_t answer = CRITICAL_FAIL)
{
    pc.set_routine(real_address(0x60, 0), [&seen, answer](RegisterSet& r) {
        seen.push_back(r);
        r.al = answer;
        return true;
    });
    const uint8_t vector[] = {0x00, 0x00, 0x60, 0x00};
    for (uint32_t i = 0; i < 4; ++i)
        pc.poke(CRITICAL_ERROR_VECTOR * 4 + i, vector[i]);
}

// Creates NEW (its name at 0050:0000), then writes 64 bytes to it.
int create_and_write(int, char**)
{
    RegisterSet c = registers_cleared();
    c.ax = function_ax(DOS_CREATE);
    c.ds = 0x50;
    dos_call(c);
    RegisterSet w = registers_cleared();
    w.ax = function_ax(DOS_WRITE);
    w.bx = c.ax;
    w.cx = 64;
    w.ds = 0x50;
    dos_call(w);
    return 1;
}

// Without a handler of its own a program leaves the user DOS's question,
// which a batch file never answers: the model asks it, and the run ends
// waiting (-1).  A handler's "abort" ends the program with status 0.  The
// call ends first, so nothing it held is lost (the sanitized build would
// find a leak).
TEST(KernelCriticalError, DosAsksTheUserWhenNoHandlerAnswers)
{
    struct Case {
        const char* name;
        bool write_protected;
        int disk_fails_at;
        bool abort_handler;
        int status;
    };
    for (const Case& c : {Case{"the create on a write-protected disk", true, 0, false, -1},
                          Case{"a write of 64 bytes that fails", false, 2, false, -1},
                          Case{"the same, the handler aborting", false, 2, true, 0}}) {
        DosFolder folder("ask");
        sim::MachineConfig m = kernel_machine();
        m.directory = folder.path().string();
        m.write_protected = c.write_protected;
        m.disk_fails_at = c.disk_fails_at;
        sim::SimPC pc(m);
        std::vector<RegisterSet> seen;
        if (c.abort_handler)
            answer_critical_errors(pc, seen, CRITICAL_ABORT);
        const char name[] = "NEW";
        for (uint32_t i = 0; i < sizeof name; ++i)
            pc.poke(0x500 + i, static_cast<uint8_t>(name[i]));
        EXPECT_EQ(pc.run(create_and_write, {"X"}), c.status) << c.name;
        EXPECT_EQ(pc.asked_user.find("Abort, Retry, Ignore, Fail?") != std::string::npos, !c.abort_handler) << c.name;
        EXPECT_EQ(seen.size(), c.abort_handler ? 1u : 0u) << c.name;
    }
}

// A DOS call with BX and CX, DS:DX a buffer at 0050:0000 that holds `name`.
RegisterSet call_dos(sim::SimPC& pc, uint16_t ax, const char* name, uint16_t bx = 0, uint16_t cx = 0)
{
    for (uint32_t i = 0; i <= std::strlen(name); ++i)
        pc.poke(0x500 + i, static_cast<uint8_t>(name[i]));
    RegisterSet r = registers_cleared();
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.ds = 0x50;
    pc.interrupt(0x21, r);
    return r;
}

// A handler that fails the call sees what FreeDOS shows it for a create on
// a write-protected disk (a write, the area bits 0, drive C:, error 0), and
// the call fails with its own error, access denied.
TEST(KernelCriticalError, FailedCreateGivesTheCallsOwnError)
{
    DosFolder folder("fail");
    sim::MachineConfig m = kernel_machine();
    m.directory = folder.path().string();
    m.write_protected = true;
    sim::SimPC pc(m);
    std::vector<RegisterSet> seen;
    answer_critical_errors(pc, seen);
    RegisterSet c = call_dos(pc, function_ax(DOS_CREATE), "N");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].ax, 0x3902);
    EXPECT_EQ(seen[0].di, CRITICAL_WRITE_PROTECTED);
    EXPECT_TRUE(c.carry);
    EXPECT_EQ(c.ax, DOS_ERROR_ACCESS_DENIED);
    EXPECT_TRUE(folder.empty());
}

// The clock as FreeDOS answers a program that reads and writes it through
// a handle: every read asks int 24h about a request of a bad length (AH
// B8h, AL 0, DI 5) and gives the count; a write of other than a record of six
// bytes fails with invalid access.
TEST(KernelDevices, TheClockAsFreeDosAnswersIt)
{
    sim::SimPC pc(kernel_machine());
    std::vector<RegisterSet> seen;
    answer_critical_errors(pc, seen);
    RegisterSet open = call_dos(pc, function_ax(DOS_OPEN, 2), "CLOCK$");
    ASSERT_FALSE(open.carry);
    struct Step {
        uint8_t function;
        uint16_t count;
        bool carry;
        uint16_t ax;
    };
    for (const Step& step : {Step{DOS_READ, 10, false, 10}, Step{DOS_WRITE, 10, true, DOS_ERROR_INVALID_ACCESS},
                             Step{DOS_READ, 6, false, 6}}) {
        seen.clear();
        RegisterSet r = call_dos(pc, function_ax(step.function), "", open.ax, step.count);
        ASSERT_EQ(seen.size(), 1u) << int(step.function) << " " << step.count;
        EXPECT_EQ(seen[0].ax, 0xB800);
        EXPECT_EQ(seen[0].di, 5);
        EXPECT_EQ(r.carry, step.carry);
        EXPECT_EQ(r.ax, step.ax);
    }
}

// Every name DOS takes for a character device is refused before anything
// is read or written, whatever the list of names knows; the line names it
// as DOS does, in upper case.
TEST(KernelDevices, VpcaptRefusesEveryDevice)
{
    for (const char* name : {"CLOCK$", "clock$.cap", "EMMXXXX0", "SUB\\EMMXXXX0.CAP", "CON:", "NUL:", "CLOCK$:",
                             "CON ", "CON .CAP", "COM3"}) {
        DosFolder folder("devices");
        sim::MachineConfig m = kernel_machine();
        m.directory = folder.path().string();
        m.drivers = {"EMMXXXX0"};
        m.stdout_redirected = true;
        m.stderr_captured = true;
        sim::SimPC pc(m);
        EXPECT_EQ(host_start(pc, vpcapt_program, {name}), EXIT_USAGE) << name;
        expect_nothing_asked(pc);
        std::string as_dos = name;
        for (char& c : as_dos)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(pc.error_output, "VPCAPT: " + as_dos + " is the name of a DOS device, not of a file\r\n");
        EXPECT_TRUE(folder.empty()) << name;
        for (const sim::InterruptCall& call : pc.calls_to(0x21)) {
            uint8_t ah = call.in.ah;
            EXPECT_FALSE((ah == DOS_WRITE && call.in.bx != 2) || ah == DOS_READ || ah == DOS_CREATE) << name;
        }
    }
}

// Blanks inside a name are the name's own, as a kernel compares it: "C O N"
// is a file, which VPCAPT writes.
TEST(KernelDevices, BlanksInsideANameMakeAFile)
{
    DosFolder folder("blanks");
    sim::MachineConfig m = kernel_machine();
    m.directory = folder.path().string();
    m.stdout_redirected = true;
    m.stderr_captured = true;
    sim::SimPC pc(m);
    EXPECT_EQ(host_start(pc, vpcapt_program, {"C O N"}), 0) << pc.error_output;
    EXPECT_EQ(fs::file_size(folder.path() / "C O N"), 65664u);
}

TEST(KernelDevices, ScrplayRefusesADeviceAsScriptOrDump)
{
    DosFolder folder("scrplay");
    std::ofstream(folder.path() / "S.SCR") << "dump clock$\n";
    for (std::pair<const char*, int> c : {std::pair<const char*, int>{"CLOCK$", EXIT_USAGE}, {"S.SCR", EXIT_DATA_ERROR}}) {
        sim::MachineConfig m = kernel_machine();
        m.directory = folder.path().string();
        m.stdout_redirected = true;
        m.stderr_captured = true;
        sim::SimPC pc(m);
        EXPECT_EQ(host_start(pc, scrplay_program, {c.first}), c.second) << c.first;
        expect_nothing_asked(pc);
    }
}

} // namespace
