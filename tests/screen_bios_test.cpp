// The firmware routines, checked on the simulated PC's call record, and
// the target-aware writes and clears.
#include "screen/geometry.h"
#include "tests/support/screen_fixture.h"

using namespace testing_support;

namespace {

// Each test calls a screen routine, then reads back what the simulated machine saw: the registers
// of its int 10h calls, the cells in video memory or the shadow screen, and the cursor.
// video_calls picks the int 10h entries out of a record that keeps growing, so a test with a
// second phase clears pc->calls first or its counts would include the earlier calls.
class BiosText : public ScreenTest {
protected:
    std::vector<sim::InterruptCall> video_calls() const { return pc->calls_to(0x10); }
};

// AX 1300h is write string in mode 0: one attribute for the whole string, in BL, and a cursor that
// stays put. That is why the cursor is still at (0, 0) after five characters.
TEST_F(BiosText, WriteStringRegisters)
{
    RealAddress t = text("Hello");
    vid_bios_write(t, 3, 7, 5, 0x1E);
    auto calls = video_calls();
    ASSERT_EQ(calls.size(), 1u);
    const RegisterSet& in = calls[0].in;
    EXPECT_EQ(in.ax, 0x1300);
    EXPECT_EQ(in.bx, 0x001E);
    EXPECT_EQ(in.cx, 5);
    // DH is the row and DL the column, so (3, 7) is 0307h.
    EXPECT_EQ(in.dx, 0x0307);
    EXPECT_EQ(in.es, t.segment);
    EXPECT_EQ(in.bp, t.offset);
    EXPECT_EQ(video_row(3, 7, 5), "Hello");
    EXPECT_EQ(pc->cursor_row(), 0);
    EXPECT_EQ(pc->cursor_col(), 0);
}

// The source holds the rows packed end to end, so row i of a block three wide begins at byte 3 *
// i: "abc" goes to row 4 and "def" to row 5.
TEST_F(BiosText, WriteBlockMakesOneCallPerRow)
{
    RealAddress t = text("abcdef");
    vid_bios_write_block(t, 4, 10, 3, 2, 0x07);
    auto calls = video_calls();
    ASSERT_EQ(calls.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(calls[i].in.dh, 4 + i);
        EXPECT_EQ(calls[i].in.dl, 10);
        EXPECT_EQ(calls[i].in.bp, uint16_t(t.offset + 3 * i));
        EXPECT_EQ(calls[i].in.cx, 3);
    }
    EXPECT_EQ(video_row(4, 10, 3), "abc");
    EXPECT_EQ(video_row(5, 10, 3), "def");
    vid_bios_write_block(t, 4, 10, 3, 0, 0x07);
    // A block of no rows adds no call, so the count is still the two from before.
    EXPECT_EQ(video_calls().size(), 2u);
}

// Page, attribute and repeat count are set once for the whole run and then
// carried from call to call.  A BIOS that keeps BX and CX cannot tell that
// from setting them again, so this one hands back others from the cursor
// call: each call must go in with what the one before it left.
TEST_F(BiosText, RecolorRunSetsItsRegistersOnce)
{
    fill_video_pattern();
    // For function 02h the hook does the cursor work itself, since the read and write calls that
    // follow act at the cursor; every other function returns false. BX and CX come back changed,
    // so a routine that loaded them again for a later call would break the chain checked below.
    pc->add_hook(0x10, [this](RegisterSet& r) {
        if (r.ah != 0x02)
            return false;
        pc->poke(0x450, r.dl); // page 0's cursor
        pc->poke(0x451, r.dh);
        r.bx = 0x005A;
        r.cx = 0x0002;
        return true;
    });
    vid_recolor_run(4, 10, 3, 0x4E);
    auto calls = video_calls();
    // Three cells at three calls each: set cursor, read cell, write cell.
    ASSERT_EQ(calls.size(), 9u);
    EXPECT_EQ(calls[0].in.bx, 0x004E);
    EXPECT_EQ(calls[0].in.cx, 1);
    for (size_t k = 1; k < calls.size(); ++k) {
        EXPECT_EQ(calls[k].in.bx, calls[k - 1].out.bx) << "call " << k;
        EXPECT_EQ(calls[k].in.cx, calls[k - 1].out.cx) << "call " << k;
    }
}

// The character has to be read back before it is written because function 09h stores character and
// attribute together. At (4, 10) the pattern holds 'S', as 330 mod 26 is 18, and that letter must
// return in AL with the new attribute in BL.
TEST_F(BiosText, RecolorRunCallsPerCellAndLeavesTheCursorOnTheLastCell)
{
    fill_video_pattern();
    vid_recolor_run(4, 10, 3, 0x4E);
    auto calls = video_calls();
    ASSERT_EQ(calls.size(), 9u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(calls[3 * i].in.ah, 0x02);
        EXPECT_EQ(calls[3 * i + 1].in.ah, 0x08);
        EXPECT_EQ(calls[3 * i + 2].in.ah, 0x09);
        EXPECT_EQ(calls[3 * i + 2].in.al, uint8_t('A' + (4 * 80 + 10 + i) % 26));
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(calls[3 * i + k].in.bx, 0x004E);
            EXPECT_EQ(calls[3 * i + k].in.cx, 1);
            EXPECT_EQ(calls[3 * i + k].in.dh, 4);
            EXPECT_EQ(calls[3 * i + k].in.dl, 10 + i);
        }
        EXPECT_EQ(video_attr(4, 10 + int(i)), 0x4E);
    }
    // The cell after the run keeps its pattern attribute, the low byte of its cell number: 333
    // gives 4Dh, which differs from the 4Eh being written.
    EXPECT_EQ(video_attr(4, 13), uint8_t(4 * 80 + 13));
    EXPECT_EQ(pc->cursor_row(), 4);
    EXPECT_EQ(pc->cursor_col(), 12);

