// Output target, shadow screen and the direct cell routines.
#include "screen/geometry.h"
#include "tests/support/screen_fixture.h"

using namespace testing_support;

namespace {

using OutputTarget = ScreenTest;

TEST_F(OutputTarget, StartsOnVideoMemoryAtTheMonochromeSegment)
{
    // These hold before any select call, so a fresh program draws straight to video memory without
    // setup.
    EXPECT_EQ(scr_target_is_buffer(), 0);
    EXPECT_EQ(scr_video_segment(), 0xB000);
    EXPECT_EQ(vid_direct_target().segment, 0xB000);
    EXPECT_EQ(vid_direct_target().offset, 0);
    scr_set_video_segment(0xB800);
    // A fresh screen holds blanks, so reading zeros back shows that the copy really overwrote all
    // 2000 cells from an empty shadow screen.
    scr_present(); // nothing drawn, nothing captured: all zero
    for (int cell = 0; cell < 2000; ++cell) {
        ASSERT_EQ(video_char(cell / 80, cell % 80), 0);
        ASSERT_EQ(video_attr(cell / 80, cell % 80), 0);
    }
}

TEST_F(OutputTarget, ShadowScreenTakesDirectWritesUntilPresented)
{
    use_colour_video();
    scr_select_target(1);
    // The arguments after the text are row, column, length and attribute. Cells are stored
    // character first, so "Hi" fills shadow bytes 0 to 3 as 'H', 0x1F, 'i', 0x1F.
    vid_direct_write(text("Hi"), 0, 0, 2, 0x1F);
    EXPECT_EQ(shadow(0), 'H');
    EXPECT_EQ(shadow(1), 0x1F);
    EXPECT_EQ(shadow(2), 'i');
    EXPECT_EQ(shadow(3), 0x1F);
    EXPECT_EQ(video_char(0, 0), ' ');
    scr_present();
    EXPECT_EQ(video_row(0, 0, 2), "Hi");
    EXPECT_EQ(video_attr(0, 1), 0x1F);
}

TEST_F(OutputTarget, CaptureCopiesVideoMemoryWhateverTheTarget)
{
    use_colour_video();
    // The pattern gives cell n the character 'A' + n % 26 and the attribute n modulo 256, so
    // neighbouring cells differ and a shifted copy would show.
    fill_video_pattern();
    scr_capture();
    for (uint32_t i = 0; i < SCREEN_BYTES; ++i)
        ASSERT_EQ(shadow(i), byte_at(0xB800, i));
}

TEST_F(OutputTarget, FlagKeepsItsLowEightBits)
{
    scr_select_target(2);
    // The flag comes back as stored, not reduced to 0 or 1, and a nonzero value selects the shadow
    // screen.
    EXPECT_EQ(scr_target_is_buffer(), 2);
    EXPECT_EQ(vid_direct_target().segment, scr_shadow_buffer().segment);
    EXPECT_EQ(vid_direct_target().offset, scr_shadow_buffer().offset);
    // 0x100 has zero in its low eight bits, so this selects video memory again.
    scr_select_target(0x100);
    EXPECT_EQ(scr_target_is_buffer(), 0);
}

TEST_F(OutputTarget, NewVideoSegmentReachesTheDirectTargetOnlyAtTheNextSelect)
{
    // A colour VGA decodes no memory at B000h, so the write is seen where
    // it goes, not read back.
    std::vector<uint32_t> written;
    pc->memory_watch = [&written](uint32_t linear, bool write) {
        if (write)
            written.push_back(linear);
    };
    scr_set_video_segment(0xB800);
    vid_direct_write(text("M"), 0, 0, 1, 0x07);
    // Segment 0xB000 starts at linear 0xB0000; the character byte is written first, then the
    // attribute.
    EXPECT_EQ(written, (std::vector<uint32_t>{0xB0000, 0xB0001}));
    EXPECT_EQ(video_char(0, 0), ' ');
    // The watch holds a reference to the local vector, so it must not stay installed after that
    // vector is gone.
    pc->memory_watch = nullptr;
    // The flag is already 0, but selecting again is what reloads the direct target from the new
    // video segment.
    scr_select_target(0);
    vid_direct_write(text("C"), 0, 0, 1, 0x07);
    EXPECT_EQ(video_char(0, 0), 'C');
}

TEST_F(OutputTarget, DirectTargetElsewhereMovesDirectWritesButNotFills)
{
    use_colour_video();
    // Offset 0x1000 is 4096, just past the 4000 bytes of the visible page, so this write cannot
    // land in a screen cell.
    vid_set_direct_target(0xB800, 0x1000);
    vid_direct_write(text("X"), 0, 0, 1, 0x2E);
    EXPECT_EQ(byte_at(0xB800, 0x1000), 'X');
    EXPECT_EQ(byte_at(0xB800, 0x1001), 0x2E);
    scr_fill_attr(0, 0, 1, 1, 0x4F);
    EXPECT_EQ(video_attr(0, 0), 0x4F);
    EXPECT_EQ(byte_at(0xB800, 0x1001), 0x2E);
}

using DirectCells = ScreenTest;

TEST_F(DirectCells, RunsGoOnAcrossRows)
{
    use_colour_video();
    // Column 79 is the row's last cell, number 79; the next character goes to cell 80, which is
    // row 1, column 0.
    vid_direct_write(text("abc"), 0, 79, 3, 0x07);
    EXPECT_EQ(video_char(0, 79), 'a');
    EXPECT_EQ(video_char(1, 0), 'b');
    EXPECT_EQ(video_char(1, 1), 'c');
}

TEST_F(DirectCells, ClearFillsTheRectangleInclusive)
{
    use_colour_video();
    fill_video_pattern();
    vid_direct_clear(2, 3, 4, 6, 0x1E);
    // The loops take in a border one cell wide around the rectangle; the pattern holds only
    // letters there, so a blank would betray an overrun.
    for (int r = 1; r <= 5; ++r)
        for (int c = 2; c <= 7; ++c) {
            bool inside = r >= 2 && r <= 4 && c >= 3 && c <= 6;
            EXPECT_EQ(video_char(r, c) == ' ' && video_attr(r, c) == 0x1E, inside) << r << "," << c;
        }
}

struct EmptyRequest {
    const char* name;
    void (*call)(RealAddress);
};

TEST_F(DirectCells, EmptyRequestsWriteNothing)
{
    use_colour_video();
    fill_video_pattern();
    // Clear bounds are inclusive, so bottom = top - 1 gives a height of 2 - 3 + 1 = 0.
    const EmptyRequest requests[] = {
        {"write of length 0", [](RealAddress t) { vid_direct_write(t, 5, 5, 0, 0x70); }},
        {"clear with bottom = top - 1", [](RealAddress) { vid_direct_clear(3, 5, 2, 9, 0x70); }},
        {"clear with right = left - 1", [](RealAddress) { vid_direct_clear(3, 5, 9, 4, 0x70); }},
        {"fill of width 0", [](RealAddress) { scr_fill_attr(3, 3, 0, 5, 0x70); }},
        {"fill of height 0", [](RealAddress) { scr_fill_attr(3, 3, 5, 0, 0x70); }},
    };
    RealAddress t = text("zzzz");
    for (const EmptyRequest& r : requests) {
        r.call(t);
        for (uint32_t cell = 0; cell < 2000; ++cell)
            ASSERT_EQ(byte_at(0xB800, cell * 2 + 1), uint8_t(cell)) << r.name;
    }
}

TEST_F(DirectCells, AttributeBoxOutlineIsTwoColumnsWideOnTheSides)
{
    use_colour_video();
    // The right side covers columns 20 and 21, so the box ends one column past its right argument.
    // With only two rows there is no interior.
    scr_attr_box(5, 10, 6, 20, 0x5A);
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c)
            ASSERT_EQ(video_attr(r, c) == 0x5A, (r == 5 || r == 6) && c >= 10 && c <= 21) << r << "," << c;

