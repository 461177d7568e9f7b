// VIDPROBE.COM on DOSBox-X, which has what no other PC of these tests has:
// adapters without an EGA or VGA BIOS (MDA, Hercules, CGA, PCjr, Tandy),
// on which VIDPROBE gives the monochrome answer (3), and processors older
// than a 386, on which the image's 8086 path answers for the program.
//
// On a 386, the VidprobeOnPc suite on every machine type, one session a
// type.  On an 8086, an 80186 and an 80286, which the simulated PC cannot
// stand for (it runs the program's C++, not 8086 code), against the same
// machine type with a 386: the same status, the same screen and cursor,
// the same redirected output, the same requests to the Chinese system.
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

// The machine types that stand for the rest: every case runs on them; on
// the others the plain one, and with a BIOS and a resident program that
// return the direction flag set, plain and silent.
bool stands_for_the_rest(const std::string& machine)
{
    for (const char* m : {"mda", "hercules", "cga", "ega", "vgaonly", "svga_et4000", "svga_s3"})
        if (machine == m)
            return true;
    return false;
}

std::vector<Case> before_386_cases(const std::string& machine)
{
    const Case plain = {"plain", "", 1, false, Stand::none};
    const Case direction_set = {"direction_set", "", 1, false, Stand::direction_set};
    const Case direction_set_silent = {"direction_set_silent", " nomsg", 1, false, Stand::direction_set};
    if (!stands_for_the_rest(machine))
        return {plain, direction_set, direction_set_silent};
    std::vector<Case> cases = vidprobe_cases::CASES;
    cases.insert(cases.end(), {
                                  {"row21", "", 21, false, Stand::none},
                                  {"row24_help", " /?", 24, false, Stand::none},
                                  {"chinese_row21_help", " /?", 21, false, Stand::chinese},
                                  {"chinese_row24", "", 24, false, Stand::chinese},
                                  direction_set,
                                  {"direction_set_help_redirected", " /?", 1, true, Stand::direction_set},
                                  direction_set_silent,
                              });
    return cases;
}

class Before386OnDosboxX : public ::testing::TestWithParam<std::string> {};

// The same batch file on the machine type with a 386, an 8086, an 80186
// and an 80286: on the older three, what the 386 gave.
TEST_P(Before386OnDosboxX, GivesThe386sStatusScreenAndOutput)
{
    const std::string& machine = GetParam();
    const std::vector<Case> cases = before_386_cases(machine);
    std::vector<dosbox::Session> sessions;
    for (const char* cputype : {"386", "8086", "80186", "286"}) {
        sessions.push_back(dosboxx::session(machine, cputype,
                                            {"VIDPROBE.COM", "SCRDUMP.COM", "ZUNOSTUB.COM", "DISPSTUB.COM",
                                             "DFSTUB.COM"}));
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
            ASSERT_GE(dosbox::read_number(on_386 / dosbox::numbered("E", i, ".TXT")), 0) << "the 386 run left no status";
            EXPECT_EQ(file(old, "E", ".TXT"), file(on_386, "E", ".TXT")) << "the status";
            std::string screen_386 = file(on_386, "S", ".BIN");
            ASSERT_EQ(screen_386.size(), SCREEN_BYTES + 4u) << "SCRDUMP wrote no screen";
            std::string screen = file(old, "S", ".BIN");
            EXPECT_EQ(screen, screen_386) << differential::screen_difference("DOSBox-X", screen, screen_386);
            if (c.redirected) {
                EXPECT_EQ(file(old, "R", ".TXT"), file(on_386, "R", ".TXT"));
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
