// The simulated PC's BIOS and DOS behave as a PC's do.
#include "machine/machine.h"
#include "sim_fixture.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

PROGRAM_DATA char text[] = "AB\tC\nD";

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
    EXPECT_EQ(r.dx & 0x80, 0);
    dos_write(3);
    EXPECT_EQ(pc.redirected_output, "AB\t");
    EXPECT_EQ(pc.cell_char(0, 0), ' ');
}

TEST(SimVideoBios, TeletypeScrollsOnlyAtTheBottomRow)
{
    sim::MachineConfig c = vga_machine();
    c.start_row = 25;
    sim::SimPC pc(c);
    pc.poke(0xB8000, 'X'); // top-left cell
    RegisterSet r = registers_cleared();
    r.ax = 0x0E0A;
    bios_video(r);
    EXPECT_EQ(pc.cursor_row(), 24);
    EXPECT_EQ(pc.cell_char(0, 0), ' ');
}

TEST(SimVideoBios, WriteStringKeepsTheCursorAndWrapsRows)
{
    sim::SimPC pc(vga_machine());
    RealAddress at = real_address_of(text);
    RegisterSet r = registers_cleared();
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
    EXPECT_EQ(pc.peek(0x463), 0xB4);
    EXPECT_EQ(pc.peek(0x487), 0x60);
    RegisterSet r = registers_cleared();
    r.ax = 0x1B00;
    bios_video(r);
    EXPECT_EQ(low_byte(r.ax), 0x1B);
}

// The teletype's scroll at the bottom row: the new row takes the attribute
// at the cursor, or 07h on a PC set so.
TEST(SimVideoBios, TeletypeScrollFillsAsTheMachineDoes)
{
    for (bool fill_07 : {false, true}) {
        sim::MachineConfig c = vga_machine();
        c.scroll_fill_07 = fill_07;
        sim::SimPC pc(c);
        pc.poke(0xB8000 + 24 * 160 + 40 * 2 + 1, 0x2C);
        RegisterSet r = registers_cleared();
        r.ax = 0x0200;
        r.dx = 0x1828; // row 24, column 40
        bios_video(r);
        r.ax = 0x0E0A;
        bios_video(r);
        EXPECT_EQ(pc.cell_attr(24, 40), fill_07 ? 0x07 : 0x2C);
        EXPECT_EQ(pc.cell_attr(23, 40), 0x2C);
    }
}

TEST(SimPc, MonoWindowInMode3IsMemoryOnlyWhereTheMachineSaysSo)
{
    for (bool decoded : {false, true}) {
        sim::MachineConfig c = vga_machine();
        c.mono_window_in_mode_3 = decoded;
        sim::SimPC pc(c);
        pc.poke(0xB0000, 'M');
        EXPECT_EQ(pc.peek(0xB0000), decoded ? 'M' : 0xFF);
        pc.poke(0xB8000, 'C');
        EXPECT_EQ(pc.peek(0xB8000), 'C');
    }
    sim::MachineConfig mono = vga_machine();
    mono.mode = 7;
    mono.mono_window_in_mode_3 = false;
    sim::SimPC pc(mono);
    pc.poke(0xB0000, 'M');
    EXPECT_EQ(pc.peek(0xB0000), 'M') << "mode 7 shows that window";
}

TEST(SimVideoBios, PaletteStartsAsConfigured)
{
    sim::MachineConfig c = vga_machine();
    c.palette = {0x00, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x10, 0x18, 0x18,
                 0x18, 0x18, 0x18, 0x18, 0x18, 0x0E, 0x00, 0x0F, 0x08, 0x00};
    sim::SimPC pc(c);
    RegisterSet r = registers_cleared();
    r.ax = 0x1007;
    r.bx = 0x0009;
    bios_video(r);
    EXPECT_EQ(high_byte(r.bx), 0x18);
    c.palette.pop_back();
    EXPECT_NE(sim::config_problem(c), "");
}

TEST(SimPc, ModeSettingsThatNoAdapterShowsAreRefused)
{
    sim::MachineConfig mono_in_colour = mga_machine();
    mono_in_colour.mode = 3;
    EXPECT_NE(sim::config_problem(mono_in_colour), "");
    sim::MachineConfig mode_7_tall = vga_machine();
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
        sim::SimPC pc;
        text[0] = 'Z';
    }
    sim::SimPC pc;
    EXPECT_EQ(text[0], 'A');
}

} // namespace
