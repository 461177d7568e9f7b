// A table case of a DOS program's command line
// (tests/support/vpcapt_cases.h, tests/support/scrplay_cases.h) run on the
// simulated PC, as DOSBox runs the same table
// (tests/support/dosbox_table_case.h): the program gets the case's words as
// a DOS command tail, and its status and lines are expected as the case
// says, on DOS 5 and on DOS 2, which has no "create new" call.
#ifndef VIDPROBE_TESTS_SIM_TABLE_CASE_H
#define VIDPROBE_TESTS_SIM_TABLE_CASE_H

#include "tests/support/case_folder.h"
#include "tests/support/sim_machines.h"
#include "tools/host_start.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>

namespace testing_support {

// While it lives, no file this process writes grows past `bytes` (0: no
// limit); a write past it takes fewer bytes, as on a full disk.
class FileRoom {
public:
    explicit FileRoom(size_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        if (bytes == 0)
            return;
        old_signal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit room = old_;
        room.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &room);
        limited_ = true;
    }
    ~FileRoom()
    {
        if (!limited_)
            return;
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_signal_);
    }

private:
    rlimit old_{};
    void (*old_signal_)(int) = SIG_DFL;
    bool limited_ = false;
};

// The case run in a fresh folder on both DOS versions, `output` expected
// on standard output; the table's `expect_files` checks the folder after
// each run, which a failure keeps.
// The simulated DOS keeps its files in a host folder, whose folders only
// / parts: the case's \ is given to it, and expected from it, as /.
template <typename Case>
void expect_table_case_on_sim(const Case& c, ProgramMain program, const std::string& output)
{
    std::string tail;
    for (const std::string& arg : c.args)
        tail += " " + arg;
    for (int dos_version : {5, 2}) {
        SCOPED_TRACE("DOS " + std::to_string(dos_version));
        DosFolder folder(std::string(c.name) + "-DOS" + std::to_string(dos_version), true);
        set_up_folder(c, folder.path());
        sim::MachineConfig m = vga_machine();
        m.directory = folder.path().string();
        m.stdout_redirected = true;
        m.stderr_captured = true;
        m.dos_version = dos_version;
        sim::SimPC pc(m);
        int status = -1;
        {
            FileRoom room(file_room(c));
            status = host_start_tail(pc, program, with_host_slashes(tail));
        }
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(pc.error_output, with_host_slashes(c.error.empty() ? "" : c.error + "\r\n"));
        EXPECT_EQ(pc.redirected_output, with_host_slashes(output.empty() ? "" : output + "\r\n"));
        expect_lines_fit_the_screen(pc.error_output + pc.redirected_output);
        expect_files(c, folder.path());
    }
}

} // namespace testing_support

#endif
