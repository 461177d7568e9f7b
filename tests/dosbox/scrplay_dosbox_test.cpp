// SCRPLAY.COM in DOSBox on the bad-input table of tests/scrplay_cases.h,
// the table the host tool scrplay passes too.  COMMAND.COM redirects
// standard output only, so ERRTO.COM sends the player's standard error to
// a file.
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
    dosbox::copy_program(s, "SCRPLAY.COM");
    dosbox::copy_program(s, "ERRTO.COM");
    testing_support::set_up_folder(c, s.folder);
    std::string line = "ERRTO ERR.TXT SCRPLAY.COM";
    for (const std::string& arg : c.args)
        line += " " + arg;
    s.lines = {line, dosbox::save_errorlevel("EL.TXT")};
    std::string problem;
    ASSERT_TRUE(dosbox::run(s, problem)) << problem;

    EXPECT_EQ(dosbox::read_number(s.folder / "EL.TXT"), c.status);
    EXPECT_EQ(dosbox::read_file(s.folder / "ERR.TXT"), c.error.empty() ? "" : c.error + "\r\n");
    if (!c.kept.empty()) {
        EXPECT_EQ(dosbox::read_file(s.folder / c.kept), testing_support::entry_text(c, c.kept)) << c.kept << " changed";
    }
    if (!HasFailure())
        dosbox::remove_folder(s.folder);
}

INSTANTIATE_TEST_SUITE_P(BadInput, ScrplayOnDosbox, ::testing::ValuesIn(testing_support::scrplay_cases()),
                         testing_support::case_name<ScrplayCase>);

} // namespace
