// VIDPROBE.COM on DOSBox-X, which has what no other PC of these tests has:
// adapters without an EGA or VGA BIOS (MDA, Hercules, CGA, PCjr, Tandy),
// on which VIDPROBE gives the monochrome answer (3), and processors older
// than a 386, on which the image's 8086 path answers for the program.
//
// On a 386, the VidprobeOnPc suite on every machine type, one session a
// type.  On an 8086, an 80186 and an 80286, which the simulated PC cannot
// stand for (it runs the program's C++, not 8086 code), against the same
// machine type with a 386: the same status, nothing written with NOMSG,
// and otherwise one line saying that the banner needs a 386, then the
// 386's result line, on the screen as in a redirected file; the same
// requests to the Chinese system.
#include "screen/geometry.h"
#include "tests/support/differential.h"
#include "tests/support/dos_batch.h"
#include "tests/dosboxx/dosboxx_machines.h"
#include "tests/support/vidprobe_cases.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

using differential::SCREEN_BYTES;
using differential::VidprobeOnPc;

std::vector<differential::Pc> dosboxx_pcs()
{
    std::vector<differential::Pc> pcs;
    for (const std::string& machine : dosboxx::machine_types()) {
        auto session = [machine] { return dosboxx::session(machine, "386", {}); };
        auto model = [machine](sim::MachineConfig& c) { dosboxx::model_dosbox_x(c, machine); };
        pcs.push_back(dos_batch::vidprobe_pc(dosboxx::test_name(machine) + "_386", session, model));
    }
    return pcs;
}

INSTANTIATE_TEST_SUITE_P(DOSBoxX, VidprobeOnPc, ::testing::ValuesIn(dosboxx_pcs()), differential::pc_test_name);

// ---- on an 8086, an 80186 and an 80286 -----------------------------------------

using vidprobe_cases::Case;
using vidprobe_cases::Stand;

// The case table's runs from the top row: plain, silent, redirected, each
// stand-in.
std::vector<Case> before_386_cases()
{
    std::vector<Case> cases;
    for (const Case& c : vidprobe_cases::CASES)
        if (c.start_row == 1)
            cases.push_back(c);
    return cases;
}

const std::string NEEDS_386_LINE = "The banner needs a 386 or later processor.";

// A page that CLS left (blanks, attribute 07h) with `line` on its top row,
// and the cursor at the top.
std::string page_with(const std::string& line)
{
    std::string page;
    for (size_t i = 0; i < SCREEN_BYTES / 2; ++i)
        page += std::string(1, i < line.size() ? line[i] : ' ') + "\x07";
    return page + std::string(2, '\0');
}

class Before386OnDosboxX : public ::testing::TestWithParam<std::string> {};

// The same batch file on the machine type with a 386, an 8086, an 80186
// and an 80286: on the older three, the 386's status and its result line.
TEST_P(Before386OnDosboxX, GivesThe386sStatusAndResultLine)
{
    const std::string& machine = GetParam();
    const std::vector<Case> cases = before_386_cases();
    std::vector<dosbox::Session> sessions;
    for (const char* cputype : {"386", "8086", "80186", "286"}) {
        sessions.push_back(dosboxx::session(machine, cputype,
                                            {"VIDPROBE.COM", "SCRDUMP.COM", "ZUNOSTUB.COM", "DISPSTUB.COM"}));
        sessions.back().lines = dos_batch::vidprobe_case_lines(cases);
        std::string problem;
        ASSERT_TRUE(dosbox::run(sessions.back(), problem)) << cputype << ": " << problem;
    }
    const fs::path& on_386 = sessions[0].folder;
    for (size_t at = 1; at < sessions.size(); ++at) {
        const fs::path& old = sessions[at].folder;
        for (size_t i = 0; i < cases.size(); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(sessions[at].cputype + " " + c.name);
            auto file = [&](const fs::path& folder, const char* prefix, const char* extension) {
                return dosbox::read_file(folder / dosbox::numbered(prefix, i, extension));
            };
            int status = dosbox::read_number(on_386 / dosbox::numbered("E", i, ".TXT"));
            ASSERT_GE(status, 0) << "the 386 run left no status";
            EXPECT_EQ(dosbox::read_number(old / dosbox::numbered("E", i, ".TXT")), status);

            // Silent on the 386: nothing on its screen after CLS, and nothing
            // redirected.
            std::string screen_386 = file(on_386, "S", ".BIN").substr(0, SCREEN_BYTES + 2);
            std::string output_386 = file(on_386, "R", ".TXT");
            bool silent = screen_386 == page_with("") && output_386.empty();
            // Otherwise its result line: on the row and at the column where
            // its cursor ends, or from the tab that begins it.
            std::string expected = page_with("");
            if (!silent && !c.redirected) {
                ASSERT_EQ(screen_386.size(), SCREEN_BYTES + 2u) << "SCRDUMP wrote no screen";
                expected = page_with(NEEDS_386_LINE);
                size_t result_row = uint8_t(screen_386[SCREEN_BYTES]);
                expected.replace(ROW_BYTES, ROW_BYTES, screen_386.substr(result_row * ROW_BYTES, ROW_BYTES));
                expected[SCREEN_BYTES] = 1;
                expected[SCREEN_BYTES + 1] = screen_386[SCREEN_BYTES + 1];
            }
            std::string screen = file(old, "S", ".BIN").substr(0, SCREEN_BYTES + 2);
            EXPECT_EQ(screen, expected) << differential::screen_difference("DOSBox-X", screen, expected);
            if (c.redirected) {
                size_t tab = output_386.rfind('\t');
                std::string said = silent ? "" : NEEDS_386_LINE + "\r\n" + output_386.substr(tab);
                ASSERT_TRUE(silent || tab != std::string::npos) << output_386;
                EXPECT_EQ(file(old, "R", ".TXT"), said);
            }
            if (c.stand == Stand::chinese || c.stand == Stand::chinese_8000h) {
                EXPECT_EQ(file(old, "Z", ".LOG"), file(on_386, "Z", ".LOG")) << "the requests to the Chinese system";
            }
        }
    }
    if (!HasFailure())
        for (const dosbox::Session& s : sessions)
            dosbox::remove_folder(s.folder);
}

INSTANTIATE_TEST_SUITE_P(Machines, Before386OnDosboxX, ::testing::ValuesIn(dosboxx::machine_types()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return dosboxx::test_name(p.param); });

} // namespace
