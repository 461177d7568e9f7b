// The start-up code of every program but VIDPROBE (the kit's crt0.o) on
// DOSBox-X's processors before the 386: one line on standard error, "This
// program needs a 386 or later processor.", exit status 71, and nothing on
// standard output or the screen, whatever the first word ("nomsg" is
// VIDPROBE's word, not the start-up's); on a 386 the same lines run.
#include "runtime/sysexits.h"
#include "screen/geometry.h"
#include "tests/support/dosbox_session.h"
#include "tests/dosboxx/dosboxx_machines.h"

#include <gtest/gtest.h>

namespace {

struct Start {
    const char* program;
    const char* args;
};

// HELLO is the kit's example as its users build it; SCRPLAY the project's
// own, NOMSG its script's name.
const Start STARTS[] = {{"HELLO.COM", ""}, {"SCRPLAY.COM", " NOMSG"}, {"SCRPLAY.COM", " /?"}};

class StartOnDosboxX : public ::testing::TestWithParam<const char*> {};

TEST_P(StartOnDosboxX, RefusesOnStandardErrorWithStatus71BeforeA386)
{
    const std::string cputype = GetParam();
    bool old = cputype != "386";
    dosbox::Session s = dosboxx::session("vgaonly", cputype, {"HELLO.COM", "SCRPLAY.COM", "ERRTO.COM", "SCRDUMP.COM"});
    for (size_t i = 0; i < std::size(STARTS); ++i) {
        s.lines.push_back("CLS");
        s.lines.push_back("ERRTO " + dosbox::numbered("E", i, ".TXT") + " " + STARTS[i].program + STARTS[i].args + " > " +
                          dosbox::numbered("O", i, ".TXT"));
        s.lines.push_back(dosbox::save_errorlevel(dosbox::numbered("L", i, ".TXT")));
        s.lines.push_back("SCRDUMP " + dosbox::numbered("S", i, ".BIN"));
    }
    std::string problem;
    ASSERT_TRUE(dosbox::run(s, problem)) << problem;

    const std::string blank = [] {
        std::string page;
        for (int i = 0; i < SCREEN_COLS * SCREEN_ROWS; ++i)
            page += " \x07";
        return page + std::string(2, '\0'); // the cursor at the top
    }();
    for (size_t i = 0; i < std::size(STARTS); ++i) {
        SCOPED_TRACE(std::string(STARTS[i].program) + STARTS[i].args);
        int status = dosbox::read_number(s.folder / dosbox::numbered("L", i, ".TXT"));
        std::string errors = dosbox::read_file(s.folder / dosbox::numbered("E", i, ".TXT"));
        if (old) {
            EXPECT_EQ(status, EXIT_NO_MEMORY);
            EXPECT_EQ(errors, "This program needs a 386 or later processor.\r\n");
            EXPECT_EQ(dosbox::read_file(s.folder / dosbox::numbered("O", i, ".TXT")), "");
            std::string screen = dosbox::read_file(s.folder / dosbox::numbered("S", i, ".BIN"));
            EXPECT_EQ(screen.substr(0, SCREEN_BYTES + 2), blank);
        } else {
            EXPECT_NE(status, EXIT_NO_MEMORY);
            EXPECT_EQ(errors.find("386"), std::string::npos) << errors;
        }
    }
    if (!HasFailure())
        dosbox::remove_folder(s.folder);
}

INSTANTIATE_TEST_SUITE_P(Processors, StartOnDosboxX, ::testing::Values("8086", "286", "386"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string("cpu") + p.param; });

} // namespace