    pc->calls.clear();
    // A run of no cells makes no call at all, not even to place the cursor, which therefore stays
    // at column 12 where the first run ended.
    vid_recolor_run(9, 9, 0, 0x4E);
    EXPECT_TRUE(video_calls().empty());
    EXPECT_EQ(pc->cursor_col(), 12);
}

TEST_F(BiosText, PaletteRegisters)
{
    vid_set_palette(0x03, 0x3F);
    EXPECT_EQ(pc->palette_register(3), 0x3F);
    EXPECT_EQ(vid_get_palette(0x03), 0x3F);
    EXPECT_EQ(vid_get_palette(0x06), 0x14);
    auto calls = video_calls();
    EXPECT_EQ(calls[0].in.ax, 0x1000);
    // BH carries the value and BL the register number, so 3Fh for register 3 is 3F03h.
    EXPECT_EQ(calls[0].in.bx, 0x3F03);
    EXPECT_EQ(calls[1].in.ax, 0x1007);
    EXPECT_EQ(calls[1].in.bl, 0x03);

    make_pc(ega_machine()); // an EGA cannot read them back
    EXPECT_EQ(vid_get_palette(0x03), 0);
}

// The corners are both inclusive: rows 2 to 4 and columns 3 to 6, four cells wide. Function 07h
// with AL 0 blanks the whole window instead of scrolling it, using the attribute in BH. Cell (4,
// 7), just right of the window, must keep its pattern letter.
TEST_F(BiosText, ClearWindowOnEachTarget)
{
    fill_video_pattern();
    scr_clear_window(2, 3, 4, 6, 0x1E);
    auto calls = video_calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].in.ax, 0x0700);
    EXPECT_EQ(calls[0].in.bx, 0x1E00);
    EXPECT_EQ(calls[0].in.cx, 0x0203);
    EXPECT_EQ(calls[0].in.dx, 0x0406);
    EXPECT_EQ(video_row(3, 3, 4), "    ");
    EXPECT_EQ(video_attr(4, 6), 0x1E);
    EXPECT_EQ(video_char(4, 7), uint8_t('A' + (4 * 80 + 7) % 26));

    pc->calls.clear();
    // With the shadow screen as target the clear is made of plain stores: no firmware call, and
    // video memory keeps its pattern.
    scr_select_target(1);
    scr_clear_screen();
    EXPECT_TRUE(video_calls().empty());
    for (uint32_t i = 0; i < SCREEN_BYTES; i += 2) {
        ASSERT_EQ(shadow(i), 0x20);
        ASSERT_EQ(shadow(i + 1), 0x07);
    }
    EXPECT_EQ(video_char(0, 0), 'A');
}

// The whole screen is the window from 0000h to 184Fh, that is row 24 (18h) and column 79 (4Fh).
TEST_F(BiosText, ClearScreenOnVideoMemoryBlanksWithAttributeSeven)
{
    fill_video_pattern();
    scr_clear_screen();
    auto calls = video_calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].in.bx, 0x0700);
    EXPECT_EQ(calls[0].in.cx, 0x0000);
    EXPECT_EQ(calls[0].in.dx, 0x184F);
    EXPECT_EQ(video_char(24, 79), ' ');
    EXPECT_EQ(video_attr(24, 79), 0x07);
}

