// Reading a capture on the host (tools::load_capture): the documented
// fields set the simulated PC; a damaged file, or one that no simulated PC
// can show, is refused with one line that names the fault.
#include "machine/bios.h"
#include "machine/machine.h"
#include "tests/support/capture_files.h"
#include "tests/support/sim_machines.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Feeds load_capture() recorded captures with single bytes changed and checks the resulting
// machine configuration or the exact refusal. The first test sets the header fields one by one and
// reads them back from the configuration. Two tables then drive the refusals: BAD_CAPTURES for
// files that are damaged as a whole, ODD_CAPTURES for one field whose value may or may not be
// possible on a simulated PC. A last test covers a path that cannot be opened.
TEST(LoadCapture, TheDocumentedFieldsSetTheMachine)
{
    std::vector<uint8_t> bytes = file_bytes(recorded_machine_path("svga_s3"));
    bytes[11] = 42;                        // rows - 1
    bytes[14] = 30;                        // cursor row
    bytes[15] = 0x61;                      // EGA information byte
    // Words are stored low byte first, so 00h, 80h reads as 8000h.
    bytes[16] = 0x00, bytes[17] = 0x80;    // Chinese system BX 8000h
    bytes[18] = 'H', bytes[19] = 'P';      // presence reply, reversed
    bytes[20] = 0x07;                      // class reply 7
    bytes[22] = 0x1A;                      // functionality/state AL
    sim::MachineConfig c = replayed(bytes);
    // The adapter is worked out from two fields, byte 22 and the text segment; the lines below
    // change one after the other to reach the other answers.
    EXPECT_EQ(c.adapter, sim::Adapter::ega); // AL not 1Bh, colour text
    EXPECT_EQ(c.rows, 43);
    EXPECT_EQ(c.start_row, 30);
    EXPECT_EQ(c.ega_info_byte, 0x61);
    EXPECT_TRUE(c.chinese_system);
    EXPECT_EQ(c.chinese_bx, 0x8000);
    EXPECT_EQ(c.resident, sim::ResidentService::recorded);
    EXPECT_EQ(c.resident_reply, make_word('P', 'H'));
    EXPECT_EQ(c.resident_class, 7);
    EXPECT_EQ(c.state_al, 0x1A);
    // The header is 128 bytes and the video ROM is everything after it, 65536 bytes in a whole
    // capture of 65664.
    EXPECT_EQ(c.video_rom, std::vector<uint8_t>(bytes.begin() + 128, bytes.end()));

    EXPECT_EQ(c.mode, -1) << "colour text: the adapter's mode 3";

    // These changes add to the ones above: byte 22 is still 1Ah here, so a text segment of B000h
    // means an MGA.
    bytes[12] = 0x00, bytes[13] = 0xB0; // text at B000h
    bytes[11] = 0;                      // rows not kept: 25
    EXPECT_EQ(replayed(bytes).adapter, sim::Adapter::mga);
    EXPECT_EQ(replayed(bytes).rows, 25);
    // With 1Bh the same B000h segment means a VGA, and the simulated PC has to be put in its
    // monochrome mode to show it.
    bytes[22] = 0x1B;                   // and the functionality/state call answered
    sim::MachineConfig mode7 = replayed(bytes);
    EXPECT_EQ(mode7.adapter, sim::Adapter::vga) << "a VGA in mode 7";
    EXPECT_EQ(sim::SimPC(mode7).video_segment(), MONO_TEXT_SEGMENT);
}

// One way to spoil a good capture and the full message expected for it. The damage is a plain
// function pointer, so its lambda cannot capture anything.
struct BadCapture {
    const char* name;
    void (*damage)(std::vector<uint8_t>&);
    const char* says;
};

// The rows also fix the order of the checks. A ROM dump is 128 bytes short and a text-mode copy,
// having lost its CR at offset 6, one byte short, yet both are named for their beginning and not
// their length. Three bytes that still match the signature count as cut short.
const BadCapture BAD_CAPTURES[] = {
    {"empty", [](std::vector<uint8_t>& b) { b.clear(); }, "the capture 'PC.CAP' is empty"},
    {"three_bytes", [](std::vector<uint8_t>& b) { b.resize(3); }, "the capture 'PC.CAP' is cut short (3 bytes, not 65664)"},
    {"header_only", [](std::vector<uint8_t>& b) { b.resize(128); }, "the capture 'PC.CAP' is cut short (128 bytes, not 65664)"},
    {"one_byte_short", [](std::vector<uint8_t>& b) { b.pop_back(); }, "the capture 'PC.CAP' is cut short (65663 bytes, not 65664)"},
    {"one_byte_long", [](std::vector<uint8_t>& b) { b.push_back(0x1A); },
     "the capture 'PC.CAP' is longer than a capture (over 65664 bytes)"},
    {"wrong_magic", [](std::vector<uint8_t>& b) { b[0] = 'M'; }, "'PC.CAP' is not a capture (VPCAPT's begin with \"VPCAPT\", CR, LF)"},
    {"a_ROM_dump", [](std::vector<uint8_t>& b) { b.erase(b.begin(), b.begin() + 128); },
     "'PC.CAP' is not a capture (VPCAPT's begin with \"VPCAPT\", CR, LF)"},
    {"copied_in_text_mode", [](std::vector<uint8_t>& b) { b.erase(b.begin() + 6); },
     "'PC.CAP' is a capture copied in text mode (its line ends were changed): copy it as binary"},
    {"future_version", [](std::vector<uint8_t>& b) { b[8] = 2; },
     "the capture 'PC.CAP' has format version 2; this vidprobe-sim reads version 1"},
    {"version_FFFFh", [](std::vector<uint8_t>& b) { b[8] = b[9] = 0xFF; },
     "the capture 'PC.CAP' has format version 65535; this vidprobe-sim reads version 1"},
    {"version_0", [](std::vector<uint8_t>& b) { b[8] = 0; }, "the capture 'PC.CAP' has format version 0; this vidprobe-sim reads version 1"},
};

