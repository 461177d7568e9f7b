// The text-screen library on QEMU and Bochs: every script of tests/scripts
// played by SCRPLAY.COM in text mode 3 and in mode 7 (the monochrome text
// page at B000h, which the scripts are made to name), one boot each, and
// the same script on the simulated PC set up like that boot's machine.
// Exit status, returned values, every dump and the screen left at the end
// must be equal byte for byte.  A script added to the folder is played on
// every machine by itself.
#include "machine/bios.h"
#include "tests/differential.h"
#include "tests/dosbox/dosbox_session.h"
#include "tests/firmware/firmware_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <tuple>

namespace {

using namespace firmware;
namespace fs = std::filesystem;

struct Script {
    fs::path path;
    int mode;
    std::string name() const { return path.stem().string() + "_mode" + std::to_string(mode); }
};

void PrintTo(const Script& s, std::ostream* os) { *os << s.name(); }

std::vector<Script> scripts_in_both_modes()
{
    std::vector<Script> all;
    for (const fs::path& p : differential::library_scripts())
        for (int mode : {3, 7})
            all.push_back(Script{p, mode});
    return all;
}

std::string upper(std::string s)
{
    for (char& c : s)
        c = char(std::toupper(uint8_t(c)));
    return s;
}

// The dumps the player wrote on the simulated PC, by DOS name.
std::map<std::string, std::string> dumps_in(const fs::path& folder)
{
    std::map<std::string, std::string> dumps;
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        if (e.path().filename() != "SCRIPT.SCR")
            dumps[upper(e.path().filename().string())] = dosbox::read_file(e.path());
    return dumps;
}

std::set<std::string> names(const std::map<std::string, std::string>& files)
{
    std::set<std::string> out;
    for (const auto& [name, bytes] : files)
        out.insert(name);
    return out;
}

// Known firmware fault: SeaBIOS's VGA BIOS and the LGPL VGABIOS reset the
// attribute controller's address flip-flop by reading port 3DAh, also in
// mode 7, where the VGA answers at 3BAh instead.  So in mode 7 the palette
// calls (int 10h AX = 1000h, 1007h) write and read whichever register the
// flip-flop's state of the moment selects: setting register 1 to 3Fh and
// reading it back gives 01h on QEMU and 08h on Bochs.  An IBM VGA BIOS, and
// the simulated one, take the port from 0040:0063.
bool uses_palette_in_mode_7(const Script& s, const std::string& text)
{
    return s.mode == MONO_TEXT_MODE &&
           (text.find("vid_set_palette") != std::string::npos || text.find("vid_get_palette") != std::string::npos);
}

class LibraryOnFirmware : public ::testing::TestWithParam<std::tuple<Machine, Script>> {};

TEST_P(LibraryOnFirmware, ScriptGivesTheSameDumpsAsOnTheSimulatedPc)
{
    const auto& [machine, script] = GetParam();
    std::string text =
        differential::script_for_segment(dosbox::read_file(script.path), text_segment_of_mode(script.mode));
    if (uses_palette_in_mode_7(script, text))
        GTEST_SKIP() << "the palette calls of SeaBIOS's VGA BIOS and the LGPL VGABIOS miss the attribute "
                        "controller in mode 7 (they reset its flip-flop at port 3DAh)";
    Job job;
    job.mode = script.mode;
    job.redirect_stdout = true;
    job.files["SCRPLAY.COM"] = built_file("SCRPLAY.COM");
    job.files["SCRIPT.SCR"] = text;
    job.commands.push_back({"SCRPLAY.COM", " SCRIPT.SCR"});
    Booted b;
    std::string problem;
    ASSERT_TRUE(boot(machine, job, b, problem)) << problem;
    ASSERT_EQ(b.report.exits.size(), 1u);
    EXPECT_TRUE(b.report.faults.empty()) << b.report.faults[0];

    fs::path folder = scratch_folder("vidprobe-sim-" + machine.name + "-" + script.name());
    std::ofstream(folder / "SCRIPT.SCR", std::ios::binary) << text;
    differential::SimRun sim = differential::play_script(b.config, folder);
    std::map<std::string, std::string> sim_dumps = dumps_in(folder);
    std::map<std::string, std::string>& dumps = b.report.files;
    std::string output = dumps["@STDOUT"];
    dumps.erase("@STDOUT");

    EXPECT_EQ(b.report.exits[0].status, sim.status);
    EXPECT_EQ(output, sim.output);
    std::string screen = screen_and_cursor(b.report);
    EXPECT_EQ(screen, sim.screen) << "the screen at the end\n"
                                  << differential::screen_difference(machine.name, screen, sim.screen);
    EXPECT_EQ(names(dumps), names(sim_dumps));
    for (const auto& [name, bytes] : dumps)
        EXPECT_EQ(differential::dump_difference(machine.name, bytes, sim_dumps[name]), "") << name;
    if (!HasFailure())
        fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Machines, LibraryOnFirmware,
                         ::testing::Combine(::testing::ValuesIn(machines()),
                                            ::testing::ValuesIn(scripts_in_both_modes())),
                         [](const ::testing::TestParamInfo<std::tuple<Machine, Script>>& p) {
                             return std::get<0>(p.param).name + "_" + std::get<1>(p.param).name();
                         });

} // namespace
