// VPCAPT.COM against VIDPROBE.COM on QEMU and Bochs, one boot a set-up:
// the set-up's stand-ins are loaded, VPCAPT captures the machine (its
// standard output to a file, as "VPCAPT C.CAP > FILE" would send it) and
// VIDPROBE runs on the screen; on the host, the capture replayed must give
// VIDPROBE's exit status and screen there.  Every set-up runs in mode 3,
// and a few in mode 7 too, which the capture replays as a VGA in mode 7.
// On Bochs, whose VGA ROM is a file the test hands it, the capture must
// hold that ROM too.
#include "capture/capture_format.h"
#include "machine/bios.h"
#include "tests/capture_differential.h"
#include "tests/dosbox/dosbox_session.h"
#include "tests/firmware/firmware_session.h"

#include <gtest/gtest.h>

#include <fstream>
#include <tuple>

namespace {

using namespace firmware;
using capture_differential::SetUp;
namespace fs = std::filesystem;

constexpr const char* CAPTURE_FILE = "C.CAP";

// The set-ups also run with the VGA in mode 7, as with a monochrome display
// on it: the plain one, and the Chinese stand-in from the bottom row.
const std::vector<SetUp>& mode7_set_ups()
{
    static const std::vector<SetUp> list = [] {
        std::vector<SetUp> some;
        for (const SetUp& s : capture_differential::set_ups())
            if (std::string(s.name) == "plain" || std::string(s.name) == "chinese_bx_8000h_bottom_row")
                some.push_back(s);
        return some;
    }();
    return list;
}

Job capture_job(const SetUp& s, int mode)
{
    Job job;
    job.mode = mode;
    job.row = s.bottom_row ? 24 : 0;
    for (const char* program : {"VPCAPT.COM", "VIDPROBE.COM", "ZUNOSTUB.COM", "DISPSTUB.COM"})
        job.files[program] = built_file(program);
    for (vidprobe_cases::Stand stand : s.stands) {
        vidprobe_cases::StandIn loaded = vidprobe_cases::stand_in(stand);
        job.commands.push_back({loaded.program + ".COM", " " + loaded.argument});
    }
    job.commands.push_back({"VPCAPT.COM", std::string(" ") + CAPTURE_FILE, true});
    job.commands.push_back({"VIDPROBE.COM", ""});
    return job;
}

// The VGA ROM Bochs was given, as the capture's first bytes.
void expect_rom_captured(const Machine& m, const std::string& capture)
{
    std::string rom = dosbox::read_file(m.vga_rom);
    if (m.patched)
        rom = patched_rom(rom, m.patch);
    ASSERT_FALSE(rom.empty());
    EXPECT_TRUE(capture.compare(CAPTURE_HEADER_BYTES, rom.size(), rom) == 0)
        << "the capture's ROM is not " << m.vga_rom << (m.patched ? " patched" : "");
}

using Param = std::tuple<Machine, SetUp, int>;

std::string param_name(const ::testing::TestParamInfo<Param>& p)
{
    int mode = std::get<2>(p.param);
    std::string name = std::get<0>(p.param).name + "_" + std::get<1>(p.param).name;
    return mode == COLOUR_TEXT_MODE ? name : name + "_mode" + std::to_string(mode);
}

class CaptureOnFirmware : public ::testing::TestWithParam<Param> {};

TEST_P(CaptureOnFirmware, ReplaysAsVidprobeRanThere)
{
    const auto& [machine, s, mode] = GetParam();
    Report r;
    std::string problem;
    ASSERT_TRUE(run(machine, capture_job(s, mode), r, problem)) << problem;
    EXPECT_TRUE(r.faults.empty()) << r.faults[0];
    size_t vpcapt = s.stands.size();
    ASSERT_EQ(r.exits.size(), vpcapt + 2);
    for (size_t i = 0; i < vpcapt; ++i)
        EXPECT_TRUE(r.exits[i].resident) << vidprobe_cases::stand_in(s.stands[i]).program << " stays resident";
    EXPECT_EQ(r.exits[vpcapt].status, 0) << "VPCAPT's status";
    EXPECT_EQ(r.files["@STDOUT"], capture_differential::captured_line(CAPTURE_FILE));
    const std::string& capture = r.files[CAPTURE_FILE];
    if (machine.emulator == Emulator::bochs)
        expect_rom_captured(machine, capture);

    fs::path folder = scratch_folder("vidprobe-capture-" + machine.name);
    ASSERT_FALSE(folder.empty());
    std::ofstream(folder / CAPTURE_FILE, std::ios::binary) << capture;
    capture_differential::expect_replays_as(machine.name, folder / CAPTURE_FILE, r.exits[vpcapt + 1].status,
                                            screen_and_cursor(r), folder / "OUTPUT.TXT");
    if (!HasFailure())
        fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Machines, CaptureOnFirmware,
                         ::testing::Combine(::testing::ValuesIn(machines()),
                                            ::testing::ValuesIn(capture_differential::set_ups()), ::testing::Values(3)),
                         param_name);
INSTANTIATE_TEST_SUITE_P(Mode7, CaptureOnFirmware,
                         ::testing::Combine(::testing::ValuesIn(machines()), ::testing::ValuesIn(mode7_set_ups()),
                                            ::testing::Values(7)),
                         param_name);

} // namespace
