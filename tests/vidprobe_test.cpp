// VIDPROBE from its entry routine to its exit status, on simulated PCs.
#include "screen/geometry.h"
#include "app/banner.h"
#include "app/version.h"
#include "app/vidprobe.h"
#include "tools/host_start.h"
#include "tests/support/sim_machines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

using namespace testing_support;

namespace {

// Starts VIDPROBE on the given simulated PC and returns its exit status. The PC stays with the
// caller, so a test can look at the screen, the cursor, the recorded interrupt calls and the
// redirected text after the run.
int run(sim::SimPC& pc, const std::vector<std::string>& args = {}) { return host_start(pc, vidprobe_program, args); }

// The version as the title shows it, with two decimals.
std::string version_text()
{
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", VIDPROBE_VERSION);
    return text;
}

const std::string TITLE = "VIDPROBE " + version_text() + "  -  display adapter and Chinese system detector";
const std::string DATE_LINE = "Jan,1994    Using   VIDPROBE /?  or  VIDPROBE ?   to see more information";

// Like the three helpers below, takes the configuration by value and returns the changed copy, so
// the helpers nest, as in chinese(resident(vga_machine(), 0xFFFF)).
sim::MachineConfig chinese(sim::MachineConfig c)
{
    c.chinese_system = true;
    return c;
}

sim::MachineConfig resident(sim::MachineConfig c, uint16_t cls)
{
    c.resident = sim::ResidentService::answers;
    c.resident_class = cls;
    return c;
}

sim::MachineConfig redirected(sim::MachineConfig c)
{
    c.stdout_redirected = true;
    return c;
}

// The row is 1-based, as the program's start line is counted here: row 25 is screen row 24 in the
// 0-based calls such as cell_char.
sim::MachineConfig at_row(sim::MachineConfig c, int row, int rows = 25)
{
    c.start_row = row;
    c.rows = rows;
    return c;
}

bool screen_is_blank(const sim::SimPC& pc)
{
    // A cell counts as blank when its attribute is 07h too, so a space written in another colour
    // is found as output.
    for (int row = 0; row < pc.screen_rows(); ++row)
        for (int col = 0; col < 80; ++col)
            if (pc.cell_char(row, col) != ' ' || pc.cell_attr(row, col) != 0x07)
                return false;
    return true;
}

// One machine with the exit status and the result line it must give. The line starts with the tab
// byte as redirected output keeps it, and has no line end.
struct CodeCase {
    const char* machine;
    sim::MachineConfig config;
    int code;
    const char* line;
};

// The Chinese system adds 10 to the adapter's code: an ET4000 gives 4 alone and 14 with it. The
// result line names the system as well, except for the unclassified adapter, whose text is the
// same for 0 and 10.
std::vector<CodeCase> code_cases()
{
    using sim::RomPreset;
    return {
        {"unclassified", resident(vga_machine(), 1), 0, "\t(unknown) detected."},
        {"DOSBox's EGA", recorded_machine("ega"), 1, "\tEGA detected."},
        {"DOSBox's VGA", recorded_machine("vgaonly"), 2, "\tVGA (unknown) detected."},
        {"MGA", mga_machine(), 3, "\tMGA detected."},
        {"ET4000", vga_machine(RomPreset::et4000), 4, "\tVGA (ET4000) detected."},
        {"ET3000", vga_machine(RomPreset::et3000), 5, "\tVGA (ET3000) detected."},
        {"S3", vga_machine(RomPreset::s3), 6, "\tVGA (S3) detected."},
        {"Chinese, unclassified", chinese(resident(vga_machine(), 0xFFFF)), 10, "\t(unknown) detected."},
        {"Chinese, DOSBox's EGA", chinese(recorded_machine("ega")), 11, "\tEGA & ZUNO Chinese System detected."},
        {"Chinese, DOSBox's VGA", chinese(recorded_machine("vgaonly")), 12,
         "\tVGA (unknown) & ZUNO Chinese System detected."},
        {"Chinese, MGA", chinese(mga_machine()), 13, "\tMGA & ZUNO Chinese System detected."},
        {"Chinese, ET4000", chinese(vga_machine(RomPreset::et4000)), 14,
         "\tVGA (ET4000) & ZUNO Chinese System detected."},
        {"Chinese, ET3000", chinese(vga_machine(RomPreset::et3000)), 15,
         "\tVGA (ET3000) & ZUNO Chinese System detected."},
        {"Chinese, S3", chinese(vga_machine(RomPreset::s3)), 16, "\tVGA (S3) & ZUNO Chinese System detected."},
    };
}

// The text that goes to standard output before the result line.
std::string banner_text() { return "\r\n\r\n\r\n\r\n\r\n" + TITLE + DATE_LINE; }

// GoogleTest finds this by the argument's namespace and prints the machine's name in failure
// messages instead of the bytes of the struct.
void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.machine; }

class ResultCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(ResultCodes, EveryCodeWithItsResultLine)
{
    const CodeCase& c = GetParam();
    sim::SimPC pc(redirected(c.config));
    EXPECT_EQ(run(pc), c.code);
    // The whole output is compared, so a line end after the result line, or anything else written
    // there, fails the test.
    EXPECT_EQ(pc.redirected_output, banner_text() + c.line);
}

TEST_P(ResultCodes, NomsgSilencesEverythingAndKeepsTheCode)
{
    const CodeCase& c = GetParam();
    // The word counts in any letter case, and the words after it change nothing. Each spelling
    // gets a fresh PC, so that output of an earlier run cannot hide or cause a failure.
    for (const char* word : {"nomsg", "NOMSG", "NoMsG"}) {
        sim::SimPC pc(redirected(c.config));
        EXPECT_EQ(run(pc, {word, "extra", "words"}), c.code) << word;
        EXPECT_EQ(pc.redirected_output, "");
        EXPECT_TRUE(screen_is_blank(pc));
        EXPECT_EQ(pc.cursor_row(), 0);
        EXPECT_EQ(pc.cursor_col(), 0);
        // AH = 40h is DOS's write to a handle. Looking at the calls themselves also finds a write
        // that leaves no bytes behind.
        for (const sim::InterruptCall& call : pc.calls_to(0x21))
            EXPECT_NE(call.in.ax >> 8, 0x40) << "a DOS write while silent";
    }
}

// GoogleTest wants unique test names of letters and digits, which machine names such as "Chinese,
// DOSBox's EGA" are not, so readable_name makes the name from them.
INSTANTIATE_TEST_SUITE_P(Machines, ResultCodes, ::testing::ValuesIn(code_cases()),
                         [](const ::testing::TestParamInfo<CodeCase>& p) { return readable_name(p.param.machine); });

TEST(Vidprobe, ChineseRequestIsSentOnceAlsoWhenSilent)
{
    for (bool silent : {false, true}) {
        sim::SimPC pc(chinese(vga_machine()));
        run(pc, silent ? std::vector<std::string>{"nomsg"} : std::vector<std::string>{});
        EXPECT_EQ(pc.chinese_requests, std::vector<uint8_t>{78});
        // Before any output.
        for (const sim::InterruptCall& call : pc.calls) {
            // AX = 804Eh carries the request in its low byte: 4Eh is 78. The loop ends here, so
            // the checks below see just the calls made before it. That the request came at all is
            // checked above.
            if (call.vector == 0x10 && call.in.ax == 0x804E)
                break;
            EXPECT_NE(call.in.ax >> 8, 0x09) << "a character written before the request";
            EXPECT_NE(call.vector, 0x21) << "standard output before the request";
        }
    }
}

TEST(Vidprobe, NoRequestWithoutTheChineseSystem)
{
    sim::MachineConfig c = chinese(vga_machine());
    // The exit status must then be the plain S3 code 6, not 16.
    c.chinese_bx = 0; // loaded but answering zero: absent
    sim::SimPC pc(redirected(c));
    EXPECT_EQ(run(pc), 6);
    EXPECT_TRUE(pc.chinese_requests.empty());
}

