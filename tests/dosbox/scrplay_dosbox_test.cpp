// SCRPLAY.COM in DOSBox on the bad-input table of tests/scrplay_cases.h,
// the table the host tool scrplay passes too.
#include "tests/dosbox/dosbox_session.h"
#include "tests/scrplay_cases.h"

namespace {

using testing_support::ScrplayCase;

class ScrplayOnDosbox : public ::testing::TestWithParam<ScrplayCase> {};

TEST_P(ScrplayOnDosbox, GivesTheStatusAndOneLineOnStderr)
{
    const ScrplayCase& c = GetParam();
    dosbox::Session s;
    s.machine = "vgaonly";
    s.folder = dosbox::fresh_folder(std::string("scrplay-") + c.name);
    testing_support::set_up_folder(c, s.folder);
    int status = -1;
    std::string errors, problem;
    ASSERT_TRUE(dosbox::run_taking_errors(s, "SCRPLAY.COM", c.args, status, errors, problem)) << problem;

    EXPECT_EQ(status, c.status);
    EXPECT_EQ(errors, c.error.empty() ? "" : c.error + "\r\n");
    if (!c.kept.empty()) {
        EXPECT_EQ(dosbox::read_file(s.folder / c.kept), testing_support::entry_text(c, c.kept)) << c.kept << " changed";
    }
    if (!HasFailure())
        dosbox::remove_folder(s.folder);
}

INSTANTIATE_TEST_SUITE_P(BadInput, ScrplayOnDosbox, ::testing::ValuesIn(testing_support::scrplay_cases()),
                         testing_support::case_name<ScrplayCase>);

} // namespace
