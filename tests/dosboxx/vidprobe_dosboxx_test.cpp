// VIDPROBE.COM on DOSBox-X, which has what no other PC of these tests has:
// adapters without an EGA or VGA BIOS (MDA, Hercules, CGA, PCjr, Tandy),
// on which VIDPROBE gives the monochrome answer (3), and processors older
// than a 386, on which it refuses to run.
//
// On a 386, the VidprobeOnPc suite on every machine type, one session a
// type.  On an 8086 and an 80286 the simulated PC, which models no
// processor, has nothing to compare with, so each run is checked against
// the refusal itself: exit status 0, the line "This program needs a 386 or
// later processor." on the screen cleared before it or in the redirected
// file, and nothing at all with NOMSG.
#include "screen/geometry.h"
#include "tests/differential.h"
#include "tests/dosbox/dos_batch.h"
#include "tests/dosboxx/dosboxx_machines.h"

#include <gtest/gtest.h>

namespace {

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

// ---- the refusal on an older processor ---------------------------------------------

const char OLD_PROCESSOR_LINE[] = "This program needs a 386 or later processor.";

struct Refusal {
    const char* name;
    const char* tail;
    bool redirected;
    bool says_so;
};

const Refusal REFUSALS[] = {
    {"plain", "", false, true},
    {"help", " /?", false, true},
    {"redirected", "", true, true},
    {"nomsg", " NOMSG", false, false},
    {"nomsg_redirected", " nomsg", true, false},
};

// A screen cleared with attribute 07h, `line` on its first row, the cursor
// at the start of the row below it (or at the top without a line).
std::string screen_with(const std::string& line)
{
    std::string page;
    for (size_t i = 0; i < SCREEN_BYTES / 2; ++i)
        page += std::string(1, i < line.size() ? line[i] : ' ') + "\x07";
    page.push_back(line.empty() ? 0 : 1);
    page.push_back(0);
    return page;
}

using Processor = std::tuple<std::string, const char*>;

class RefusalOnDosboxX : public ::testing::TestWithParam<Processor> {};

TEST_P(RefusalOnDosboxX, SaysItNeedsA386UnlessSilentAndExitsWithZero)
{
    const auto& [machine, cputype] = GetParam();
    dosbox::Session s = dosboxx::session(machine, cputype, {"VIDPROBE.COM", "SCRDUMP.COM"});
    for (size_t i = 0; i < std::size(REFUSALS); ++i) {
        const Refusal& r = REFUSALS[i];
        s.lines.push_back("CLS");
        s.lines.push_back(std::string("VIDPROBE") + r.tail + (r.redirected ? " > " + dosbox::numbered("R", i, ".TXT") : ""));
        s.lines.push_back(dosbox::save_errorlevel(dosbox::numbered("E", i, ".TXT")));
        s.lines.push_back("SCRDUMP " + dosbox::numbered("S", i, ".BIN"));
    }
    std::string problem;
    ASSERT_TRUE(dosbox::run(s, problem)) << problem;

    for (size_t i = 0; i < std::size(REFUSALS); ++i) {
        const Refusal& r = REFUSALS[i];
        SCOPED_TRACE(r.name);
        std::string said = r.says_so ? std::string(OLD_PROCESSOR_LINE) : "";
        EXPECT_EQ(dosbox::read_number(s.folder / dosbox::numbered("E", i, ".TXT")), 0);
        if (r.redirected) {
            EXPECT_EQ(dosbox::read_file(s.folder / dosbox::numbered("R", i, ".TXT")), said.empty() ? "" : said + "\r\n");
        }
        std::string screen = dosbox::read_file(s.folder / dosbox::numbered("S", i, ".BIN")).substr(0, SCREEN_BYTES + 2);
        std::string expected = screen_with(r.redirected ? "" : said);
        EXPECT_EQ(screen, expected) << differential::screen_difference("DOSBox-X", screen, expected);
    }
    if (!HasFailure())
        dosbox::remove_folder(s.folder);
}

INSTANTIATE_TEST_SUITE_P(Machines, RefusalOnDosboxX,
                         ::testing::Combine(::testing::Values("mda", "hercules", "cga", "tandy", "ega", "svga_s3"),
                                            ::testing::Values("8086", "286")),
                         [](const ::testing::TestParamInfo<Processor>& p) {
                             return std::get<0>(p.param) + "_" + std::get<1>(p.param);
                         });

} // namespace
