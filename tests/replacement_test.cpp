// A file that VPCAPT or SCRPLAY's dump replaces is never lost: not when the
// disk fails at any one of the replacement's writes or from there on, not
// when Ctrl-Break comes before any one of the program's DOS calls, and not
// when the file is the program's own standard output or SCRPLAY's script.
// Each run ends with the old file, the new one, or (when the disk failed
// twice over) both under names that the one error line gives.
#include "capture/capture_format.h"
#include "capture/vpcapt.h"
#include "machine/bios.h"
#include "player/player.h"
#include "runtime/sysexits.h"
#include "tools/host_start.h"
#include "tests/support/case_folder.h"
#include "tests/support/disk_writes.h"
#include "tests/support/open_file_cases.h"
#include "tests/support/scrplay_cases.h"
#include "tests/support/sim_machines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

namespace fs = std::filesystem;
using testing_support::DUMP_BYTES;
using testing_support::last_disk_write;
using testing_support::OpenFileCase;
using testing_support::writes_to_disk;
using testing_support::vga_machine;

const std::string OLD = "an old file, kept until the new one is whole";

// A program and the file it replaces, in a folder that holds the old one.
struct Writer {
    const char* name;
    ProgramMain program;
    std::vector<std::string> args;
    std::map<std::string, std::string> files; // the folder before the run
    std::string target;
    size_t new_bytes;
};

std::vector<Writer> writers()
{
    return {
        {"VPCAPT", vpcapt_program, {"OLD.CAP"}, {{"OLD.CAP", OLD}}, "OLD.CAP", CAPTURE_FILE_BYTES},
        {"SCRPLAY", scrplay_program, {"S.SCR"}, {{"S.SCR", "dump old\r\n"}, {"OLD.BIN", OLD}}, "OLD.BIN",
         DUMP_BYTES},
    };
}

struct Outcome {
    int status = -1;
    std::string errors;
    std::map<std::string, std::string> files; // the folder afterwards
    std::vector<sim::InterruptCall> calls;    // the program's int 21h calls
};

int disk_writes(const Outcome& r) { return int(std::count_if(r.calls.begin(), r.calls.end(), writes_to_disk)); }

// The number (1 the first) of the first call of that function, or 0.
int first_call(const Outcome& r, uint8_t ah)
{
    for (size_t i = 0; i < r.calls.size(); ++i) {
        if (r.calls[i].in.ah == ah)
            return int(i + 1);
    }
    return 0;
}

// Every file of the folder, by name.
std::map<std::string, std::string> files_in(const fs::path& folder)
{
    std::map<std::string, std::string> found;
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        found[e.path().filename().string()] = testing_support::read_file(e.path());
    return found;
}

Outcome run(const Writer& w, sim::MachineConfig m, const std::map<std::string, std::string>& files)
{
    testing_support::DosFolder folder("replace");
    for (const auto& [name, text] : files)
        std::ofstream(folder.path() / name, std::ios::binary) << text;
    m.directory = folder.path().string();
    m.stderr_captured = true;
    if (m.stdout_file.empty())
        m.stdout_redirected = true;
    Outcome r;
    {
        sim::SimPC pc(m);
        r.status = host_start(pc, w.program, w.args);
        r.errors = pc.error_output;
        r.calls = pc.calls_to(0x21);
    }
    r.files = files_in(folder.path());
    return r;
}

Outcome run(const Writer& w, const sim::MachineConfig& m) { return run(w, m, w.files); }

bool is_new(const Writer& w, const std::string& bytes) { return bytes.size() == w.new_bytes; }

