// VPCAPT.COM against VIDPROBE.COM on DOSBox's machine types: each set-up
// of the machine (with and without the Chinese and resident stand-ins) is
// captured by VPCAPT, then VIDPROBE runs on it there; on the host, the
// capture replayed by vidprobe-sim --machine must give the same exit
// status and the same screen (every cell and the cursor), and the plain
// set-up's capture must still be the one kept under tests/machines/.
//
// VIDPROBE_RECORD_MACHINES=DIR writes the plain captures into DIR instead
// of comparing them (make record-machines).
#include "screen/geometry.h"
#include "app/vidprobe.h"
#include "machine/host/startup.h"
#include "capture/capture_format.h"
#include "sim/capture_machine.h"
#include "sim/screen_text.h"
#include "tests/differential.h"
#include "tests/dosbox/dosbox_session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using differential::SCREEN_BYTES;


struct SetUp {
    const char* name;
    std::vector<std::string> before; // batch lines that set the machine up
    std::vector<std::string> after;  // and those that put it back
    bool bottom_row;                 // started on row 25, so the banner scrolls
};

const SetUp SET_UPS[] = {
    {"plain", {}, {}, false},
    {"from the bottom row", {}, {}, true},
    {"Chinese system, BX 1", {"ZUNOSTUB 1"}, {"ZUNOSTUB OFF"}, false},
    {"Chinese system, BX 8000h, bottom row", {"ZUNOSTUB 32768"}, {"ZUNOSTUB OFF"}, true},
    {"resident service answering 7", {"DISPSTUB 7"}, {"DISPSTUB OFF"}, false},
    {"resident service answering 2, Chinese system", {"DISPSTUB 2", "ZUNOSTUB 1"}, {"ZUNOSTUB OFF", "DISPSTUB OFF"},
     false},
    {"resident service, reversed signature", {"DISPSTUB REV"}, {"DISPSTUB OFF"}, false},
    {"resident service, wrong signature", {"DISPSTUB WRONG"}, {"DISPSTUB OFF"}, false},
};

std::string numbered(const char* prefix, size_t i, const char* extension)
{
    return prefix + std::to_string(i + 1) + extension;
}

void add(std::vector<std::string>& lines, const std::vector<std::string>& more)
{
    lines.insert(lines.end(), more.begin(), more.end());
}

// Set-up i: C<i>.CAP the capture, P<i>.TXT VPCAPT's report and V<i>.TXT its
// status, E<i>.TXT VIDPROBE's status and S<i>.BIN the screen it left.
std::vector<std::string> session_lines()
{
    std::vector<std::string> l;
    for (size_t i = 0; i < std::size(SET_UPS); ++i) {
        const SetUp& s = SET_UPS[i];
        add(l, s.before);
        l.push_back("CLS");
        if (s.bottom_row)
            add(l, std::vector<std::string>(24, "ECHO."));
        l.push_back("VPCAPT " + numbered("C", i, ".CAP") + " > " + numbered("P", i, ".TXT"));
        l.push_back(dosbox::save_errorlevel(numbered("V", i, ".TXT")));
        l.push_back("VIDPROBE");
        l.push_back(dosbox::save_errorlevel(numbered("E", i, ".TXT")));
        l.push_back("SCRDUMP " + numbered("S", i, ".BIN"));
        add(l, s.after);
    }
    // A file that cannot be created: VPCAPT says so on the screen.
    l.push_back("CLS");
    l.push_back("VPCAPT NOSUCH\\C.CAP");
    l.push_back(dosbox::save_errorlevel("BADNAME.TXT"));
    l.push_back("SCRDUMP BADNAME.BIN");
    return l;
}