// tests/golden/vidprobe_help.txt: what VIDPROBE /? writes to a redirected
// standard output on a VGA with an S3 ROM, recorded from the program and
// read through once against the help text it must show.
std::string recorded_help_output()
{
    // Binary mode keeps each CR LF and tab as recorded, for a byte by byte comparison. A file that
    // cannot be opened gives an empty string, which the test below refuses before it compares.
    std::ifstream in(VIDPROBE_SOURCE_DIR "/tests/golden/vidprobe_help.txt", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(Vidprobe, AnyOtherFirstArgumentWritesTheRecordedHelp)
{
    std::string golden = recorded_help_output();
    ASSERT_FALSE(golden.empty()) << "no tests/golden/vidprobe_help.txt";
    // Near misses of nomsg and an empty argument ask for help as /? does. Help does not change the
    // exit status: it is still the adapter's code, 6 for the S3.
    for (const char* arg : {"/?", "?", "nomsgx", "-nomsg", "/nomsg", "nomsg.", "noms", ""}) {
        sim::SimPC pc(redirected(vga_machine()));
        EXPECT_EQ(run(pc, {arg}), 6) << arg;
        EXPECT_EQ(pc.redirected_output, golden) << arg;
    }
}

TEST(Vidprobe, FirstWinsWhenTheRomMatchesTwoChipsAndNoChipCheckOffAVga)
{
    sim::MachineConfig both = vga_machine();
    // The S3 text is put at the lower offset, yet the run must give 4, the ET4000's code: the
    // order of the checks decides, not the place in the ROM.
    both.video_rom = rom_with(0x40, {{0x4B, " S3 86C8"}, {0x76, "Tseng Lab"}});
    {
        sim::SimPC pc(both);
        EXPECT_EQ(run(pc, {"nomsg"}), 4);
    }

    for (const sim::MachineConfig& c : {ega_machine(), mga_machine()}) {
        sim::SimPC other(c);
        run(other, {"nomsg"});
        // The range is the 64 KB from C0000h, where a video ROM lies; its end D0000h is not part
        // of it.
        for (uint32_t a : other.byte_reads)
            EXPECT_FALSE(a >= 0xC0000 && a < 0xD0000) << "ROM read off a VGA at " << std::hex << a;
    }
}

TEST(Vidprobe, CursorRowIsReadBeforeAnythingElse)
{
    sim::SimPC pc(vga_machine());
    run(pc);
    // An empty list must stop the test here, since calls[0] below would read past its end.
    ASSERT_FALSE(pc.calls.empty());
    EXPECT_EQ(pc.calls[0].vector, 0x10);
    EXPECT_EQ(pc.calls[0].in.ax >> 8, 0x03);
}

// ---- the banner on the screen ---------------------------------------------

void expect_single_frame(const sim::SimPC& pc, int top)
{
    // Two corners and 77 bars fill columns 0 to 78, and the blank after the right corner is column
    // 79: 1 + 77 + 1 + 1 = 80.
    std::string inner(77, '\xCD');
    EXPECT_EQ(row_bytes(pc, top).substr(0, 80), "\xC9" + inner + "\xBB ");
    EXPECT_EQ(row_bytes(pc, top + 3).substr(0, 80), "\xC8" + inner + "\xBC ");
    for (int r = top + 1; r <= top + 2; ++r) {
        EXPECT_EQ(pc.cell_char(r, 0), 0xBA);
        EXPECT_EQ(pc.cell_char(r, 78), 0xBA);
        EXPECT_EQ(pc.cell_char(r, 79), ' ');
    }
}

void expect_double_frame(const sim::SimPC& pc, int top)
{
    std::string inner;
    // Each glyph is two bytes and takes two columns, so the corners and 38 bars fill the row: 2 +
    // 38 x 2 + 2 = 80. Unlike the single frame, no column is left blank at the right.
    for (int i = 0; i < 38; ++i)
        inner += "\xF9\xF9";
    EXPECT_EQ(row_bytes(pc, top), "\xF9\xFA" + inner + "\xF9\xFB");
    EXPECT_EQ(row_bytes(pc, top + 3), "\xF9\xFC" + inner + "\xF9\xFD");
    for (int r = top + 1; r <= top + 2; ++r) {
        EXPECT_EQ(row_bytes(pc, r).substr(0, 2), "\xF9\xF8");
        EXPECT_EQ(row_bytes(pc, r).substr(78, 2), "\xF9\xF8");
    }
}

void expect_banner_texts(const sim::SimPC& pc, int top)
{
    // Offset 3 is the fourth column, inside the frame's left edge for either kind of frame.
    EXPECT_EQ(row_bytes(pc, top + 1).substr(3, TITLE.size()), TITLE);
    EXPECT_EQ(row_bytes(pc, top + 2).substr(3, DATE_LINE.size()), DATE_LINE);
    for (int r = top; r <= top + 3; ++r)
        for (int c = 0; c < 80; ++c)
            EXPECT_EQ(pc.cell_attr(r, c), 0x07);
}

struct BannerCase {
    int start_row; // 1-based
    int rows;
    int frame_top; // 0-based, where the frame lies after the run
};

TEST(Banner, FrameTitleAndResultLineForEachStartRow)
{
    // Up to start row 20 the frame's top is the start line itself, so row 7 gives 6 counted from
    // 0. From any lower row it is 19, also on screens of 43 and 50 rows.
    const BannerCase cases[] = {{1, 25, 0}, {7, 25, 6}, {20, 25, 19}, {22, 25, 19}, {25, 25, 19}, {30, 50, 19},
                                {50, 50, 19}, {43, 43, 19}};
    for (bool double_byte : {false, true}) {
        for (const BannerCase& c : cases) {
            sim::MachineConfig config = at_row(vga_machine(), c.start_row, c.rows);
            config.chinese_system = double_byte;
            sim::SimPC pc(config);
            run(pc);
            SCOPED_TRACE("start row " + std::to_string(c.start_row) + " of " + std::to_string(c.rows) +
                         (double_byte ? ", double-byte" : ""));
            if (double_byte)
                expect_double_frame(pc, c.frame_top);
            else
                expect_single_frame(pc, c.frame_top);
            expect_banner_texts(pc, c.frame_top);
            // The result line starts at column 1 of the row below the frame;
            // its tab goes to column 9.
            std::string result = double_byte ? "VGA (S3) & ZUNO Chinese System detected." : "VGA (S3) detected.";
            // "VGA (S3) detected." has 18 characters: 8 blanks, the text and 72 - 18 = 54 blanks
            // make the 80 columns. With no line end after it, the cursor stays on this row at
            // column 26.
            EXPECT_EQ(row_bytes(pc, c.frame_top + 4), std::string(8, ' ') + result + std::string(72 - result.size(), ' '));
            EXPECT_EQ(pc.cursor_row(), c.frame_top + 4);
            EXPECT_EQ(pc.cursor_col(), int(8 + result.size()));
        }
    }
}

// The double-byte frame's corners and the columns of its horizontal
// glyphs, from any left column up to the largest right one.
struct FrameSpan {
    // 127 is the largest value of this type. A column of the same type stepped past it would not
    // come out greater than the right edge, which is why most spans end there.
    int8_t left, right;
};
// host_start takes a routine with main's parameters, so the span reaches draw_double_byte_frame
// through this variable, which must be set before the start.
FrameSpan frame_span;

int draw_double_byte_frame(int, char**)
{
    draw_frame_double_byte(frame_span.left, 2, frame_span.right, 5);
    return 0;
}

TEST(Banner, DoubleByteFrameEndsForEveryRightColumn)
{
    const FrameSpan spans[] = {{2, 127}, {0, 127}, {-128, 127}, {126, 127}, {1, 127}, {3, 126}, {2, 79}};
    for (const FrameSpan& s : spans) {
        SCOPED_TRACE(std::to_string(s.left) + ".." + std::to_string(s.right));
        sim::SimPC pc(vga_machine());
        frame_span = s;
        EXPECT_EQ(host_start(pc, draw_double_byte_frame, {}), 0);
        // For 2..127 the glyphs stand at columns 4, 6, .. 126, which is (125 - 1) / 2 = 62. For
        // 126..127 there is no room between the corners, so 0. The subtraction is done in int, so
        // -128..127 gives 255 without overflow.
        int horizontal = s.right - s.left > 2 ? (s.right - s.left - 1) / 2 : 0; // columns left + 2, + 4, .. below right
        int glyphs = 4 + 2 * horizontal + 2 * 2; // corners, top and bottom edges, two inner rows
        int written = 0;
        for (const sim::InterruptCall& call : pc.calls_to(0x10))
            written += call.in.ah == 0x09;
        // Each byte of a glyph is one BIOS write with AH = 09h: 2..127 has 4 + 124 + 4 = 132
        // glyphs, hence 264 writes.
        EXPECT_EQ(written, 2 * glyphs);
        EXPECT_EQ(pc.cursor_row(), 0); // put back
        EXPECT_EQ(pc.cursor_col(), 0);
    }
}

TEST(Banner, StartRowBelowTwentyScrollsTheStartLineToRowTwenty)
{
    // A mark on the line where the program starts (row 25) ends on row 20.
    sim::SimPC pc(at_row(vga_machine(), 25));
    // A text cell is a character byte and then its attribute, so column 79 is 158 bytes into the
    // row. The single frame ends at column 78 and does not overwrite the mark.
    pc.poke(0xB8000 + 24 * ROW_BYTES + 79 * 2, 'M');
    run(pc);
    EXPECT_EQ(pc.cell_char(19, 79), 'M');
}

TEST(Banner, RedirectedOutputLeavesTheFrameOnTheScreenWithoutScrolling)
{
    for (int start : {1, 25}) {
        sim::SimPC pc(redirected(at_row(vga_machine(), start)));
        run(pc, {"?"});
        // The frame lies where it would without redirection: start row 1 gives 0, and 25 gives 19.
        int top = start > 20 ? 20 - 1 : start - 1;
        expect_single_frame(pc, top);
        EXPECT_EQ(row_bytes(pc, top + 1), "\xBA" + std::string(77, ' ') + "\xBA "); // no title on screen
        EXPECT_EQ(pc.cursor_row(), top + 4);
        EXPECT_EQ(pc.cursor_col(), 0);
        EXPECT_EQ(pc.redirected_output.substr(0, 10), "\r\n\r\n\r\n\r\n\r\n");
        // On the screen the title and the date line have a row each; in the redirected text they
        // follow each other with nothing between, and the help starts on a new line.
        EXPECT_NE(pc.redirected_output.find(TITLE + DATE_LINE + "\r\n   VIDPROBE  will"), std::string::npos);
    }
}

} // namespace

namespace {

// DOS expands a tab for the console alone: the printer and the ports get
// the result line's tab byte as a file does, and CON its blanks.
TEST(Banner, TheResultLinesTabIsBlanksOnlyOnTheConsole)
{
    for (const char* device : {"PRN", "AUX", "COM1", "LPT1"}) {
        sim::MachineConfig config = vga_machine();
        config.stdout_file = device;
        sim::SimPC pc(config);
        run(pc);
        EXPECT_EQ(pc.device_output, banner_text() + "\tVGA (S3) detected.") << device;
    }
    sim::MachineConfig config = vga_machine();
    config.stdout_file = "CON";
    sim::SimPC pc(config);
    run(pc);
    // CON is the screen, so nothing may be collected as device output; the result line is looked
    // for on the cursor's row, where the run ends.
    EXPECT_EQ(pc.device_output, "");
    EXPECT_EQ(row_bytes(pc, pc.cursor_row()).substr(0, 26), std::string(8, ' ') + "VGA (S3) detected.");
}

} // namespace
