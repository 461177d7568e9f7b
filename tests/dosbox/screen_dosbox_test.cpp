// The text-screen library on DOS against the simulated PC: every script of
// tests/scripts is played by SCRPLAY.COM in DOSBox and by the same player
// on a simulated PC set up like that DOSBox machine.  Exit status, returned
// values, every dump file and the screen left at the end must be equal byte
// for byte.  A script added to the folder is picked up.  Scripts name the
// colour text segment, 0xB800; on the monochrome machine they are played
// with 0xB000 in its place, so that they draw where that adapter shows.
#include "machine/host/startup.h"
#include "player/player.h"
#include "tests/dosbox/dosbox_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

namespace {

namespace fs = std::filesystem;

constexpr int SCREEN_BYTES = 4000;

std::vector<fs::path> scripts()
{
    std::vector<fs::path> found;
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(VIDPROBE_SOURCE_DIR) / "tests/scripts"))
        if (e.path().extension() == ".scr")
            found.push_back(e.path());
    std::sort(found.begin(), found.end());
    return found;
}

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
    std::string text = dosbox::read_file(script);
    if (adapter == sim::Adapter::mga) {
        for (size_t at = text.find("0xB800"); at != std::string::npos; at = text.find("0xB800", at))
            text.replace(at, 6, "0xB000");
    }
    std::ofstream out(dest, std::ios::binary);
    out << text;
}

std::set<std::string> bin_files(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".BIN" && e.path().filename() != "FINAL.BIN")
            names.insert(e.path().filename().string());
    return names;
}

struct Played {
    int status;
    std::string output;
    std::string screen; // text page, cursor row and column
};

Played play_on_sim(sim::Adapter adapter, const fs::path& folder)
{
    sim::MachineConfig c;
    c.adapter = adapter;
    if (adapter == sim::Adapter::vga)
        c.video_rom = sim::video_rom_preset(sim::RomPreset::vga);
    // Known difference: after setting mode 7, DOSBox's BIOS gives the
    // cursor lines 6 to 7, where the IBM BIOS (and the simulated one) gives
    // 11 to 12 for the monochrome adapter's 14-line characters.
    if (adapter == sim::Adapter::mga)
        c.cursor_shape = 0x0607;
    c.stdout_redirected = true;
    c.stderr_captured = true;
    c.directory = folder.string();
    sim::SimPC pc(c);
    Played p;
    p.status = host_start(pc, scrplay_program, {"SCRIPT.SCR"});
    p.output = pc.redirected_output;
    p.screen = pc.screen_and_cursor();
    return p;
}

// Where two dumps differ: the first byte, in terms of the dump's parts.
std::string first_difference(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i])
            continue;
        std::string where;
        if (i < 4000)
            where = "screen row " + std::to_string(i / 160) + " column " + std::to_string(i % 160 / 2) +
                    (i % 2 ? " attribute" : " character");
        else if (i < 8000)
            where = "shadow row " + std::to_string((i - 4000) / 160) + " column " + std::to_string((i - 4000) % 160 / 2) +
                    (i % 2 ? " attribute" : " character");
        else
            where = std::string("cursor ") + (const char*[]){"row", "column", "start line", "end line"}[i - 8000];
        return where + ": DOSBox " + std::to_string(uint8_t(a[i])) + ", simulated " + std::to_string(uint8_t(b[i]));
    }
    return "";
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
    for (const char* program : {"SCRPLAY.COM", "SCRDUMP.COM", "SETMODE.COM", "HELLO.COM"})
        dosbox::copy_program(s, program);
    std::vector<fs::path> all = scripts();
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
    // The example program, built with the library kit alone.
    s.lines.push_back("CD \\");
    s.lines.push_back("SETMODE");
    s.lines.push_back("HELLO > HELLO.TXT");
    s.lines.push_back("SCRDUMP HELLO.BIN");
    std::string problem;
    ASSERT_TRUE(dosbox::run(s, problem)) << problem;

    EXPECT_EQ(dosbox::read_file(s.folder / "HELLO.TXT"), "HELLO done.\r\n");
    if (m.adapter != sim::Adapter::mga) {
        std::string hello = dosbox::read_file(s.folder / "HELLO.BIN");
        ASSERT_EQ(hello.size(), size_t(SCREEN_BYTES + 4));
        std::string row6;
        for (int col = 23; col < 23 + 34; ++col)
            row6.push_back(hello[size_t(6 * 160 + col * 2)]);
        EXPECT_EQ(row6, "Hello from the text-screen library");
        EXPECT_EQ(uint8_t(hello[5 * 160 + 40]), 0xA2);
        EXPECT_EQ(uint8_t(hello[5 * 160 + 42]), 0x7A);
        EXPECT_EQ(hello[SCREEN_BYTES], 11) << "cursor row";
    }

    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i].filename().string() + " on " + m.dosbox_machine);
        fs::path on_dos = s.folder / folder_name(i);
        fs::path on_sim = dosbox::fresh_folder(std::string("sim-") + m.dosbox_machine + "-" + folder_name(i));
        place_script(all[i], on_sim / "SCRIPT.SCR", m.adapter);
        Played p = play_on_sim(m.adapter, on_sim);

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
