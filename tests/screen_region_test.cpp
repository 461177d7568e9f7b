// Region save and restore.
#include "screen/geometry.h"
#include "screen_fixture.h"

#include <algorithm>
#include <cstring>

using namespace testing_support;

namespace {

// Copies rectangles of the text screen into a SavedRegion and puts them back, through the firmware
// or directly. The fixture starts each test on a patterned colour screen, so a cell's expected
// value follows from its row and column alone. The tests save from the screen or fill the region
// by hand, restore it, then read video memory, the shadow screen or the recorded video interrupts.
// A new machine loads the program's data afresh, so the region must be filled again after make_pc.
class Regions : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        use_colour_video();
        fill_video_pattern();
    }
    RealAddress region(int i = 0) { return real_address_of(&test_regions[i]); }
    SavedRegion& saved(int i = 0) { return test_regions[i]; }
    uint8_t pattern_char(int row, int col) const { return uint8_t('A' + (row * 80 + col) % 26); }
    // Only the low 8 bits are kept, so attributes repeat after 256 cells and letters after 26. The
    // pair first repeats after 3328 cells, more than the 2000 on the screen, so a cell copied from
    // a wrong place shows. Cell (2, 10) is number 170: letter O, attribute AAh.
    uint8_t pattern_attr(int row, int col) const { return uint8_t(row * 80 + col); }
};

TEST_F(Regions, SaveStoresTheHeaderAndRowsOfCells)
{
    vid_save_region(region(), 2, 10, 5, 3);
    EXPECT_EQ(saved().width, 5);
    EXPECT_EQ(saved().height, 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c) {
            // Rows are packed at the region's own width of 5, not the screen's 80: screen cell (3,
            // 10) is cells[5].
            EXPECT_EQ(saved().cells[r * 5 + c].character, pattern_char(2 + r, 10 + c));
            EXPECT_EQ(saved().cells[r * 5 + c].attribute, pattern_attr(2 + r, 10 + c));
        }
}

// A save of a rectangle that the screen's edges cut: the header holds the
// clamped size, the cells off the screen are stored as 0, and nothing
// beyond the region's size is written.
TEST_F(Regions, SaveCutByTheEdgesStoresZerosOffTheScreen)
{
    struct SaveCase {
        int row, col, width, height;
    };
    const SaveCase cases[] = {
        {-2, 0, 80, 5}, {21, 0, 80, 5},     {-30000, 0, 80, 25}, {3, -3, 6, 2}, {3, 75, 6, 2}, {3, -10, 5, 2},
        {10, 80, 3, 2}, {24, 78, 300, 300}, {-1, -1, 82, 27},    {0, 0, -5, 3}, {5, 5, 4, -1},
    };
    // Row 25 would start at SCREEN_BYTES, so in the case {21, 0, 80, 5} a save that read on would
    // store 55h where 0 is expected.
    for (uint32_t i = SCREEN_BYTES; i < 4096; ++i)
        pc->poke(COLOUR_TEXT_BASE + i, 0x55); // what lies past the screen is not saved
    for (const SaveCase& c : cases) {
        // EEh is neither a pattern letter nor 0, so a cell that the save left out shows up.
        std::memset(&saved(), 0xEE, sizeof(SavedRegion));
        vid_save_region(region(), int16_t(c.row), int16_t(c.col), int16_t(c.width), int16_t(c.height));
        // The size is clamped without regard to the position: {24, 78, 300, 300} gives an 80 by 25
        // region in which only the first two cells come from the screen. A negative size becomes
        // 0.
        int w = std::clamp(c.width, 0, 80), h = std::clamp(c.height, 0, 25);
        EXPECT_EQ(saved().width, w) << c.row << "," << c.col;
        EXPECT_EQ(saved().height, h) << c.row << "," << c.col;
        for (int i = 0; i < h; ++i)
            for (int j = 0; j < w; ++j) {
                int r = c.row + i, col = c.col + j;
                bool on = r >= 0 && r < 25 && col >= 0 && col < 80;
                const Cell& cell = saved().cells[i * w + j];
                EXPECT_EQ(cell.character, on ? pattern_char(r, col) : 0) << c.row << "," << c.col << " cell " << i << "," << j;
                EXPECT_EQ(cell.attribute, on ? pattern_attr(r, col) : 0) << c.row << "," << c.col << " cell " << i << "," << j;
            }
        // A region of 80 by 25 has no cell after it to look at. With a width or height of 0 this
        // is cells[0] itself.
        if (w * h < SCREEN_CELLS) {
            EXPECT_EQ(saved().cells[w * h].character, 0xEE) << c.row << "," << c.col;
        }
    }
}

