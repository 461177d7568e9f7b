// The simulated PC's BIOS and DOS behave as a PC's do.
#include "app/vidprobe.h"
#include "machine/bios.h"
#include "machine/host/startup.h"
#include "machine/machine.h"
#include "runtime/dos_file.h"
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

PROGRAM_DATA char file_name[64];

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
    int full = open_by_name("/dev/full", true);
    ASSERT_GE(full, 5);
    EXPECT_EQ(dos_write(full, real_address_of(text), 6), 0);
    EXPECT_EQ(dos_close(full), 0);
    EXPECT_EQ(dos_close(full), -1) << "closed twice";
}

TEST(SimPc, WithoutTheRecordOutputFlowsOnAndNothingCollects)
{
    sim::MachineConfig c = vga_machine();
    c.chinese_system = true;
    c.stdout_redirected = true;
    c.record_calls = false;
    std::string sunk;
    c.stdout_sink = [&](char ch) { sunk.push_back(ch); };
    sim::SimPC pc(c);
    EXPECT_EQ(host_start(pc, vidprobe_program, {}), 16);
    EXPECT_NE(sunk.find("VGA (S3) & ZUNO Chinese System detected."), std::string::npos);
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
