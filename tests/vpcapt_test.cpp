// VPCAPT on simulated PCs, and its captures replayed: the replayed machine
// must answer VIDPROBE as the captured one did, call for call.  (Reading a
// capture, good or bad, is tests/load_capture_test.cpp's.)
#include "app/vidprobe.h"
#include "capture/capture_format.h"
#include "capture/vpcapt.h"
#include "runtime/console.h"
#include "screen/geometry.h"
#include "tools/host_start.h"
#include "tools/capture_machine.h"
#include "tests/support/capture_files.h"
#include "tests/support/sim_machines.h"
#include "tests/support/machine_list.h"
#include "tests/support/sim_table_case.h"
#include "tests/support/vpcapt_cases.h"

#include <gtest/gtest.h>

#include <cstddef>

using namespace testing_support;

namespace {

struct Captured {
    int status;
    std::vector<uint8_t> bytes;
    std::string output;
    std::string errors;
};

// VPCAPT PC.CAP on the machine, standard output and error taken aside.
Captured capture(sim::MachineConfig c)
{
    DosFolder folder("capture");
    c.directory = folder.path().string();
    c.stdout_redirected = true;
    c.stderr_captured = true;
    sim::SimPC pc(c);
    Captured got;
    got.status = host_start(pc, vpcapt_program, {"PC.CAP"});
    got.bytes = file_bytes(folder.path() / "PC.CAP");
    got.output = pc.redirected_output;
    got.errors = pc.error_output;
    return got;
}

// What VIDPROBE did and left: everything a test can compare.
struct VidprobeRun {
    int status;
    std::string screen, output;
    std::vector<sim::InterruptCall> calls;
    std::vector<uint32_t> reads;
    std::vector<uint8_t> values;
};

VidprobeRun vidprobe(sim::MachineConfig c, std::vector<std::string> args)
{
    c.stdout_redirected = true;
    sim::SimPC pc(c);
    VidprobeRun r{host_start(pc, vidprobe_program, args), pc.screen_and_cursor(), pc.redirected_output, pc.calls, pc.byte_reads,
          pc.byte_values};
    return r;
}

bool same_registers(const RegisterSet& a, const RegisterSet& b)
{
    return a.ax == b.ax && a.bx == b.bx && a.cx == b.cx && a.dx == b.dx && a.si == b.si && a.di == b.di &&
           a.bp == b.bp && a.es == b.es && a.ds == b.ds;
}

void expect_same_calls(const std::vector<sim::InterruptCall>& original, const std::vector<sim::InterruptCall>& replay)
{
    ASSERT_EQ(original.size(), replay.size());
    for (size_t i = 0; i < original.size(); ++i) {
        SCOPED_TRACE("call " + std::to_string(i) + ", int " + std::to_string(original[i].vector) + " AX " +
                     std::to_string(original[i].in.ax));
        EXPECT_EQ(original[i].vector, replay[i].vector);
        EXPECT_TRUE(same_registers(original[i].in, replay[i].in));
        EXPECT_TRUE(same_registers(original[i].out, replay[i].out));
    }
}

bool is_probe_call(const sim::InterruptCall& c)
{
    return (c.vector == 0x10 && (c.in.ax == 0x9100 || c.in.ax == 0x1B00)) || (c.vector == 0x16 && c.in.ax == 0xDB00);
}

std::vector<sim::InterruptCall> probe_calls(const std::vector<sim::InterruptCall>& calls)
{
    std::vector<sim::InterruptCall> out;
    for (const sim::InterruptCall& c : calls) {
        if (is_probe_call(c))
            out.push_back(c);
    }
    return out;
}

sim::MachineConfig with(sim::MachineConfig c, void (*change)(sim::MachineConfig&))
{
    change(c);
    return c;
}

struct MachineCase {
    const char* name;
    sim::MachineConfig config;
};

std::vector<MachineCase> machines()
{
    return {
        {"S3_VGA", vga_machine()},
        {"ET4000_with_the_Chinese_system_answering_8000h", with(vga_machine(sim::RomPreset::et4000),
                                                                [](sim::MachineConfig& c) {
                                                                    c.chinese_system = true;
                                                                    c.chinese_bx = 0x8000;
                                                                })},
        {"ET3000_from_row_25", with(vga_machine(sim::RomPreset::et3000), [](sim::MachineConfig& c) { c.start_row = 25; })},
        {"VGA_with_50_rows_from_row_30", with(vga_machine(sim::RomPreset::vga),
                                              [](sim::MachineConfig& c) {
                                                  c.rows = 50;
                                                  c.start_row = 30;
                                              })},
        {"EGA_with_the_resident_service_answering_7", with(ega_machine(),
                                                           [](sim::MachineConfig& c) {
                                                               c.resident = sim::ResidentService::answers;
                                                               c.resident_class = 7;
                                                           })},
        {"EGA_43_rows_resident_answering_2_and_Chinese", with(ega_machine(),
                                                              [](sim::MachineConfig& c) {
                                                                  c.rows = 43;
                                                                  c.resident = sim::ResidentService::answers;
                                                                  c.resident_class = 2;
                                                                  c.chinese_system = true;
                                                              })},
        {"MGA_with_a_reversed_signature", with(mga_machine(),
                                               [](sim::MachineConfig& c) { c.resident = sim::ResidentService::reversed; })},
        {"MGA_with_a_wrong_signature_and_Chinese", with(mga_machine(),
                                                        [](sim::MachineConfig& c) {
                                                            c.resident = sim::ResidentService::wrong;
                                                            c.chinese_system = true;
                                                        })},
    };
}

void PrintTo(const MachineCase& c, std::ostream* os) { *os << c.name; }

class CaptureOf : public ::testing::TestWithParam<MachineCase> {};

TEST_P(CaptureOf, ReplaysCallForCallWhatVidprobeWasTold)
{
    Captured got = capture(GetParam().config);
    ASSERT_EQ(got.status, 0) << got.errors;
    EXPECT_EQ(got.output, "Captured this PC in PC.CAP.\r\n");
    ASSERT_EQ(got.bytes.size(), CAPTURE_FILE_BYTES);
    for (const char* arg : {"/?", "nomsg"}) {
        SCOPED_TRACE(arg);
        VidprobeRun original = vidprobe(GetParam().config, {arg});
        VidprobeRun replay = vidprobe(replayed(got.bytes), {arg});
        EXPECT_EQ(original.status, replay.status);
        EXPECT_EQ(original.output, replay.output);
        EXPECT_TRUE(original.screen == replay.screen) << "the screens differ";
        expect_same_calls(original.calls, replay.calls);
        EXPECT_EQ(original.reads, replay.reads);
        EXPECT_EQ(original.values, replay.values);
    }
}

TEST_P(CaptureOf, AsksAsVidprobeAsksAndNeverSendsTheRequest)
{
    VidprobeRun v = vidprobe(GetParam().config, {"nomsg"});
    sim::MachineConfig c = GetParam().config;
    c.stdout_redirected = true;
    DosFolder folder("capture");
    c.directory = folder.path().string();
    sim::SimPC pc(c);
    std::vector<uint8_t> before;
    for (uint32_t a = 0; a < sim::MEMORY_BYTES; ++a)
        before.push_back(pc.peek(a));
    host_start(pc, vpcapt_program, {"PC.CAP"});

    // The probes' services asked in VIDPROBE's order with VIDPROBE's
    // registers (its request blocks, its buffer); only where the resident
    // service decided for VIDPROBE does VPCAPT go on to the video BIOS.
    std::vector<sim::InterruptCall> mine = probe_calls(pc.calls);
    std::vector<sim::InterruptCall> theirs = probe_calls(v.calls);
    if (!theirs.empty() && theirs.back().in.ax == 0xDB00 && !mine.empty() && mine.back().in.ax == 0x1B00)
        theirs.push_back(mine.back());
    ASSERT_EQ(mine.size(), theirs.size());
    for (size_t i = 0; i < mine.size(); ++i)
        EXPECT_TRUE(mine[i].vector == theirs[i].vector && same_registers(mine[i].in, theirs[i].in)) << "call " << i;
    // Besides them, the firmware is asked for the cursor only.
    for (const sim::InterruptCall& call : pc.calls)
        EXPECT_TRUE(call.vector == 0x21 || is_probe_call(call) || call.in.ax == 0x0300) << "AX " << call.in.ax;
    EXPECT_TRUE(pc.chinese_requests.empty());

    // Nothing changed outside its own data: not the screen, the cursor, the
    // data area nor any vector.
    size_t changed = 0;
    uint32_t program = uint32_t(sim::PROGRAM_SEGMENT) << 4;
    for (uint32_t a = 0; a < sim::MEMORY_BYTES; ++a) {
        if ((a < program || a >= program + 0x10000) && pc.peek(a) != before[a])
            ++changed;
    }
    EXPECT_EQ(changed, 0u);
}

INSTANTIATE_TEST_SUITE_P(Machines, CaptureOf, ::testing::ValuesIn(machines()),
                         [](const ::testing::TestParamInfo<MachineCase>& p) { return std::string(p.param.name); });

TEST(Vpcapt, ACaptureOfAReplayedCaptureIsTheSameFile)
{
    // DOSBox's colour machines hold nothing the simulated PC does not
    // replay; the monochrome one keeps 0040:0084, which only EGA and VGA
    // BIOSes set, and the simulated one leaves zero.
    for (const std::string& machine : tested_dosbox_types()) {
        std::vector<uint8_t> recorded = file_bytes(recorded_machine_path(machine));
        if (capture_word(recorded.data() + offsetof(CaptureHeader, text_segment)) == MONO_TEXT_SEGMENT)
            continue;
        Captured again = capture(replayed(recorded));
        EXPECT_TRUE(again.bytes == recorded) << machine;
    }
}

class VpcaptTable : public ::testing::TestWithParam<testing_support::VpcaptCase> {};

TEST_P(VpcaptTable, GivesTheStatusTheLinesAndTheFiles)
{
    const testing_support::VpcaptCase& c = GetParam();
    testing_support::expect_table_case_on_sim(c, vpcapt_program, testing_support::expected_output(c));
}

INSTANTIATE_TEST_SUITE_P(CommandLines, VpcaptTable, ::testing::ValuesIn(testing_support::vpcapt_cases()),
                         testing_support::case_name<testing_support::VpcaptCase>);

} // namespace
