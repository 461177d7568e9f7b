// The simulated PC's BIOS and DOS behave as a PC's do.
#include "screen/geometry.h"
#include "app/vidprobe.h"
#include "machine/bios.h"
#include "machine/machine.h"
#include "runtime/dos_file.h"
#include "tools/host_start.h"
#include "tests/support/case_folder.h"
#include "tests/support/sim_machines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <unistd.h>

using namespace testing_support;

namespace {

// Calls DOS and the video BIOS on a simulated PC and checks the cells, cursor, registers, files
// and redirected output that result. A test prepares a MachineConfig, builds a SimPC from it and
// only then makes its calls, which take no machine argument and act on the one that is alive.
// Names and bytes for DOS lie in program data, which has a real-mode address and is loaded afresh
// for each machine. The tests that write text pick its characters by index: C is at 3, the line
// feed at 4 and D at 5.
PROGRAM_DATA char text[] = "AB\tC\nD";

// The BIOS data area keeps page 0's cursor as two bytes, column first; poking them moves it
// without a video call.
void set_cursor_for_test(sim::SimPC& pc, int row, int col)
{
    pc.poke(0x450, uint8_t(col));
    pc.poke(0x451, uint8_t(row));
}

// Writes the first length bytes of text to handle 1, standard output, by function 40h. The calls
// that pass a handle and an address go to another overload.
void dos_write(uint16_t length)
{
    RealAddress at = real_address_of(text);
    RegisterSet r = registers_cleared();
    r.ax = 0x4000;
    r.bx = 1;
    r.cx = length;
    r.ds = at.segment;
    r.dx = at.offset;
    dos_call(r);
}

TEST(SimDos, ConsoleExpandsTabsAndLineFeedKeepsTheColumn)
{
    sim::SimPC pc(vga_machine());
    dos_write(6);
    // The tab runs from column 2 to the stop at column 8. C lands there and leaves the cursor at
    // column 9, where D goes one row down.
    EXPECT_EQ(row_bytes(pc, 0).substr(0, 10), "AB      C ");
    // A bare line feed moves down without a carriage return, as on DOS.
    EXPECT_EQ(pc.cell_char(1, 9), 'D');
    EXPECT_EQ(pc.cursor_row(), 1);
    EXPECT_EQ(pc.cursor_col(), 10);
}

TEST(SimDos, RedirectedOutputGoesToTheFileAndIoctlSaysSo)
{
    sim::MachineConfig c = vga_machine();
    c.stdout_redirected = true;
    sim::SimPC pc(c);
    RegisterSet r = registers_cleared();
    r.ax = 0x4400;
    r.bx = 1;
    dos_call(r);
    // Bit 7 of the device word is set for a device and clear for a file.
    EXPECT_EQ(r.dx & 0x80, 0);
    dos_write(3);
    EXPECT_EQ(pc.redirected_output, "AB\t");
    EXPECT_EQ(pc.cell_char(0, 0), ' ');
}

PROGRAM_DATA char file_name[64];

// Gives the handle, or -1 on failure. The name must fit in file_name with its NUL, so 63
// characters at most; std::string::copy adds no NUL, hence the separate store.
int open_by_name(const std::string& name, bool create)
{
    name.copy(file_name, sizeof file_name - 1);
    file_name[name.size()] = '\0';
    return create ? dos_create(real_address_of(file_name)) : dos_open_read(real_address_of(file_name));
}

TEST(SimDos, AFolderIsNoFileAndAFullDiskTakesFewerBytes)
{
    sim::SimPC pc(vga_machine());
    EXPECT_EQ(open_by_name("/", false), -1);
    EXPECT_EQ(open_by_name("/", true), -1);
    // /dev/full is the host's device that has no room for a byte. DOS reports a full disk as a
    // successful call with a smaller count, so the write gives 0 and not -1.
    int full = open_by_name("/dev/full", true);
    ASSERT_GE(full, 5);
    EXPECT_EQ(dos_write(full, real_address_of(text), 6), 0);
    EXPECT_EQ(dos_close(full), 0);
    EXPECT_EQ(dos_close(full), -1) << "closed twice";
}

// A DOS call on a handle, or on the name at DS:DX.
RegisterSet dos_call_on(uint8_t function, uint16_t handle, const char* name = "")
{
    std::string(name).copy(file_name, sizeof file_name - 1);
    file_name[std::strlen(name)] = '\0';
    RealAddress at = real_address_of(file_name);
    RegisterSet r = registers_cleared();
    r.ax = function_ax(function);
    r.bx = handle;
    // This is the byte count of a write. It must not be 0, which would cut the file instead of
    // writing.
    r.cx = 1;
    r.ds = at.segment;
    r.dx = at.offset;
    dos_call(r);
    return r;
}

// Files and devices share handles 5 to 19, the lowest free one first.
TEST(SimDos, HandlesFiveToNineteenThenTooMany)
{
    sim::SimPC pc(vga_machine());
    // Odd handles get the DOS device NUL and even ones a host path, so both kinds draw on the same
    // 15 handles.
    for (uint16_t handle = 5; handle < 20; ++handle)
        EXPECT_EQ(dos_call_on(DOS_OPEN, 0, handle % 2 ? "NUL" : "/dev/null").ax, handle);
    RegisterSet full = dos_call_on(DOS_OPEN, 0, "/dev/null");
    EXPECT_TRUE(full.carry);
    EXPECT_EQ(full.ax, DOS_ERROR_TOO_MANY_FILES);
    // With the other handles still in use, the next open has to fill the gap at 8.
    EXPECT_FALSE(dos_call_on(DOS_CLOSE, 8).carry);
    EXPECT_EQ(dos_call_on(DOS_OPEN, 0, "NUL").ax, 8);
    RegisterSet past = dos_call_on(DOS_CLOSE, 20);
    EXPECT_TRUE(past.carry);
    EXPECT_EQ(past.ax, DOS_ERROR_INVALID_HANDLE);
}

namespace fs = std::filesystem;

// A fresh host folder for DOS's files.
fs::path fresh_folder(const std::string& name)
{
    // The process number keeps test programs that run at once apart. A folder left behind under
    // the same number is removed first.
    fs::path folder = fs::temp_directory_path() / ("vidprobe-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

sim::MachineConfig on_folder(const fs::path& folder)
{
    sim::MachineConfig c = vga_machine();
    c.directory = folder.string();
    return c;
}

// A write of no bytes cuts the file at the handle's position, as DOS does;
// a write to a handle opened for reading fails as access denied, not as
// a disk that took nothing.
TEST(SimDos, AWriteOfNothingCutsTheFile)
{
    fs::path folder = fresh_folder("cut");
    sim::SimPC pc(on_folder(folder));
    int handle = open_by_name("CUT", true);
    ASSERT_GE(handle, 5);
    EXPECT_EQ(dos_write(handle, real_address_of(text), 6), 6);
    // The offset is CX:DX, and the cleared CX makes it 2, so the write of nothing drops bytes 2 to
    // 5.
    RegisterSet at = registers_cleared();
    at.ax = function_ax(DOS_SEEK, SEEK_FROM_START);
    at.bx = uint16_t(handle);
    at.dx = 2;
    dos_call(at);
    EXPECT_EQ(dos_write(handle, real_address_of(text), 0), 0);
    EXPECT_EQ(dos_close(handle), 0);
    EXPECT_EQ(fs::file_size(folder / "CUT"), 2u);
    int reading = open_by_name("CUT", false);
    RegisterSet refused = dos_call_on(DOS_WRITE, uint16_t(reading));
    EXPECT_TRUE(refused.carry);
    EXPECT_EQ(refused.ax, DOS_ERROR_ACCESS_DENIED);
    fs::remove_all(folder);
}

// A duplicate is a second handle on the same file: a write through either
// moves the one position, and closing it leaves the file open.
TEST(SimDos, ADuplicateSharesTheFileAndItsPosition)
{
    fs::path folder = fresh_folder("dup");
    sim::SimPC pc(on_folder(folder));
    int first = open_by_name("DUP", true);
    RegisterSet dup = dos_call_on(DOS_DUPLICATE_HANDLE, uint16_t(first));
    ASSERT_FALSE(dup.carry);
    EXPECT_NE(dup.ax, first);
    EXPECT_EQ(dos_write(dup.ax, real_address_of(text), 2), 2);    // "AB"
    EXPECT_EQ(dos_write(first, real_address_of(text + 3), 1), 1); // "C"
    EXPECT_EQ(dos_close(dup.ax), 0);
    EXPECT_EQ(dos_write(first, real_address_of(text + 5), 1), 1); // "D"
    EXPECT_EQ(dos_close(first), 0);
    // If each handle had a position of its own, C and D would overwrite A and B and the file would
    // hold CD.
    EXPECT_EQ(read_file(folder / "DUP"), "ABCD");
    fs::remove_all(folder);
}

TEST(SimPc, WithoutTheRecordOutputFlowsOnAndNothingCollects)
{
    sim::MachineConfig c = vga_machine();
    c.chinese_system = true;
    c.stdout_redirected = true;
    c.record_calls = false;
    // Declared before the machine, so that it outlives the calls to the sink that refers to it.
    std::string sunk;
    c.stdout_sink = [&](char ch) { sunk.push_back(ch); };
    sim::SimPC pc(c);
    EXPECT_EQ(host_start(pc, vidprobe_program, {}), 16);
    EXPECT_NE(sunk.find("VGA (S3) & ZUNO Chinese System detected."), std::string::npos);
    // The sink did receive the program's text, so the empty records below come from the setting
    // and not from a program that did nothing.
    EXPECT_EQ(pc.redirected_output, "");
    EXPECT_TRUE(pc.calls.empty());
    EXPECT_TRUE(pc.byte_reads.empty());
    EXPECT_TRUE(pc.chinese_requests.empty());
}

TEST(SimVideoBios, TeletypeScrollsOnlyAtTheBottomRow)
{
    sim::MachineConfig c = vga_machine();
    c.start_row = 25;
    sim::SimPC pc(c);
    // This marks the row that a scroll drops: the cursor stays at row 24 and the old row 1 moves
    // up to row 0.
    pc.poke(0xB8000, 'X'); // top-left cell
    RegisterSet r = registers_cleared();
    r.ax = 0x0E0A;
    bios_video(r);
    EXPECT_EQ(pc.cursor_row(), 24);
    EXPECT_EQ(pc.cell_char(0, 0), ' ');
}

// Where the teletype's scroll takes the new bottom line's attribute from.
struct FillCase {
    const char* name;
    sim::TeletypeFill fill;
    uint8_t ch;         // sent at the cursor, (24, 79) for a character, (24, 5) for a line feed
    uint8_t want_attr;  // of the new bottom line
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class TeletypeScroll : public ::testing::TestWithParam<FillCase> {};

TEST_P(TeletypeScroll, FillsTheNewLineAsTheFirmwareFamilyDoes)
{
    const FillCase& c = GetParam();
    sim::MachineConfig config = vga_machine();
    config.start_row = 25;
    config.teletype_fill = c.fill;
    sim::SimPC pc(config);
    // Two attributes tell the sources apart. A line feed at (24, 5) finds 4Eh under the cursor; an
    // x at (24, 79) wraps to column 0 and finds 1Fh; 07h is in neither cell.
    pc.poke(0xB8000 + 24 * ROW_BYTES + 1, 0x1F);      // (24, 0)
    pc.poke(0xB8000 + 24 * ROW_BYTES + 5 * 2 + 1, 0x4E); // (24, 5)
    set_cursor_for_test(pc, 24, c.ch == 0x0A ? 5 : 79);
    RegisterSet r = registers_cleared();
    r.ah = VIDEO_TELETYPE;
    r.al = c.ch;
    bios_video(r);
    for (int col = 0; col < 80; ++col)
        ASSERT_EQ(pc.cell_attr(24, col), c.want_attr) << "column " << col;
    EXPECT_EQ(pc.cell_attr(23, 5), 0x4E) << "the old bottom row moved up";
}

// The case names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Fills, TeletypeScroll,
    ::testing::Values(FillCase{"IbmLineFeedTakesTheCursorCell", sim::TeletypeFill::ibm_lgpl, 0x0A, 0x4E},
                      FillCase{"IbmWrapTakesTheCellWhereTheCursorWraps", sim::TeletypeFill::ibm_lgpl, 'x', 0x1F},
                      FillCase{"SeabiosLineFeedFillsWith07", sim::TeletypeFill::seabios_dosbox, 0x0A, 0x07},
                      FillCase{"SeabiosWrapFillsWith07", sim::TeletypeFill::seabios_dosbox, 'x', 0x07}),
    [](const ::testing::TestParamInfo<FillCase>& p) { return std::string(p.param.name); });

// Which of the two text windows holds memory.
struct WindowCase {
    const char* name;
    sim::MachineConfig config;
    bool b000_memory, b800_memory;
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

sim::MachineConfig with_b000_memory(sim::MachineConfig c)
{
    c.colour_keeps_b000_memory = true;
    return c;
}

sim::MachineConfig in_mode_7(sim::MachineConfig c)
{
    c.mode = 7;
    return c;
}

class TextWindows : public ::testing::TestWithParam<WindowCase> {};

TEST_P(TextWindows, OnlyTheAdaptersOwnWindowIsMemory)
{
    const WindowCase& c = GetParam();
    sim::SimPC pc(c.config);
    for (uint32_t base : {0xB0000u, 0xB8000u}) {
        bool memory = base == 0xB0000 ? c.b000_memory : c.b800_memory;
        // These are the first and last bytes of the 32 KB window. Where no memory answers, the
        // write is lost and the read gives FFh.
        for (uint32_t at : {base, base + 0x7FFF}) {
            pc.poke(at, 0x5A);
            EXPECT_EQ(pc.peek(at), memory ? 0x5A : 0xFF) << std::hex << at;
        }
    }
}

// The setting for extra B000h memory changes the VGA's result but not the monochrome adapter's.
// Mode 7 moves the VGA's window from B800h to B000h.
INSTANTIATE_TEST_SUITE_P(
    Adapters, TextWindows,
    ::testing::Values(WindowCase{"Vga", vga_machine(), false, true}, WindowCase{"Ega", ega_machine(), false, true},
                      WindowCase{"VgaAsDosboxHasIt", with_b000_memory(vga_machine()), true, true},
                      WindowCase{"Monochrome", mga_machine(), true, false},
                      WindowCase{"MonochromeWhateverTheSetting", with_b000_memory(mga_machine()), true, false},
                      WindowCase{"VgaInMode7", in_mode_7(vga_machine()), true, false}),
    [](const ::testing::TestParamInfo<WindowCase>& p) { return std::string(p.param.name); });

TEST(SimVideoBios, WriteStringKeepsTheCursorAndWrapsRows)
{
    sim::SimPC pc(vga_machine());
    RealAddress at = real_address_of(text);
    RegisterSet r = registers_cleared();
    // In mode 0 the attribute in BL, 1Fh, goes to each character and the cursor stays put. The two
    // characters, A and B, straddle the end of row 0.
    r.ax = 0x1300;
    r.bx = 0x001F;
    r.cx = 2;
    r.dx = 0x004F; // row 0, column 79
    r.es = at.segment;
    r.bp = at.offset;
    bios_video(r);
    EXPECT_EQ(pc.cell_char(0, 79), 'A');
    EXPECT_EQ(pc.cell_attr(0, 79), 0x1F);
    EXPECT_EQ(pc.cell_char(1, 0), 'B');
    EXPECT_EQ(pc.cursor_row(), 0);
    EXPECT_EQ(pc.cursor_col(), 0);
}

TEST(SimVideoBios, UnknownFunctionsLeaveRegistersAlone)
{
    for (const sim::MachineConfig& c : {ega_machine(), mga_machine()}) {
        sim::SimPC pc(c);
        RegisterSet r = registers_cleared();
        r.ax = 0x1B00;
        bios_video(r);
        // A VGA answers function 1Bh with 1Bh in AL, as the mode 7 test expects; these adapters
        // return AX as it was.
        EXPECT_EQ(r.ax, 0x1B00);
        r.ax = 0x9100;
        bios_video(r);
        EXPECT_EQ(r.bx, 0);
    }
}

// A VGA put in mode 7, as MODE MONO does: the monochrome page at B000h,
// B800h undecoded, the VGA's own functions still there.
TEST(SimVideoBios, VgaInMode7ShowsTheMonochromePage)
{
    sim::MachineConfig c = vga_machine();
    c.mode = 7;
    sim::SimPC pc(c);
    EXPECT_EQ(pc.video_segment(), 0xB000);
    pc.poke(0xB8000, 'X');
    EXPECT_EQ(pc.peek(0xB8000), 0xFF);
    EXPECT_EQ(pc.peek(0x449), 7);
    // This is the low byte of the CRT controller's port: 3B4h for monochrome, where colour has
    // 3D4h.
    EXPECT_EQ(pc.peek(0x463), 0xB4);
    EXPECT_EQ(pc.peek(0x487), 0x60);
    RegisterSet r = registers_cleared();
    r.ax = 0x1B00;
    bios_video(r);
    EXPECT_EQ(r.al, 0x1B);
}

TEST(SimVideoBios, PaletteStartsAsConfigured)
{
    sim::MachineConfig c = vga_machine();
    c.palette = {0x00, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x10, 0x18, 0x18,
                 0x18, 0x18, 0x18, 0x18, 0x18, 0x0E, 0x00, 0x0F, 0x08, 0x00};
    sim::SimPC pc(c);
    RegisterSet r = registers_cleared();
    // Function 1007h reads the palette register named in BL into BH; register 9 is the tenth entry
    // above, 18h.
    r.ax = 0x1007;
    r.bx = 0x0009;
    bios_video(r);
    EXPECT_EQ(r.bh, 0x18);
    // That leaves 20 of the 21 entries. config_problem returns a text for a configuration it
    // refuses.
    c.palette.pop_back();
    EXPECT_NE(sim::config_problem(c), "");
}

TEST(SimPc, ModeSettingsThatNoAdapterShowsAreRefused)
{
    sim::MachineConfig mono_in_colour = mga_machine();
    mono_in_colour.mode = 3;
    EXPECT_NE(sim::config_problem(mono_in_colour), "");
    sim::MachineConfig mode_7_tall = vga_machine();
    // A VGA takes mode 7 by itself, as the test above shows; it is the 50 rows that do not go with
    // it.
    mode_7_tall.mode = 7;
    mode_7_tall.rows = 50;
    EXPECT_NE(sim::config_problem(mode_7_tall), "");
    sim::MachineConfig graphics = vga_machine();
    graphics.mode = 0x12;
    EXPECT_NE(sim::config_problem(graphics), "");
}

TEST(SimPc, ProgramDataIsReloadedForEachMachine)
{
    {
        // The block ends the first machine before the second is built, and the Z written here must
        // not carry over.
        sim::SimPC pc;
        text[0] = 'Z';
    }
    sim::SimPC pc;
    EXPECT_EQ(text[0], 'A');
}

} // namespace
