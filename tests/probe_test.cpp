// The adapter, chip and Chinese-system probes on simulated machines.
#include "probe/adapter.h"
#include "probe/chinese.h"
#include "probe/chip.h"
#include "tests/support/sim_machines.h"

#include <gtest/gtest.h>

#include <array>

using namespace testing_support;

namespace {

// Checks the probes for the adapter class, the graphics chip and the Chinese system by their
// answers and by the calls and memory reads they make. A test builds a SimPC, calls a probe, which
// takes no machine argument and acts on that PC, then looks at the PC's record of interrupts and
// byte reads. Hooks replace a single BIOS answer where no configuration gives the reply needed.
// Tables cover the combinations of adapter and resident service, and of ROM texts and sizes.
struct ClassCase {
    const char* name;
    sim::MachineConfig config;
    AdapterClass expected;
};

// Takes the configuration by value, so the caller's machine is left as it was.
sim::MachineConfig with_resident(sim::MachineConfig c, sim::ResidentService mode, uint16_t cls = 0)
{
    c.resident = mode;
    c.resident_class = cls;
    return c;
}

void PrintTo(const ClassCase& c, std::ostream* os) { *os << c.name; }

std::vector<ClassCase> class_cases()
{
    // The resident service outranks the firmware: class 2 makes a VGA of an MGA, and class 0 an
    // EGA of a VGA. Its number is passed on unchecked, as 7 and FFFFh show. With a reversed or
    // wrong signature the number 2 is ignored and the firmware decides.
    return {
        {"DOSBox's VGA", recorded_machine("vgaonly"), ADAPTER_VGA},
        {"DOSBox's EGA", recorded_machine("ega"), ADAPTER_EGA},
        {"mga", mga_machine(), ADAPTER_MGA},
        {"resident 2 on an MGA", with_resident(mga_machine(), sim::ResidentService::answers, 2), ADAPTER_VGA},
        {"resident 0 on DOSBox's VGA", with_resident(recorded_machine("vgaonly"), sim::ResidentService::answers, 0),
         ADAPTER_EGA},
        {"resident 1", with_resident(vga_machine(), sim::ResidentService::answers, 1), 1},
        {"resident 7", with_resident(vga_machine(), sim::ResidentService::answers, 7), 7},
        {"resident FFFFh", with_resident(ega_machine(), sim::ResidentService::answers, 0xFFFF), 0xFFFF},
        {"reversed signature", with_resident(mga_machine(), sim::ResidentService::reversed, 2), ADAPTER_MGA},
        {"wrong signature", with_resident(ega_machine(), sim::ResidentService::wrong, 2), ADAPTER_EGA},
    };
}

class AdapterClassSources : public ::testing::TestWithParam<ClassCase> {};

TEST_P(AdapterClassSources, FromEachSourceInOrder)
{
    const ClassCase& c = GetParam();
    // Must exist before the probe is called and outlive it, although the probe is not handed it.
    sim::SimPC pc(c.config);
    EXPECT_EQ(detect_adapter_class(), c.expected);
}

// These names hold blanks and punctuation, which GoogleTest does not allow in a test name, hence
// readable_name().
INSTANTIATE_TEST_SUITE_P(Machines, AdapterClassSources, ::testing::ValuesIn(class_cases()),
                         [](const ::testing::TestParamInfo<ClassCase>& p) { return readable_name(p.param.name); });

TEST(DetectAdapterClass, ResidentAnswerMakesNoVideoBiosCallNorDataAreaRead)
{
    sim::SimPC pc(with_resident(mga_machine(), sim::ResidentService::answers, 2));
    EXPECT_EQ(detect_adapter_class(), ADAPTER_VGA);
    EXPECT_TRUE(pc.calls_to(0x10).empty());
    EXPECT_TRUE(pc.byte_reads.empty());
    auto kb = pc.calls_to(0x16);
    // Stops the test here if the count is wrong, as the loop indexes both calls.
    ASSERT_EQ(kb.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(kb[i].in.ax, 0xDB00);
        EXPECT_EQ(kb[i].in.cx, 0x0001);
        // The first call asks whether the service is present, with DX = 0; the second asks for the
        // class, with DX = 2.
        EXPECT_EQ(kb[i].in.dx, i == 0 ? 0x0000 : 0x0002);
        // ES:BX is the block, whose length word was stored just before.
        RealAddress block = real_address(kb[i].in.es, kb[i].in.bx);
        // Memory is read after both calls are over, yet the first length is still 20: the two
        // requests use separate blocks.
        EXPECT_EQ(pc.peek(sim::SimPC::linear(block)), i == 0 ? 20 : 28);
        EXPECT_EQ(pc.peek(sim::SimPC::linear(real_offset(block, 1))), 0);
    }
}

TEST(DetectAdapterClass, FirmwareCallsWhenNoResidentService)
{
    sim::SimPC pc(recorded_machine("ega"));
    EXPECT_EQ(detect_adapter_class(), ADAPTER_EGA);
    auto video = pc.calls_to(0x10);
    ASSERT_EQ(video.size(), 1u);
    EXPECT_EQ(video[0].in.ax, 0x1B00);
    EXPECT_EQ(video[0].in.bx, 0x0000);
    // Linear 487h is 0040:0087, the EGA information byte, which is read only after the call with
    // AX = 1B00h has not shown a VGA.
    EXPECT_EQ(pc.byte_reads, std::vector<uint32_t>{0x487});
}

TEST(DetectAdapterClass, VgaAnswerDecidesWhateverAhAndTheDataByte)
{
    sim::SimPC pc(mga_machine());
    // A VGA BIOS stand-in that answers AL = 1Bh with AH set, on a machine
    // whose data byte is zero.
    pc.add_hook(0x10, [](RegisterSet& r) {
        // Every other video call is declined, so that the hook changes this one answer alone.
        if (r.ax != 0x1B00)
            return false;
        // AL = 1Bh is the whole test for a VGA; the 55h in AH must not matter.
        r.ax = 0x551B;
        return true;
    });
    EXPECT_EQ(detect_adapter_class(), ADAPTER_VGA);
    EXPECT_TRUE(pc.byte_reads.empty());
}

TEST(ResidentDisplayPresent, ReplyWordPersistsBetweenCalls)
{
    // A service that answers once and then stops writing: the block keeps
    // the earlier reply, as nothing but the length word is rewritten.
    sim::SimPC pc(vga_machine());
    int answers = 0;
    pc.add_hook(0x16, [&](RegisterSet& r) {
        // The counter moves only on calls with AX = DB00h, since the second half is not evaluated
        // for others.
        if (r.ax == 0xDB00 && answers++ == 0) {
            // The reply goes to bytes 2 and 3 of the block, behind the length word. The cast keeps
            // the offset within 16 bits after the addition.
            pc.poke(sim::SimPC::linear(real_address(r.es, uint16_t(r.bx + 2))), 'P');
            pc.poke(sim::SimPC::linear(real_address(r.es, uint16_t(r.bx + 3))), 'H');
        }
        // The second request is claimed as well but nothing is written, so the answer can come
        // only from what the block still holds.
        return r.ax == 0xDB00;
    });
    EXPECT_TRUE(resident_display_present());
    EXPECT_TRUE(resident_display_present());
}

TEST(ResidentDisplayPresent, AbsentServiceLeavesReplyZero)
{
    sim::SimPC pc(vga_machine());
    EXPECT_FALSE(resident_display_present());
    // Shows that the false above came from asking and getting no reply, not from skipping the
    // call.
    ASSERT_EQ(pc.calls_to(0x16).size(), 1u) << "the service was asked";
    EXPECT_EQ(pc.calls_to(0x16)[0].in.ax, 0xDB00);
    EXPECT_EQ(resident_presence_reply(), 0);
}

// Whether each check holds, in CHIP_CHECKS order: ET4000, ET3000, S3.
using ChecksHeld = std::array<bool, CHIP_CHECK_COUNT>;

ChecksHeld checks_held()
{
    ChecksHeld held;
    // The checks are independent of one another, so more than one can hold for the same ROM.
    for (int i = 0; i < CHIP_CHECK_COUNT; ++i)
        held[size_t(i)] = chip_check_holds(CHIP_CHECKS[i]);
    return held;
}

// A video ROM image and the checks it should pass. The ROM replaces the one in a plain VGA
// configuration, so nothing else differs between cases.
struct ChipCase {
    const char* name;
    std::vector<uint8_t> rom;
    ChecksHeld held;
};

void PrintTo(const ChipCase& c, std::ostream* os) { *os << c.name; }

constexpr ChecksHeld NONE = {false, false, false};
constexpr ChecksHeld ET4000 = {true, false, false};
constexpr ChecksHeld ET3000 = {false, true, false};
constexpr ChecksHeld S3 = {false, false, true};

std::vector<ChipCase> chip_cases()
{
    // A check needs its exact text at its exact offset and a ROM of 32 KB. The first argument of
    // rom_with() is the size byte of the ROM header, in units of 512 bytes: 40h is 32 KB, 30h is
    // 24 KB, 20h is 16 KB. DOSBox's " Tseng " at 75h does put the T at 76h, but "Lab" does not
    // follow. The text with a NUL needs its length of 9 spelled out, or the string would end at
    // the NUL.
    return {
        {"ET4000 preset", sim::video_rom_preset(sim::RomPreset::et4000), ET4000},
        {"ET3000 preset", sim::video_rom_preset(sim::RomPreset::et3000), ET3000},
        {"S3 preset", sim::video_rom_preset(sim::RomPreset::s3), S3},
        {"plain VGA preset", sim::video_rom_preset(sim::RomPreset::vga), NONE},
        {"DOSBox's S3 ROM, \"S3 86C764\" at 3Fh", recorded_machine("svga_s3").video_rom, NONE},
        {"DOSBox's ET4000 ROM, \" Tseng \" at 75h", recorded_machine("svga_et4000").video_rom, NONE},
        {"DOSBox's ET3000 ROM, \" Tseng \" at 75h", recorded_machine("svga_et3000").video_rom, NONE},
        {"Tseng, 16 KB header", rom_with(0x20, {{0x76, "Tseng Lab"}}), NONE},
        {"Tseng, exact 9 bytes", rom_with(0x40, {{0x76, "Tseng Lab"}}), ET4000},
        {"Tseng in capitals", rom_with(0x40, {{0x76, "TSENG LAB"}}), NONE},
        {"Tseng one byte late", rom_with(0x40, {{0x77, "Tseng Lab"}}), NONE},
        {"Tseng one byte early", rom_with(0x40, {{0x75, "Tseng Lab"}}), NONE},
        {"Tseng with a NUL inside", rom_with(0x40, {{0x76, std::string("Tseng\0Lab", 9)}}), NONE},
        {"S3 and more", rom_with(0x40, {{0x4B, " S3 86C805 rev. B"}}), S3},
        {"S3 without its blank", rom_with(0x40, {{0x4B, "S3 86C8"}}), NONE},
        {"S3 with a 24 KB header", rom_with(0x30, {{0x4B, " S3 86C8"}}), NONE},
        {"Tseng and S3, 32 KB", rom_with(0x40, {{0x4B, " S3 86C8"}, {0x76, "Tseng Lab"}}), {true, false, true}},
        {"no ROM at all", {}, NONE},
    };
}

class ChipChecks : public ::testing::TestWithParam<ChipCase> {};

TEST_P(ChipChecks, IdentificationTextAndHeader)
{
    const ChipCase& c = GetParam();
    sim::MachineConfig config = vga_machine();
    config.video_rom = c.rom;
    sim::SimPC pc(config);
    EXPECT_EQ(checks_held(), c.held);
}

INSTANTIATE_TEST_SUITE_P(Roms, ChipChecks, ::testing::ValuesIn(chip_cases()),
                         [](const ::testing::TestParamInfo<ChipCase>& p) { return readable_name(p.param.name); });

TEST(ChipCheckReads, ReadTheTextWindowThenTheHeaderOnlyOnAMatch)
{
    sim::MachineConfig config = vga_machine(sim::RomPreset::s3);
    sim::SimPC pc(config);
    // The S3 ROM fails the Tseng comparison, which is the case where the header must stay unread.
    EXPECT_FALSE(chip_check_holds(CHIP_CHECKS[CHECK_ET4000]));
    // All nine bytes are copied before the comparison, and the header is not read.
    std::vector<uint32_t> expected;
    for (uint32_t a = 0xC0076; a <= 0xC007E; ++a)
        expected.push_back(a);
    EXPECT_EQ(pc.byte_reads, expected);

    // The record of reads keeps growing, so it is emptied to leave only those of the next check.
    pc.byte_reads.clear();
    EXPECT_TRUE(chip_check_holds(CHIP_CHECKS[CHECK_S3]));
    expected.clear();
    // Eight bytes of text at 4Bh to 52h, then, because they match, the first three bytes of the
    // ROM, the last of which is its size.
    for (uint32_t a = 0xC004B; a <= 0xC0052; ++a)
        expected.push_back(a);
    for (uint32_t a = 0xC0000; a <= 0xC0002; ++a)
        expected.push_back(a);
    EXPECT_EQ(pc.byte_reads, expected);
}

TEST(ChineseSystem, PresentForAnyNonZeroBx)
{
    // One value has only its lowest bit set and one only its highest, so a probe that looked at
    // half of BX would miss one of them. Each round builds a new PC, whose list of calls starts
    // empty.
    for (uint16_t bx : {uint16_t(1), uint16_t(0x8000), uint16_t(0xFFFF)}) {
        sim::MachineConfig c = vga_machine();
        c.chinese_system = true;
        c.chinese_bx = bx;
        sim::SimPC pc(c);
        EXPECT_TRUE(chinese_system_present()) << bx;
        auto calls = pc.calls_to(0x10);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].in.ax, 0x9100);
        // BX goes in as zero, so anything else in it afterwards is the system's reply.
        EXPECT_EQ(calls[0].in.bx, 0);
        EXPECT_EQ(calls[0].in.cx, 0);
        EXPECT_EQ(calls[0].in.dx, 0);
    }
}

TEST(ChineseSystem, AbsentWhenBxStaysZeroWhateverElseComesBack)
{
    sim::SimPC pc(vga_machine());
    EXPECT_FALSE(chinese_system_present());
    pc.add_hook(0x10, [](RegisterSet& r) {
        if (r.ax != 0x9100)
            return false;
        // Fills every register of the reply but BX, which stays at the zero it was called with.
        r.ax = r.cx = r.dx = 0xFFFF;
        return true;
    });
    EXPECT_FALSE(chinese_system_present());
}

TEST(ChineseSystem, RequestReachesTheFirmwareAsAh80Al4E)
{
    sim::MachineConfig c = vga_machine();
    c.chinese_system = true;
    sim::SimPC pc(c);
    chinese_system_request(78);
    ASSERT_EQ(pc.calls_to(0x10).size(), 1u);
    // The argument travels in AL: 78 is 4Eh, under the function number 80h in AH.
    EXPECT_EQ(pc.calls_to(0x10)[0].in.ax, 0x804E);
    EXPECT_EQ(pc.chinese_requests, std::vector<uint8_t>{78});
}

} // namespace