// One line, on standard error, in the program's prefix style, that fits a
// screen's 79 columns.
void expect_one_line(const Writer& w, const std::string& errors)
{
    if (errors.empty())
        return;
    ASSERT_GE(errors.size(), 2u);
    std::string line = errors.substr(0, errors.size() - 2);
    EXPECT_EQ(errors.substr(errors.size() - 2), "\r\n") << errors;
    EXPECT_EQ(line.find('\n'), std::string::npos) << errors;
    EXPECT_LE(line.size(), 79u) << line;
    std::string prefix = line.substr(0, std::string(w.name).size() + 1);
    std::transform(prefix.begin(), prefix.end(), prefix.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    EXPECT_EQ(prefix, std::string(w.name) + ":") << line;
}

// The folder after a run holds the old file or the new one at the target,
// or both elsewhere as the line says; nothing else is lost or left over.
void expect_nothing_lost(const Writer& w, const Outcome& r, bool disk_failed)
{
    SCOPED_TRACE(r.errors);
    expect_one_line(w, r.errors);
    std::map<std::string, std::string> others = r.files;
    for (const auto& [name, text] : w.files) {
        if (name != w.target) {
            EXPECT_EQ(others[name], text) << name;
        }
        others.erase(name);
    }
    auto target = r.files.find(w.target);
    bool stranded = r.errors.find(" is in ") != std::string::npos;
    if (stranded) {
        EXPECT_TRUE(disk_failed);
        EXPECT_EQ(r.status, EXIT_CANT_CREATE);
        EXPECT_EQ(target, r.files.end());
        int olds = 0, news = 0;
        for (const auto& [name, text] : others) {
            EXPECT_NE(r.errors.find(name), std::string::npos) << name << " is not named";
            olds += text == OLD;
            news += is_new(w, text);
        }
        EXPECT_EQ(olds, 1);
        EXPECT_EQ(news, 1);
        return;
    }
    ASSERT_NE(target, r.files.end()) << w.target << " is gone";
    if (r.status == 0) {
        // DOS ends a program whose Ctrl-Break it handles itself, before the
        // program writes or after it is done.
        if (disk_failed || target->second != OLD) {
            EXPECT_TRUE(is_new(w, target->second)) << w.target << " is not the new file";
        }
        EXPECT_EQ(r.errors, "");
    } else {
        EXPECT_EQ(target->second, OLD) << w.target << " changed";
        EXPECT_NE(r.errors, "");
    }
    // Only a disk that failed at a delete leaves a copy: the old one aside
    // (the new one done), or the temporary (nothing replaced).
    for (const auto& [name, text] : others) {
        EXPECT_TRUE(disk_failed) << name << " left behind";
        if (r.status == 0) {
            EXPECT_EQ(text, OLD) << name;
        }
    }
}

sim::MachineConfig on(sim::Dos dos)
{
    sim::MachineConfig m = vga_machine();
    m.dos = dos;
    return m;
}

class Replacement : public ::testing::TestWithParam<sim::Dos> {};

TEST_P(Replacement, ADiskFailingAtAnyWriteLosesNothing)
{
    for (const Writer& w : writers()) {
        int writes = disk_writes(run(w, on(GetParam())));
        ASSERT_GT(writes, 3) << w.name;
        for (int faults : {1, INT_MAX}) {
            for (int at = 1; at <= writes; ++at) {
                SCOPED_TRACE(std::string(w.name) + ": write " + std::to_string(at) + ", " + std::to_string(faults) +
                             " failing");
                sim::MachineConfig m = on(GetParam());
                m.disk_fails_at = at;
                m.disk_write_faults = faults;
                expect_nothing_lost(w, run(w, m), true);
            }
        }
    }
}

TEST_P(Replacement, CtrlBreakAtAnyCallLosesNothing)
{
    for (const Writer& w : writers()) {
        int calls = int(run(w, on(GetParam())).calls.size());
        int interrupted = 0;
        for (int at = 1; at <= calls; ++at) {
            SCOPED_TRACE(std::string(w.name) + ": call " + std::to_string(at));
            sim::MachineConfig m = on(GetParam());
            m.break_at = at;
            Outcome r = run(w, m);
            expect_nothing_lost(w, r, false);
            if (r.status == EXIT_INTERRUPTED) {
                ++interrupted;
                EXPECT_NE(r.errors.find("Ctrl-Break: " + w.target + " left as it was"), std::string::npos);
            } else {
                EXPECT_EQ(r.status, 0) << "Ctrl-Break ends the program only as DOS does, with 0";
            }
        }
        // DOSBox's DOS never calls int 23h; a kernel does while the file is
        // written.
        if (GetParam() == sim::Dos::kernel) {
            EXPECT_GT(interrupted, 3) << w.name;
        } else {
            EXPECT_EQ(interrupted, 0) << w.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Doses, Replacement, ::testing::Values(sim::Dos::kernel, sim::Dos::dosbox),
                         [](const ::testing::TestParamInfo<sim::Dos>& i) {
                             return i.param == sim::Dos::kernel ? "Kernel" : "DOSBox";
                         });

// The causes as a user meets them, each with its line and status.
TEST(Replacement, SaysWhatEachCauseLeft)
{
    const Writer capt = writers()[0];
    struct Case {
        const char* what;
        int faults;
        sim::Dos dos;
        int status;
        std::string error;
    };
    const Case cases[] = {
        {"a write fault at the rename into place", 1, sim::Dos::kernel, EXIT_CANT_CREATE,
         "VPCAPT: cannot create OLD.CAP: drive C: had a write fault\r\n"},
        {"the same on DOSBox", 1, sim::Dos::dosbox, EXIT_CANT_CREATE, "VPCAPT: cannot create OLD.CAP: access denied\r\n"},
        {"a disk that fails from the rename into place on", INT_MAX, sim::Dos::kernel, EXIT_CANT_CREATE,
         "VPCAPT: the old OLD.CAP is in OLD.$$0, the capture in OLD.$$$\r\n"},
    };
    // The last rename puts the new file in place; the old one is aside then.
    int into_place = last_disk_write(run(capt, on(sim::Dos::kernel)).calls, DOS_RENAME);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::MachineConfig m = on(c.dos);
        m.disk_fails_at = into_place;
        m.disk_write_faults = c.faults;
        Outcome r = run(capt, m);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.errors, c.error);
    }
}

TEST(Replacement, CtrlBreakWhileWritingKeepsTheOldFileAndSaysSo)
{
    for (const Writer& w : writers()) {
        SCOPED_TRACE(w.name);
        sim::MachineConfig m = on(sim::Dos::kernel);
        m.break_at = first_call(run(w, m), DOS_WRITE); // the new file's first data
        Outcome r = run(w, m);
        EXPECT_EQ(r.status, EXIT_INTERRUPTED);
        EXPECT_EQ(r.files[w.target], OLD);
        EXPECT_EQ(r.files.size(), w.files.size()) << "a file left behind";
        if (w.program == vpcapt_program) {
            EXPECT_EQ(r.errors, "VPCAPT: Ctrl-Break: OLD.CAP left as it was\r\n");
        }
    }
}

// ---- the file a program has open (tests/support/open_file_cases.h) ---------

// All but the cases that name a drive, which the simulated DOS has not.
std::vector<OpenFileCase> open_file_cases_on_sim()
{
    std::vector<OpenFileCase> cases;
    for (const OpenFileCase& c : testing_support::open_file_cases()) {
        if (!c.drive)
            cases.push_back(c);
    }
    return cases;
}

class OpenFile : public ::testing::TestWithParam<OpenFileCase> {};

TEST_P(OpenFile, IsNeverReplaced)
{
    const OpenFileCase& c = GetParam();
    ProgramMain program = std::string(c.program) == "VPCAPT" ? vpcapt_program : scrplay_program;
    const Writer w = {c.program, program, {c.word}, c.files, c.made, c.made_bytes};
    for (sim::Dos dos : {sim::Dos::kernel, sim::Dos::dosbox}) {
        sim::MachineConfig m = on(dos);
        m.stdout_file = c.output;
        Outcome r = run(w, m);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.errors, c.error.empty() ? "" : c.error + "\r\n");
        expect_one_line(w, r.errors);
        testing_support::expect_left(c, r.files);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenFile, ::testing::ValuesIn(open_file_cases_on_sim()),
                         [](const ::testing::TestParamInfo<OpenFileCase>& i) { return std::string(i.param.name); });

} // namespace