    // A fresh machine drops the first box, and colour video has to be set up again on it.
    make_pc(vga_machine());
    use_colour_video();
    // Right is 78 because the side's second column then falls on 79, the last one on the screen.
    scr_attr_box(0, 0, 24, 78, 0x5A);
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) {
            bool edge = r == 0 || r == 24 || c == 0 || c == 1 || c == 78 || c == 79;
            ASSERT_EQ(video_attr(r, c) == 0x5A, edge) << r << "," << c;
        }
}

TEST_F(DirectCells, FillKeepsCharactersAndFollowsTheTarget)
{
    use_colour_video();
    fill_video_pattern();
    scr_fill_attr(1, 78, 3, 2, 0x70); // a rectangle: cut at the right edge
    EXPECT_EQ(video_attr(1, 78), 0x70);
    EXPECT_EQ(video_attr(1, 79), 0x70);
    EXPECT_EQ(video_attr(2, 0), uint8_t(2 * 80)) << "nothing goes on into the next row";
    EXPECT_EQ(video_attr(2, 78), 0x70);
    // Cell 1 * 80 + 78 is 158, and 158 % 26 is 2, so the character is still 'C': the fill changes
    // attribute bytes only.
    EXPECT_EQ(video_char(1, 78), uint8_t('A' + (1 * 80 + 78) % 26));
    scr_select_target(1);
    scr_fill_attr(0, 0, 1, 1, 0x33);
    EXPECT_EQ(shadow(1), 0x33);
    // Cell 0 keeps its pattern attribute of 0, so the fill went to the shadow screen alone.
    EXPECT_EQ(video_attr(0, 0), 0x00);
}

} // namespace
