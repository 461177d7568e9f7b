// The text-screen library on DOS against the simulated PC: every script of
// tests/scripts is played by SCRPLAY.COM in DOSBox and by the same player
// on a simulated PC set up like that DOSBox machine.  Exit status, returned
// values, every dump file and the screen left at the end must be equal byte
// for byte.  A script added to the folder is picked up.  Scripts name the
// colour text segment, 0xB800; on the monochrome machine they are played
// with 0xB000 in its place, so that they draw where that adapter shows.
#include "screen/geometry.h"
#include "tests/differential.h"
#include "tests/dosbox/dosbox_session.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace {

namespace fs = std::filesystem;

using differential::SCREEN_BYTES;

// The folder of script i: D01, D02, ...
std::string folder_name(size_t i)
{
    char name[8];
    std::snprintf(name, sizeof name, "D%02zu", i + 1);
    return name;
}

// The script as played on a machine: the text segment it shows.
void place_script(const fs::path& script, const fs::path& dest, sim::Adapter adapter)
{
    std::ofstream out(dest, std::ios::binary);
    out << differential::script_for_segment(dosbox::read_file(script), adapter == sim::Adapter::mga ? 0xB000 : 0xB800);
}

std::set<std::string> bin_files(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".BIN" && e.path().filename() != "FINAL.BIN")
            names.insert(e.path().filename().string());
    return names;
}

differential::SimRun play_on_sim(sim::Adapter adapter, const fs::path& folder)
{
    sim::MachineConfig c;
    dosbox::model_dosbox(c);
    c.adapter = adapter;
    if (adapter == sim::Adapter::vga)
        c.video_rom = sim::video_rom_preset(sim::RomPreset::vga);
    // Known difference: after setting mode 7, DOSBox's BIOS gives the
    // cursor lines 6 to 7, where the IBM BIOS (and the simulated one) gives
    // 11 to 12 for the monochrome adapter's 14-line characters.
    if (adapter == sim::Adapter::mga)
        c.cursor_shape = 0x0607;
    return differential::play_script(c, folder);
}

std::string first_difference(const std::string& a, const std::string& b)
{
    return differential::dump_difference("DOSBox", a, b);
}

struct MachineCase {
    const char* dosbox_machine;
    sim::Adapter adapter;
};

class LibraryOnDosbox : public ::testing::TestWithParam<MachineCase> {};

TEST_P(LibraryOnDosbox, ScriptsGiveTheSameDumpsAsOnTheSimulatedPc)
{
    const MachineCase& m = GetParam();
    dosbox::Session s;
    s.machine = m.dosbox_machine;
    s.folder = dosbox::fresh_folder(std::string("lib-") + m.dosbox_machine);
    for (const char* program : {"SCRPLAY.COM", "SCRDUMP.COM", "SETMODE.COM"})
        dosbox::copy_program(s, program);
    std::vector<fs::path> all = differential::library_scripts();
    ASSERT_FALSE(all.empty());
    for (size_t i = 0; i < all.size(); ++i) {
        std::string d = folder_name(i);
        fs::create_directories(s.folder / d);
        place_script(all[i], s.folder / d / "SCRIPT.SCR", m.adapter);
        s.lines.push_back("CD \\" + d);
        s.lines.push_back("..\\SETMODE");
        s.lines.push_back("..\\SCRPLAY SCRIPT.SCR > OUT.TXT");
        s.lines.push_back(dosbox::save_errorlevel("EL.TXT"));
        s.lines.push_back("..\\SCRDUMP FINAL.BIN");
    }
    std::string problem;
    ASSERT_TRUE(dosbox::run(s, problem)) << problem;

    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i].filename().string() + " on " + m.dosbox_machine);
        fs::path on_dos = s.folder / folder_name(i);
        fs::path on_sim = dosbox::fresh_folder(std::string("sim-") + m.dosbox_machine + "-" + folder_name(i));
        place_script(all[i], on_sim / "SCRIPT.SCR", m.adapter);
        differential::SimRun p = play_on_sim(m.adapter, on_sim);

        EXPECT_EQ(dosbox::read_number(on_dos / "EL.TXT"), p.status);
        EXPECT_EQ(dosbox::read_file(on_dos / "OUT.TXT"), p.output);
        std::string final_screen = dosbox::read_file(on_dos / "FINAL.BIN").substr(0, SCREEN_BYTES + 2);
        EXPECT_EQ(first_difference(final_screen, p.screen), "") << "the screen at the end";
        EXPECT_EQ(bin_files(on_dos), bin_files(on_sim));
        for (const std::string& dump : bin_files(on_dos)) {
            EXPECT_EQ(first_difference(dosbox::read_file(on_dos / dump), dosbox::read_file(on_sim / dump)), "")
                << dump;
        }
        if (!HasFailure())
            dosbox::remove_folder(on_sim);
    }
    if (!HasFailure())
        dosbox::remove_folder(s.folder);
}

INSTANTIATE_TEST_SUITE_P(Machines, LibraryOnDosbox,
                         ::testing::Values(MachineCase{"vgaonly", sim::Adapter::vga},
                                           MachineCase{"svga_s3", sim::Adapter::vga},
                                           MachineCase{"hercules", sim::Adapter::mga}),
                         [](const ::testing::TestParamInfo<MachineCase>& p) {
                             return std::string(p.param.dosbox_machine);
                         });

} // namespace