TEST_F(BiosText, WriteFollowsTheTarget)
{
    use_colour_video();
    scr_write(text("vid"), 1, 1, 3, 0x07);
    scr_select_target(1);
    scr_write(text("buf"), 1, 1, 3, 0x70);
    scr_write_str(text(""), 2, 2, 0x70);
    scr_write_str(text("str"), 2, 2, 0x70);
    // Only the first write, made while video memory was the target, reaches the firmware.
    EXPECT_EQ(video_calls().size(), 1u);
    EXPECT_EQ(video_row(1, 1, 3), "vid");
    // A cell takes two bytes, character first, so (1, 1) is at 2 * (80 + 1) = 162.
    EXPECT_EQ(shadow(162), 'b');
    EXPECT_EQ(shadow(2 * ROW_BYTES + 4), 's');
    EXPECT_EQ(shadow(2 * ROW_BYTES + 8), 'r');
}

// scr_write on video memory writes every byte as a character, as the
// shadow screen stores it: the bytes that write string takes as control
// codes go through the write-cell call, and nothing scrolls.
struct TargetWriteCase {
    // The row and column only give a starting cell: the bytes may run past the right edge or the
    // screen's end, or begin before cell 0.
    const char* name;
    std::string bytes;
    int16_t row, col;
};

void PrintTo(const TargetWriteCase& c, std::ostream* os) { *os << c.name; }

class ScreenWriteOnBothTargets : public BiosText, public ::testing::WithParamInterface<TargetWriteCase> {
protected:
    // The screen that scr_write leaves on `target` (0 video memory, 1 the
    // shadow screen), both starting from the same pattern.
    std::string written_on(uint16_t target)
    {
        // The pattern goes into video memory before the capture, so that both screens hold it when
        // the write begins. It is laid down again on each call, which wipes out what an earlier
        // call wrote to video memory.
        fill_video_pattern();
        scr_select_target(1);
        scr_capture();
        scr_select_target(target);
        const TargetWriteCase& c = GetParam();
        scr_write(text(c.bytes), c.row, c.col, uint16_t(c.bytes.size()), 0x4E);
        std::string screen;
        // Both bytes of each cell are collected, so a wrong attribute shows as well as a wrong
        // character.
        for (uint32_t i = 0; i < SCREEN_BYTES; ++i)
            screen.push_back(char(target == 0 ? byte_at(0xB800, i) : shadow(i)));
        return screen;
    }
};

TEST_P(ScreenWriteOnBothTargets, GiveTheSameCells)
{
    use_colour_video();
    // The cursor is parked away from the corner and from the cells of the cases, so that a write
    // which moves it without putting it back is noticed.
    pc->poke(0x450, 9); // cursor (7, 9)
    pc->poke(0x451, 7);
    std::string on_shadow = written_on(1);
    std::string on_video = written_on(0);
    for (int cell = 0; cell < SCREEN_CELLS; ++cell)
        ASSERT_EQ(on_video.substr(size_t(2 * cell), 2), on_shadow.substr(size_t(2 * cell), 2))
            << "cell " << cell / 80 << "," << cell % 80;
    EXPECT_EQ(pc->cursor_row(), 7);
    EXPECT_EQ(pc->cursor_col(), 9);
}

// The positions are chosen for their edges. "xy" and a line feed from (24, 77) put the control
// code in cell 1999, the last; from (24, 79) only the 'x' is on the screen; from column -2 the two
// line feeds fall before cell 0 and 'a' lands on it. The case that starts with a NUL gives its
// length, since a plain literal would end there.
INSTANTIATE_TEST_SUITE_P(
    Texts, ScreenWriteOnBothTargets,
    ::testing::Values(TargetWriteCase{"LineFeedOnTheBottomRow", "ab\x0A" "cd", 24, 0},
                      TargetWriteCase{"EveryControlCode", "\x07\x08\x09\x0A\x0D", 10, 3},
                      TargetWriteCase{"ControlCodesAmongText", "bell\x07 bs\x08 tab\x09 lf\x0A cr\x0D end", 5, 70},
                      TargetWriteCase{"OtherLowBytesAsText", std::string("\x00\x01\x06\x0B\x0C\x0E\x1F", 7), 3, 0},
                      TargetWriteCase{"AControlCodeOnTheLastCell", "xy\x0A", 24, 77},
                      TargetWriteCase{"AControlCodePastTheScreensEnd", "x\x0D\x0A", 24, 79},
                      TargetWriteCase{"ControlCodesBeforeTheScreen", "\x0A\x0A" "ab", 0, -2},
                      TargetWriteCase{"NoControlCode", "plain text", 24, 70}),
    [](const ::testing::TestParamInfo<TargetWriteCase>& p) { return std::string(p.param.name); });