TEST_F(Regions, WholeScreenSave)
{
    vid_save_region(region(), 0, 0, 80, 25);
    EXPECT_EQ(saved().width, 0x50);
    EXPECT_EQ(saved().height, 0x19);
    for (uint32_t i = 0; i < SCREEN_BYTES; ++i)
        ASSERT_EQ(reinterpret_cast<uint8_t*>(saved().cells)[i], byte_at(0xB800, i));
}

TEST_F(Regions, RestoreElsewhereBothWays)
{
    vid_save_region(region(), 2, 10, 5, 3);
    SavedRegion kept = saved(); // a new machine loads the program afresh
    for (bool through_bios : {false, true}) {
        make_pc(vga_machine());
        use_colour_video();
        saved() = kept;
        if (through_bios)
            vid_bios_restore_region(region(), 10, 40);
        else
            vid_direct_restore_region(region(), 10, 40);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 5; ++c) {
                EXPECT_EQ(video_char(10 + r, 40 + c), pattern_char(2 + r, 10 + c));
                EXPECT_EQ(video_attr(10 + r, 40 + c), pattern_attr(2 + r, 10 + c));
            }
        // The new machine's screen was not given the pattern, so the columns beside 40 to 44 are
        // still blank.
        EXPECT_EQ(video_char(10, 39), ' ');
        EXPECT_EQ(video_char(10, 45), ' ');
        if (through_bios) {
            auto calls = pc->calls_to(0x10);
            ASSERT_EQ(calls.size(), 3u);
            // Function 13h in mode 2: the string holds character and attribute pairs, and the
            // cursor stays where it is.
            EXPECT_EQ(calls[1].in.ax, 0x1302);
            EXPECT_EQ(calls[1].in.bh, 0);
            EXPECT_EQ(calls[1].in.cx, 5);
            // The second row goes to row 0Bh = 11, column 28h = 40. Its cells start after the 2
            // header bytes and the first row's 5 cells of 2 bytes.
            EXPECT_EQ(calls[1].in.dx, 0x0B28);
            EXPECT_EQ(calls[1].in.bp, uint16_t(region().offset + 2 + 10));
        }
    }
}

// A restore leaves out a row's first and last cell when its character is 0, one cell at each end
// at most. With zeros in cells 0 and 4 of 5, only columns 21 to 23 are written.
struct TrimCase {
    const char* name;
    int width;
    std::vector<int> zero_cells; // stored cells of row 0 whose character is 0
    int first_col;               // first screen column written (of col 20)
    int count;                   // cells written
};

TEST_F(Regions, TrimmingOfTheRowEndsOnBothRestores)
{
    const TrimCase cases[] = {
        {"no zero", 5, {}, 20, 5},
        {"first zero", 5, {0}, 21, 4},
        {"last zero", 5, {4}, 20, 4},
        {"both zero", 5, {0, 4}, 21, 3},
        {"inner zero is written", 5, {2}, 20, 5},
        {"width 2, both zero", 2, {0, 1}, 0, 0},
        {"width 1, zero", 1, {0}, 0, 0},
    };
    for (bool through_bios : {false, true}) {
        for (const TrimCase& c : cases) {
            make_pc(vga_machine());
            use_colour_video();
            fill_video_pattern();
            saved().width = uint8_t(c.width);
            saved().height = 1;
            for (int i = 0; i < c.width; ++i)
                saved().cells[i] = Cell{uint8_t('0' + i), 0x5F};
            for (int z : c.zero_cells)
                saved().cells[z].character = 0;
            if (through_bios)
                vid_bios_restore_region(region(), 7, 20);
            else
                vid_direct_restore_region(region(), 7, 20);
            // The pattern's attributes in these columns of row 7 are 42h to 4Bh, so a 5Fh can only
            // come from the restore.
            for (int col = 18; col < 28; ++col) {
                bool written = col >= c.first_col && col < c.first_col + c.count;
                EXPECT_EQ(video_attr(7, col) == 0x5F, written) << c.name << " column " << col
                                                                 << (through_bios ? " (bios)" : " (direct)");
                if (written) {
                    EXPECT_EQ(video_char(7, col), saved().cells[col - 20].character) << c.name;
                }
            }
        }
    }
}

