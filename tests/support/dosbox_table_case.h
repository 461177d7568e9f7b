// A table case of a DOS program's command line
// (tests/support/vpcapt_cases.h, tests/support/scrplay_cases.h) run in
// DOSBox, as the host build runs the same table on the simulated PC.
#ifndef VIDPROBE_TESTS_DOSBOX_TABLE_CASE_H
#define VIDPROBE_TESTS_DOSBOX_TABLE_CASE_H

#include "tests/support/case_folder.h"
#include "tests/support/dosbox_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace dosbox {

// The case's folder made, PROGRAM run there on vgaonly with the case's
// words, and its exit status, its lines on standard error and `output`
// on standard output expected as the case says.  Gives the folder, for
// the case's own checks of its files (empty when DOSBox did not run).
template <typename Case>
std::filesystem::path expect_table_case(const Case& c, const std::string& program, const std::string& output)
{
    Session s;
    s.machine = "vgaonly";
    s.folder = fresh_folder(program.substr(0, program.find('.')) + "-" + c.name);
    testing_support::set_up_folder(c, s.folder);
    int status = -1;
    std::string errors, shown, problem;
    if (!run_taking_errors(s, program, c.args, status, errors, problem, &shown)) {
        ADD_FAILURE() << problem;
        return {};
    }
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(errors, c.error.empty() ? "" : c.error + "\r\n");
    EXPECT_EQ(shown, output.empty() ? "" : output + "\r\n");
    testing_support::expect_lines_fit_the_screen(errors + shown);
    return s.folder;
}

} // namespace dosbox

#endif