// GoogleTest finds this by its argument type and prints the name in place of the raw bytes of the
// struct.
void PrintTo(const BadCapture& c, std::ostream* os) { *os << c.name; }

class LoadBadCapture : public ::testing::TestWithParam<BadCapture> {};

TEST_P(LoadBadCapture, IsRefusedWithOneLine)
{
    // Each case damages its own copy of a capture that loads as it stands, so the damage alone
    // causes the refusal.
    std::vector<uint8_t> bytes = file_bytes(recorded_machine_path("vgaonly"));
    GetParam().damage(bytes);
    sim::MachineConfig c;
    std::string problem;
    EXPECT_FALSE(tools::load_capture(bytes, "PC.CAP", c, problem));
    EXPECT_EQ(problem, GetParam().says);
}

INSTANTIATE_TEST_SUITE_P(Captures, LoadBadCapture, ::testing::ValuesIn(BAD_CAPTURES),
                         [](const ::testing::TestParamInfo<BadCapture>& p) { return std::string(p.param.name); });

// What a BIOS can leave replays; what no simulated PC shows is refused,
// naming the field.
struct OddCapture {
    const char* name;
    // The single byte at this offset is replaced; for a word field the other byte keeps its
    // recorded value.
    size_t offset;
    uint8_t value;
    const char* says; // "" when it replays
};

// A row takes 80 * 2 = 160 bytes: 204 rows need 32640 and fit in the window's 32768, 205 need
// 32800 and do not. The row byte 0 of "rows_1" is accepted because it stands for a count that was
// not kept, read as 25.
const OddCapture ODD_CAPTURES[] = {
    {"rows_28", 11, 27, ""},
    {"rows_1", 11, 0, ""},
    {"rows_204", 11, 203, ""},
    {"cursor_row_byte_0", 14, 0, ""},
    {"mode_2", 10, 2, ""},
    {"rows_205", 11, 204,
     "the capture 'PC.CAP' cannot be replayed: its rows - 1 (offset 11) is 204: 205 rows do not fit a text window of 32 KiB"},
    {"graphics_mode", 10, 0x12,
     "the capture 'PC.CAP' cannot be replayed: its video mode (offset 10) is 12h, not an 80-column text mode (2, 3 or 7)"},
    {"forty_columns", 10, 1,
     "the capture 'PC.CAP' cannot be replayed: its video mode (offset 10) is 01h, not an 80-column text mode (2, 3 or 7)"},
    {"text_at_A000h", 13, 0xA0,
     "the capture 'PC.CAP' cannot be replayed: its text segment (offset 12) is A000h, not B000h or B800h"},
};

void PrintTo(const OddCapture& c, std::ostream* os) { *os << c.name; }

class LoadOddCapture : public ::testing::TestWithParam<OddCapture> {};

TEST_P(LoadOddCapture, ReplaysOrNamesTheField)
{
    std::vector<uint8_t> bytes = file_bytes(recorded_machine_path("vgaonly"));
    bytes[GetParam().offset] = GetParam().value;
    sim::MachineConfig c;
    std::string problem;
    // Starts at a value that no row expects, so load_capture() must set it on success as well as
    // on failure.
    tools::CaptureFault fault = tools::CaptureFault::file;
    bool loaded = tools::load_capture(bytes, "PC.CAP", c, problem, &fault);
    EXPECT_EQ(problem, GetParam().says);
    EXPECT_EQ(loaded, problem.empty());
    EXPECT_EQ(fault, loaded ? tools::CaptureFault::none : tools::CaptureFault::field);
    // A refused capture leaves no configuration worth checking.
    if (loaded) { // and the simulated PC takes it as it is
        EXPECT_EQ(sim::simulation_problem(c), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Captures, LoadOddCapture, ::testing::ValuesIn(ODD_CAPTURES),
                         [](const ::testing::TestParamInfo<OddCapture>& p) { return std::string(p.param.name); });

TEST(LoadCapture, AFileThatCannotBeReadIsAProblemToo)
{
    sim::MachineConfig c;
    std::string problem;
    // Starts at none, so the value checked below must come from the call.
    tools::CaptureFault fault = tools::CaptureFault::none;
    EXPECT_FALSE(tools::load_capture_file("/no/such/file.cap", c, problem, &fault));
    EXPECT_EQ(problem, "cannot read the capture '/no/such/file.cap': No such file or directory");
    EXPECT_EQ(fault, tools::CaptureFault::file);
}

} // namespace