TEST_F(Regions, WholeRowsComeBackAsOneBlockOrTrimmed)
{
    // Rows of 80 cells lie end to end both in the region and on the screen, so one copy could
    // serve them all, but only if no row has an end to trim. The zero in the third saved row must
    // still be found.
    for (bool trim : {false, true}) {
        fill_video_pattern();
        vid_save_region(region(), 3, 0, 80, 4);
        if (trim)
            saved().cells[2 * 80 + 79].character = 0; // row 5's last cell stays
        vid_direct_clear(0, 0, 24, 79, 0x70);
        vid_direct_restore_region(region(), 3, 0);
        for (int r = 3; r <= 6; ++r)
            for (int c = 0; c < 80; ++c) {
                bool kept = trim && r == 5 && c == 79;
                EXPECT_EQ(video_char(r, c), kept ? ' ' : pattern_char(r, c)) << r << "," << c;
                EXPECT_EQ(video_attr(r, c), kept ? 0x70 : pattern_attr(r, c)) << r << "," << c;
            }
        // The cells just before and just after the four rows catch a copy that starts early or
        // runs on.
        EXPECT_EQ(video_attr(2, 79), 0x70);
        EXPECT_EQ(video_attr(7, 0), 0x70);
    }
}

TEST_F(Regions, HeightZeroStoresTheHeaderAndRestoresNothing)
{
    // The letter at (3, 3) is J, so a Q that stays shows that no cell was stored. A restore that
    // wrote a cell would put the Q at (0, 0).
    saved().cells[0] = Cell{'Q', 0x11};
    vid_save_region(region(), 3, 3, 4, 0);
    EXPECT_EQ(saved().width, 4);
    EXPECT_EQ(saved().height, 0);
    EXPECT_EQ(saved().cells[0].character, 'Q');
    pc->calls.clear();
    vid_bios_restore_region(region(), 0, 0);
    vid_direct_restore_region(region(), 0, 0);
    EXPECT_TRUE(pc->calls_to(0x10).empty());
    EXPECT_EQ(video_char(0, 0), 'A');
}

TEST_F(Regions, OnTheShadowScreenTheBiosRestoreStillWritesPageZero)
{
    vid_save_region(region(), 0, 0, 3, 1);
    // The save above came from the visible screen. From here the direct restore goes to the shadow
    // screen.
    scr_select_target(1);
    pc->poke(0x450, 9); // cursor column 9
    vid_bios_restore_region(region(), 5, 5);
    vid_direct_restore_region(region(), 6, 6);
    EXPECT_EQ(video_row(5, 5, 3), "ABC");
    EXPECT_EQ(pc->cursor_col(), 9);
    EXPECT_EQ(shadow(6 * ROW_BYTES + 12), 'A');
    EXPECT_NE(video_char(6, 6), 'A');
}

TEST_F(Regions, ZeroScreenComesBackWithoutItsFirstAndLastColumns)
{
    scr_select_target(1); // the shadow screen: all zero bytes
    vid_save_region(region(), 0, 0, 10, 2);
    scr_select_target(0);
    vid_direct_restore_region(region(), 0, 0);
    // The saved characters are all 0, so each row loses its end cells, and columns 0 and 9 keep
    // the pattern.
    EXPECT_EQ(video_char(0, 0), 'A');
    EXPECT_EQ(video_char(0, 9), 'J');
    EXPECT_EQ(video_char(0, 1), 0);
    EXPECT_EQ(video_char(1, 8), 0);
}