// Text with no control code takes the short way: a single call whose BP is the caller's own
// offset, so the string is passed where it lies.
TEST_F(BiosText, ScreenWriteWithoutControlCodesIsOneWriteString)
{
    use_colour_video();
    RealAddress t = text("plain");
    scr_write(t, 3, 7, 5, 0x1E);
    auto calls = video_calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].in.ax, 0x1300);
    EXPECT_EQ(calls[0].in.cx, 5);
    EXPECT_EQ(calls[0].in.bp, t.offset);
}

TEST_F(BiosText, ScreenWriteStrOnVideoMemoryWritesALineFeedAsACharacter)
{
    use_colour_video();
    fill_video_pattern();
    scr_write_str(text("a\x0A" "b"), 24, 0, 0x1E);
    EXPECT_EQ(video_row(24, 0, 3), "a\x0A" "b");
    EXPECT_EQ(video_attr(24, 1), 0x1E);
    // A scroll would bring row 1 to the top, and that row begins with 'C' (80 mod 26 is 2), not
    // 'A'.
    EXPECT_EQ(video_row(0, 0, 3), "ABC") << "no scroll";
}

struct ShapeCase {
    int16_t start, end;
    uint8_t want_start, want_end;
};

TEST_F(BiosText, CursorShapeOrDefault)
{
    const ShapeCase cases[] = {
        {6, 7, 6, 7}, {5, 5, 5, 5}, {0, 31, 0, 31}, {7, 6, 12, 13}, {0, 32, 12, 13},
        {3, -1, 12, 13}, {32, 0, 12, 13}, {-1, 5, 12, 13}, {31, 31, 31, 31},
    };
    for (const ShapeCase& c : cases) {
        scr_cursor_shape_or_default(c.start, c.end);
        EXPECT_EQ(pc->cursor_start_line(), c.want_start) << c.start << "," << c.end;
        EXPECT_EQ(pc->cursor_end_line(), c.want_end) << c.start << "," << c.end;
    }
}

TEST_F(BiosText, CursorHideAndMove)
{
    scr_cursor_hide();
    EXPECT_EQ(video_calls().back().in.ax, 0x0100);
    // Bit 5 of CH, the start line's byte, turns the cursor off.
    EXPECT_EQ(video_calls().back().in.cx, 0x2000);
    scr_cursor_move(24, 79);
    EXPECT_EQ(video_calls().back().in.ax, 0x0200);
    EXPECT_EQ(video_calls().back().in.bx, 0x0000);
    EXPECT_EQ(pc->cursor_row(), 24);
    EXPECT_EQ(pc->cursor_col(), 79);
}

} // namespace

