// SCRPLAY.COM in DOSBox on the table of tests/support/scrplay_cases.h,
// the table SCRPLAY passes on the simulated PC too.
#include "tests/support/dosbox_table_case.h"
#include "tests/support/scrplay_cases.h"

namespace {

using testing_support::ScrplayCase;

class ScrplayOnDosbox : public ::testing::TestWithParam<ScrplayCase> {};

TEST_P(ScrplayOnDosbox, GivesTheStatusAndOneLineOnStderr)
{
    const ScrplayCase& c = GetParam();
    std::filesystem::path folder = dosbox::expect_table_case(c, "SCRPLAY.COM", c.output);
    if (folder.empty())
        return;
    testing_support::expect_files(c, folder);
    if (!HasFailure())
        dosbox::remove_folder(folder);
}

INSTANTIATE_TEST_SUITE_P(CommandLines, ScrplayOnDosbox,
                         ::testing::ValuesIn(testing_support::folder_drive_cases(testing_support::scrplay_cases())),
                         testing_support::case_name<ScrplayCase>);

} // namespace