// vidprobe-sim --machine FILE, the command itself: its status and output.
int run_vidprobe_sim(const fs::path& capture, const fs::path& output)
{
    std::string command = std::string("'") + VIDPROBE_SIM + "' --machine '" + capture.string() + "' >'" +
                          output.string() + "' 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string joined_rows(const sim::SimPC& pc, bool big5_boxes)
{
    std::string text;
    for (const std::string& row : tools::screen_rows(pc, big5_boxes))
        text += row + "\n";
    return text;
}

// The rows of two screens that differ, for the failure message.
std::string screen_difference(const std::string& dosbox_screen, const std::string& sim_screen)
{
    std::string out;
    for (size_t at = 0; at < SCREEN_BYTES; at += ROW_BYTES) {
        if (dosbox_screen.compare(at, ROW_BYTES, sim_screen, at, ROW_BYTES) == 0)
            continue;
        std::string a, b;
        for (size_t col = 0; col < ROW_BYTES; col += 2) {
            a.push_back(at + col < dosbox_screen.size() ? dosbox_screen[at + col] : '?');
            b.push_back(at + col < sim_screen.size() ? sim_screen[at + col] : '?');
        }
        out += "row " + std::to_string(at / ROW_BYTES) + "\n  dosbox: " + a + "\n  sim:    " + b + "\n";
    }
    auto cursor = [](const std::string& s) {
        return s.size() < SCREEN_BYTES + 2 ? std::string("?")
                                           : std::to_string(s[SCREEN_BYTES]) + "," + std::to_string(s[SCREEN_BYTES + 1]);
    };
    return out + "cursor dosbox " + cursor(dosbox_screen) + " sim " + cursor(sim_screen) + "\n";
}

void check_replay(const fs::path& folder, size_t i)
{
    fs::path capture = folder / numbered("C", i, ".CAP");
    EXPECT_EQ(dosbox::read_number(folder / numbered("V", i, ".TXT")), 0) << "VPCAPT's status";
    EXPECT_EQ(dosbox::read_file(folder / numbered("P", i, ".TXT")),
              "Captured this PC in " + numbered("C", i, ".CAP") + ".\r\n");

    sim::MachineConfig config;
    std::string problem;
    ASSERT_TRUE(sim::load_capture_file(capture.string(), config, problem)) << problem;
    sim::SimPC pc(config);
    int status = host_start(pc, vidprobe_program, {});
    EXPECT_EQ(status, dosbox::read_number(folder / numbered("E", i, ".TXT")));
    std::string dump = dosbox::read_file(folder / numbered("S", i, ".BIN"));
    ASSERT_EQ(dump.size(), SCREEN_BYTES + 4) << "SCRDUMP wrote no screen";
    dump.resize(SCREEN_BYTES + 2); // the cursor's shape is each BIOS's own
    std::string replayed = pc.screen_and_cursor();
    EXPECT_TRUE(dump == replayed) << screen_difference(dump, replayed);

    fs::path output = folder / numbered("O", i, ".TXT");
    EXPECT_EQ(run_vidprobe_sim(capture, output), status) << "vidprobe-sim --machine " << capture;
    EXPECT_EQ(dosbox::read_file(output), joined_rows(pc, config.chinese_system));
}

// The plain set-up's capture against the one kept for this machine type.
void check_recorded(const std::string& machine, const fs::path& capture)
{
    fs::path recorded = fs::path(VIDPROBE_SOURCE_DIR) / "tests/machines" / (machine + ".cap");
    if (const char* dir = std::getenv("VIDPROBE_RECORD_MACHINES")) {
        fs::copy_file(capture, fs::path(dir) / (machine + ".cap"), fs::copy_options::overwrite_existing);
        return;
    }
    EXPECT_TRUE(dosbox::read_file(capture) == dosbox::read_file(recorded))
        << recorded << " is no longer what VPCAPT captures on DOSBox's " << machine
        << " machine: look at the difference, then make record-machines";
}

void check_bad_name(const fs::path& folder)
{
    EXPECT_EQ(dosbox::read_number(folder / "BADNAME.TXT"), 73);
    std::string screen = dosbox::read_file(folder / "BADNAME.BIN");
    ASSERT_EQ(screen.size(), SCREEN_BYTES + 4) << "SCRDUMP wrote no screen";
    std::string first_row, second_row;
    for (size_t col = 0; col < 80; ++col) {
        first_row.push_back(screen[col * 2]);
        second_row.push_back(screen[ROW_BYTES + col * 2]);
    }
    std::string line = "VPCAPT: cannot create NOSUCH\\C.CAP";
    EXPECT_EQ(first_row, line + std::string(80 - line.size(), ' '));
    EXPECT_EQ(second_row, std::string(80, ' '));
    EXPECT_EQ(screen[SCREEN_BYTES], 1) << "the cursor on the next row";
}

class CaptureOnDosbox : public ::testing::TestWithParam<const char*> {};

TEST_P(CaptureOnDosbox, ReplaysAsVidprobeRanThere)
{
    dosbox::Session s;
    s.machine = GetParam();
    s.folder = dosbox::fresh_folder("capture-" + s.machine);
    for (const char* program : {"VPCAPT.COM", "VIDPROBE.COM", "SCRDUMP.COM", "ZUNOSTUB.COM", "DISPSTUB.COM"})
        dosbox::copy_program(s, program);
    s.lines = session_lines();
    std::string problem;
    ASSERT_TRUE(dosbox::run(s, problem)) << problem;

    for (size_t i = 0; i < std::size(SET_UPS); ++i) {
        SCOPED_TRACE(SET_UPS[i].name);
        check_replay(s.folder, i);
    }
    check_recorded(s.machine, s.folder / "C1.CAP");
    check_bad_name(s.folder);
    if (!HasFailure())
        dosbox::remove_folder(s.folder);
}

INSTANTIATE_TEST_SUITE_P(Machines, CaptureOnDosbox,
                         ::testing::Values("ega", "vgaonly", "svga_s3", "svga_et3000", "svga_et4000", "hercules"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

} // namespace