// Cells whose characters the write-string function would take as control
// codes come back as they were saved, in place and elsewhere.
TEST_F(Regions, BiosRestorePutsBackControlCodeCells)
{
    // The string is joined from pieces because a hex escape takes in the hex digits that follow
    // it: the b after 07 would become part of the number.
    const std::string row = std::string("a\x07") + "b\x08" + "c\x09" + "d\x0A" + "e\x0D" + "f";
    vid_direct_write(text(row), 4, 10, uint16_t(row.size()), 0x1E);
    vid_save_region(region(), 4, 10, int16_t(row.size()), 1);
    // The cursor stands at row 7, column 9, outside both destinations, and must be there again
    // however the restore places the control codes.
    pc->poke(0x450, 9);
    pc->poke(0x451, 7);
    for (auto [r, c] : {std::pair{4, 10}, std::pair{12, 40}}) {
        pc->calls.clear();
        vid_bios_restore_region(region(), int16_t(r), int16_t(c));
        EXPECT_EQ(video_row(r, c, int(row.size())), row) << "at " << r << "," << c;
        for (int i = 0; i < int(row.size()); ++i)
            EXPECT_EQ(video_attr(r, c + i), 0x1E);
        EXPECT_EQ(video_char(r, c + int(row.size())), pattern_char(r, c + int(row.size())));
        EXPECT_EQ(video_char(r + 1, 0), pattern_char(r + 1, 0)) << "no line feed";
        EXPECT_EQ(pc->cursor_row(), 7);
        EXPECT_EQ(pc->cursor_col(), 9);
        // Six write-string calls for the letters, none holding a control code.
        int strings = 0;
        for (const sim::InterruptCall& call : pc->calls_to(0x10)) {
            if (call.in.ax != 0x1302)
                continue;
            ++strings;
            // Letters and control codes alternate in the 11 cells, so each run of letters is one
            // cell long.
            EXPECT_EQ(call.in.cx, 1);
        }
        EXPECT_EQ(strings, 6);
    }
}

// Rows with control codes, other characters at most 0Dh and trimmed ends
// here and there: the firmware restore leaves what the direct one leaves,
// in place, elsewhere, cut by the screen's edges and at its last cell, and
// keeps the cursor.
TEST_F(Regions, BiosRestoreOfManyRowsEqualsTheDirectOne)
{
    constexpr int W = 12, H = 6;
    struct Low {
        int row, col;
        uint8_t character;
    };
    // 0Eh lies just above the highest control code, and 01h is below it without being one. The
    // zeros at (2, 0) and (4, 11) are trimmed, while the control codes at row ends must be
    // written.
    const Low lows[] = {{1, 5, 0x0A}, {2, 0, 0},    {2, 11, 0x0D}, {3, 3, 0x01}, {3, 7, 0x0E},
                        {4, 11, 0},   {5, 0, 0x07}, {5, 6, 0x09},  {5, 11, 0x08}};
    // In turn: clear of the edges; ending exactly at (24, 79), where the 08h cell lands; cut at
    // the top and left; cut at the bottom and right to 3 rows of 6 columns; at the origin.
    for (auto [r, c] : {std::pair{3, 10}, std::pair{19, 68}, std::pair{-2, -4}, std::pair{22, 74}, std::pair{0, 0}}) {
        std::string screens[2];
        for (bool through_bios : {false, true}) {
            make_pc(vga_machine());
            use_colour_video();
            fill_video_pattern();
            saved().width = W;
            saved().height = H;
            // The 72 attributes, 10h to 57h, do not repeat, so a misplaced cell differs even where
            // the letters recur.
            for (int i = 0; i < W * H; ++i)
                saved().cells[i] = Cell{uint8_t('a' + i % 26), uint8_t(0x10 + i)};
            for (const Low& low : lows)
                saved().cells[low.row * W + low.col].character = low.character;
            pc->poke(0x450, 9);
            pc->poke(0x451, 7);
            if (through_bios)
                vid_bios_restore_region(region(), int16_t(r), int16_t(c));
            else
                vid_direct_restore_region(region(), int16_t(r), int16_t(c));
            for (uint32_t i = 0; i < SCREEN_BYTES; ++i)
                screens[through_bios].push_back(char(byte_at(COLOUR_TEXT_SEGMENT, i)));
            EXPECT_EQ(pc->cursor_row(), 7) << "at " << r << "," << c;
            EXPECT_EQ(pc->cursor_col(), 9) << "at " << r << "," << c;
        }
        EXPECT_TRUE(screens[1] == screens[0]) << "at " << r << "," << c;
    }
}

} // namespace