namespace {

// Firmware writes that reach the screen's last cell: none may let the BIOS
// scroll the screen, and each leaves the cursor where it was.
struct LastCellCase {
    const char* name;
    // Each case is a lambda without captures, so it converts to this pointer; it is handed both
    // the text and a region and uses what it needs.
    void (*call)(RealAddress text, RealAddress region);
    int row, col;     // where `want` begins
    std::string want; // the characters written there ("" for the pattern, unchanged)
};

void PrintTo(const LastCellCase& c, std::ostream* os) { *os << c.name; }

class NoFirmwareWriteScrolls : public BiosText, public ::testing::WithParamInterface<LastCellCase> {
protected:
    // The letters that fill_video_pattern leaves in n cells from (row, col), for comparing cells
    // that must not have changed.
    std::string pattern_row(int row, int col, size_t n) const
    {
        std::string s;
        for (int c = col; c < col + int(n); ++c)
            s.push_back(char('A' + (row * 80 + c) % 26));
        return s;
    }
};

TEST_P(NoFirmwareWriteScrolls, TheLastCellIsWrittenInPlace)
{
    const LastCellCase& c = GetParam();
    use_colour_video();
    fill_video_pattern();
    pc->poke(0x450, 9); // cursor (7, 9)
    pc->poke(0x451, 7);
    c.call(text("abcdefgh"), real_address_of(&test_regions[0]));
    EXPECT_EQ(video_row(0, 0, 80), pattern_row(0, 0, 80)) << "no scroll";
    // Row 23 is compared only up to column 69 because the block case rightly writes in its columns
    // 77 to 79.
    EXPECT_EQ(video_row(23, 0, 70), pattern_row(23, 0, 70)) << "no scroll";
    std::string want = c.want.empty() ? pattern_row(c.row, c.col, 80 - size_t(c.col)) : c.want;
    EXPECT_EQ(video_row(c.row, c.col, int(want.size())), want);
    EXPECT_EQ(pc->cursor_row(), 7);
    EXPECT_EQ(pc->cursor_col(), 9);
    for (const sim::InterruptCall& call : video_calls()) {
        if (call.in.ah != 0x13)
            continue;
        // One past the last cell the string covers. Four characters from (24, 75) end at 1999 and
        // are allowed; a fifth would make it 2000 and take in the last cell, where a BIOS may
        // scroll.
        int end = call.in.dh * 80 + call.in.dl + call.in.cx;
        EXPECT_LT(end, 2000) << "a write string that reaches the last cell";
    }
}

// Writes that run over are cut, not wrapped: eight characters from column 77 leave "abc", and
// eight restored cells from column 76 leave "abcd".
INSTANTIATE_TEST_SUITE_P(
    Writes, NoFirmwareWriteScrolls,
    ::testing::Values(
        LastCellCase{"WriteEndingThere", [](RealAddress words, RealAddress) { vid_bios_write(words, 24, 75, 5, 0x1E); },
                     24, 75, "abcde"},
        LastCellCase{"WritePassingIt", [](RealAddress words, RealAddress) { vid_bios_write(words, 24, 77, 8, 0x1E); },
                     24, 77, "abc"},
        LastCellCase{"WriteOfTheLastCellAlone",
                     [](RealAddress words, RealAddress) { vid_bios_write(words, 24, 79, 1, 0x1E); }, 24, 79, "a"},
        LastCellCase{"BlockWhoseLastRowEndsThere",
                     [](RealAddress words, RealAddress) { vid_bios_write_block(words, 23, 77, 3, 2, 0x1E); }, 24, 77,
                     "def"},
        LastCellCase{"ScreenWriteOnVideoMemory",
                     [](RealAddress words, RealAddress) { scr_write(words, 24, 78, 2, 0x1E); }, 24, 78, "ab"},
        LastCellCase{"RestoreOfTheWholeScreenInPlace",
                     [](RealAddress, RealAddress region) {
                         vid_save_region(region, 0, 0, 80, 25);
                         vid_bios_restore_region(region, 0, 0);
                     },
                     24, 0, ""},
        LastCellCase{"RestoreCutAtTheScreensEnd",
                     [](RealAddress words, RealAddress region) {
                         // The eight characters are first put on row 3 and saved from there, so
                         // the restore at (24, 76) has known contents, four of which fit.
                         vid_direct_write(words, 3, 0, 8, 0x2F);
                         vid_save_region(region, 3, 0, 8, 1);
                         vid_bios_restore_region(region, 24, 76);
                     },
                     24, 76, "abcd"}),
    [](const ::testing::TestParamInfo<LastCellCase>& p) { return std::string(p.param.name); });

// Three characters from (24, 77) split into a write string of two and one write-cell call for the
// 'z'. Function 09h writes at the cursor, so the cursor is read, moved to 184Fh and then put back
// to 0709h.
TEST_F(BiosText, LastCellGoesThroughTheWriteCellCallAtAKeptCursor)
{
    use_colour_video();
    pc->poke(0x450, 9);
    pc->poke(0x451, 7);
    vid_bios_write(text("xyz"), 24, 77, 3, 0x4E);
    auto calls = video_calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].in.ax, 0x1300);
    EXPECT_EQ(calls[0].in.cx, 2);
    EXPECT_EQ(calls[1].in.ax, 0x0300); // where the cursor is
    EXPECT_EQ(calls[2].in.ax, 0x0200);
    EXPECT_EQ(calls[2].in.dx, 0x184F);
    EXPECT_EQ(calls[3].in.ax, 0x0900 | 'z');
    EXPECT_EQ(calls[3].in.bx, 0x004E);
    EXPECT_EQ(calls[3].in.cx, 1);
    EXPECT_EQ(calls[4].in.ax, 0x0200); // and back
    EXPECT_EQ(calls[4].in.dx, 0x0709);
    EXPECT_EQ(video_attr(24, 79), 0x4E);
}

} // namespace
