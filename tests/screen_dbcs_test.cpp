// Double-byte classification, edge repair and frames.
#include "screen/geometry.h"
#include "tests/support/screen_fixture.h"

#include <algorithm>
#include <set>

using namespace testing_support;

namespace {

// One expected class for each byte: 0 for a byte that stands alone, 1 for the first of a pair and
// 2 for the second.
struct TextClassCase {
    std::string bytes;
    std::vector<CellClass> classes;
};

using DoubleByte = ScreenTest;

// A byte's class depends on those before it, not on its value alone. In A4 A1 A2 77 41 the A1h has
// its high bit set yet is a second half, because A4h opened the pair; A2h then opens another, and
// 77h, a plain letter elsewhere, closes it. A lead with nothing after it, like the third 80h, is
// still a first half.
TEST_F(DoubleByte, TextByteClasses)
{
    const TextClassCase cases[] = {
        {"\xA2\x77", {1, 2}},
        {"\x41\xA4\xA4\x42", {0, 1, 2, 0}},
        {"\xA4\xA1\xA2\x77\x41", {1, 2, 1, 2, 0}},
        {"\x80\x80\x80", {1, 2, 1}},
        {"abc", {0, 0, 0}},
    };
    for (const TextClassCase& c : cases) {
        RealAddress t = text(c.bytes);
        for (size_t pos = 0; pos < c.classes.size(); ++pos)
            EXPECT_EQ(scr_text_byte_class(t, uint16_t(pos)), c.classes[pos]) << "position " << pos;
    }
    EXPECT_EQ(scr_high_bit(0x80), 1);
    // Only the low byte counts: 17Fh is judged as 7Fh.
    EXPECT_EQ(scr_high_bit(0x17F), 0);
    EXPECT_EQ(scr_high_bit(0x7F), 0);
}

// A NUL is a byte like any other, and nothing past `pos` is read: the
// class of A4h 00h at 1 is that of a trail byte, whatever lies after it.
TEST_F(DoubleByte, TextByteClassReadsOnlyUpToItsPosition)
{
    using namespace std::string_literals;
    // The s suffix keeps the NULs in the string; a plain literal would be cut at the first one.
    const TextClassCase cases[] = {
        {"\xA4\x00"s, {1, 2}},
        {"\x00\xA4\x00\xA4"s, {0, 1, 2, 1}},
        {"\xA4\xA1\x00\x00"s, {1, 2, 0, 0}},
    };
    for (const TextClassCase& c : cases) {
        RealAddress t = text(c.bytes);
        for (size_t pos = 0; pos < c.classes.size(); ++pos) {
            uint32_t last = sim::SimPC::linear(real_offset(t, uint16_t(pos)));
            // The watch fails on a read from just past the position up to 64K beyond the text's
            // start. Writes, and reads elsewhere in memory, are let through, as they say nothing
            // about how far the text was scanned.
            pc->memory_watch = [last, t](uint32_t linear, bool write) {
                uint32_t first = sim::SimPC::linear(t);
                EXPECT_FALSE(!write && linear > last && linear < first + 0x10000) << "read past the position";
            };
            EXPECT_EQ(scr_text_byte_class(t, uint16_t(pos)), c.classes[pos]) << "position " << pos;
            pc->memory_watch = nullptr;
        }
    }
}

// Pairing starts afresh at column 0 of each row. The A4h in the last column of row 0 therefore
// does not make the 41h below it a second half, although the two are neighbours in memory.
TEST_F(DoubleByte, CellClassesStayOnTheirRow)
{
    use_colour_video();
    put_video(0, 79, 0xA4, 0x07); // an unpaired lead at the end of row 0
    put_video(1, 0, 0x41, 0x07);
    EXPECT_EQ(scr_cell_class(1, 0), CELL_SINGLE);
    put_video(1, 0, 0xA4, 0x07);
    put_video(1, 1, 0x77, 0x07);
    EXPECT_EQ(scr_cell_class(1, 0), CELL_FIRST_HALF);
    EXPECT_EQ(scr_cell_class(1, 1), CELL_SECOND_HALF);
    EXPECT_EQ(scr_cell_class(1, 2), CELL_SINGLE);
}

// The probe is a byte offset from the character byte of the cell being classed: -1 is the
// attribute of the cell before, 1 its own and 3 that of the next. Classing a cell puts the sampled
// byte where the offset was, so the offset has to be set again before every sample.
TEST_F(DoubleByte, AttrProbeSamplesAndIsReplaced)
{
    use_colour_video();
    put_video(3, 9, 'a', 0x19);
    put_video(3, 10, 'b', 0x1A);
    put_video(3, 11, 'c', 0x1B);
    const std::pair<int16_t, uint8_t> cases[] = {{-1, 0x19}, {1, 0x1A}, {3, 0x1B}};
    for (auto [offset, want] : cases) {
        EXPECT_EQ(scr_set_attr_probe(offset), offset);
        scr_cell_class(3, 10);
        EXPECT_EQ(scr_get_attr_probe(), want) << offset;
    }
    // Without a set the last sampled byte is the next offset.
    EXPECT_EQ(scr_get_attr_probe(), 0x1B);
}

TEST_F(DoubleByte, AttrProbeStartsAtSeven)
{
    use_colour_video();
    // Nothing has been classed yet, so this reads the starting offset itself and not a sample.
    EXPECT_EQ(scr_get_attr_probe(), 7);
    put_video(0, 3, 'x', 0x99); // byte 7 from (0, 0) is the attribute of (0, 3)
    scr_cell_class(0, 0);
    EXPECT_EQ(scr_get_attr_probe(), 0x99);
}

// Offset -1 from (0, 0) lies before the screen, and offset 3 from (24, 79) is byte 3998 + 3 =
// 4001, beyond its 4000 bytes.
TEST_F(DoubleByte, SamplesOffTheScreenReadAsZero)
{
    use_colour_video();
    scr_set_attr_probe(-1);
    scr_cell_class(0, 0);
    EXPECT_EQ(scr_get_attr_probe(), 0);
    scr_set_attr_probe(3);
    scr_cell_class(24, 79);
    EXPECT_EQ(scr_get_attr_probe(), 0);
}

// Row 5 is filled with dots whose attributes run from 10h to 1Fh by column, so neighbouring cells
// differ and an attribute taken from the wrong column shows.
class EdgeRepair : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        use_colour_video();
        for (int c = 0; c < 80; ++c)
            put_video(5, c, '.', uint8_t(0x10 + c % 16));
    }
};

// The window is 20 columns from column 10, and the pair in columns 9 and 10 straddles its left
// edge. Both halves are blanked, since neither means anything alone, and both take the attribute
// of column 9, outside the window.
TEST_F(EdgeRepair, LeftEdgeCutTakesTheOuterAttribute)
{
    put_video(5, 9, 0xA4, 0x2A);
    put_video(5, 10, 0x40, 0x3B);
    scr_repair_edges(5, 10, 20, 1);
    EXPECT_EQ(video_char(5, 9), ' ');
    EXPECT_EQ(video_char(5, 10), ' ');
    EXPECT_EQ(video_attr(5, 9), 0x2A);
    EXPECT_EQ(video_attr(5, 10), 0x2A);
}

// The window's last column is 10 + 20 - 1 = 29, so the pair in 29 and 30 is cut. The attribute
// comes from column 31, the first cell after the pair, and not from either half.
TEST_F(EdgeRepair, RightEdgeCutTakesTheAttributeAfterTheCharacter)
{
    put_video(5, 29, 0xA4, 0x2A);
    put_video(5, 30, 0xA1, 0x2B);
    put_video(5, 31, '.', 0x4C);
    scr_repair_edges(5, 10, 20, 1);
    EXPECT_EQ(video_row(5, 29, 2), "  ");
    EXPECT_EQ(video_attr(5, 29), 0x4C);
    EXPECT_EQ(video_attr(5, 30), 0x4C);
}

TEST_F(EdgeRepair, PassesThatDoNotRun)
{
    put_video(5, 0, 0xA4, 0x2A);
    put_video(5, 1, 0xA1, 0x2A);
    // A pass that classed a cell would replace this value with a sample, so finding 55h afterwards
    // shows that neither pass ran.
    scr_set_attr_probe(0x55);
    pc->calls.clear();
    scr_repair_edges(5, 0, 80, 1); // full width: neither pass
    EXPECT_EQ(scr_get_attr_probe(), 0x55);
    scr_repair_edges(5, 1, 79, 1); // left 1 cuts (5,0)-(5,1); no right pass
    EXPECT_EQ(video_row(5, 0, 2), "  ");
    // Both blanks of the cut pair go out in one call.
    EXPECT_EQ(pc->calls_to(0x10).size(), 1u);
}

TEST_F(EdgeRepair, OnTheShadowScreenTheBlanksGoThere)
{
    scr_capture();
    scr_select_target(1);
    RealAddress s = scr_shadow_buffer();
    // Bytes 18 and 20 of the row are the characters of columns 9 and 10, a pair across the
    // window's left edge. It exists only on the shadow screen; video memory keeps its dots.
    pc->poke(sim::SimPC::linear(s) + 5 * ROW_BYTES + 18, 0xA4);
    pc->poke(sim::SimPC::linear(s) + 5 * ROW_BYTES + 20, 0xA4);
    scr_repair_edges(5, 10, 20, 1);
    EXPECT_EQ(shadow(5 * ROW_BYTES + 18), ' ');
    EXPECT_EQ(shadow(5 * ROW_BYTES + 20), ' ');
    EXPECT_EQ(video_char(5, 9), '.');
    EXPECT_TRUE(pc->calls_to(0x10).empty());
}

// The frame's cells on video memory, two characters per glyph cell pair.
class Frames : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        use_colour_video();
        fill_video_pattern();
    }
    std::string glyph_at(int row, int col) const { return video_row(row, col, 2); }
};

// Each glyph is two bytes and fills two cells. TOP serves for the bottom edge as well.
const std::string TL = "\xA2\x7A", TOP = "\xA2\x77", TR = "\xA2\x7B", SIDE = "\xA2\x78", BL = "\xA2\x7C",
                  BR = "\xA2\x7D";

// The right side is given by the column of its glyph's first cell, so a frame from 10 to 20 covers
// columns 10 to 21: twelve cells, or two corners with four edge glyphs between them.
TEST_F(Frames, ProperFrame)
{
    scr_frame(2, 10, 6, 20, 0x1E);
    EXPECT_EQ(video_row(2, 10, 12), TL + TOP + TOP + TOP + TOP + TR);
    EXPECT_EQ(video_row(6, 10, 12), BL + TOP + TOP + TOP + TOP + BR);
    for (int r = 3; r <= 5; ++r) {
        EXPECT_EQ(glyph_at(r, 10), SIDE);
        EXPECT_EQ(glyph_at(r, 20), SIDE);
        for (int c = 12; c < 20; ++c)
            EXPECT_EQ(video_char(r, c), uint8_t('A' + (r * 80 + c) % 26)) << "inside untouched";
    }
    EXPECT_EQ(video_attr(2, 21), 0x1E);
    EXPECT_EQ(video_char(2, 22), uint8_t('A' + (2 * 80 + 22) % 26));
    EXPECT_EQ(video_char(1, 10), uint8_t('A' + (1 * 80 + 10) % 26));
}

TEST_F(Frames, SmallAndOddSizes)
{
    scr_frame(2, 10, 3, 12, 0x1E); // right - left = 2, bottom = top + 1
    // There is no room for an edge or a side here, so the four calls are the four corners.
    EXPECT_EQ(video_row(2, 10, 4), TL + TR);
    EXPECT_EQ(video_row(3, 10, 4), BL + BR);
    EXPECT_EQ(pc->calls_to(0x10).size(), 4u);

    pc->calls.clear();
    scr_frame(10, 10, 12, 15, 0x1E); // odd: edges at 12 and 14, the right corner at 15 over 14's trail
    EXPECT_EQ(video_row(10, 10, 7), TL + TOP + "\xA2" + TR);
    // Ten calls: four corners, two edge glyphs on each of two rows, and two sides on row 11.
    EXPECT_EQ(pc->calls_to(0x10).size(), 1u + 4u + 1u + 1u + 2u + 1u);

    pc->calls.clear();
    // All four corners fall on the same two cells, and the bottom right one is left because it is
    // drawn last.
    scr_frame(20, 30, 20, 30, 0x1E); // a single point: each corner over the last
    EXPECT_EQ(glyph_at(20, 30), BR);
}

// The last corner covers columns 78 and 79 of row 24, so a write string there would reach the
// screen's last cell. Its bytes are stored directly instead, and the top row must still start with
// "AB".
TEST_F(Frames, BottomRightCornerOfTheScreenGoesStraightIntoMemory)
{
    scr_frame(20, 60, 24, 78, 0x2F);
    auto calls = pc->calls_to(0x10);
    for (const sim::InterruptCall& c : calls)
        EXPECT_NE(c.in.dx, 0x184E) << "no write string at (24, 78)";
    EXPECT_EQ(glyph_at(24, 78), BR);
    EXPECT_EQ(video_attr(24, 79), 0x2F);
    EXPECT_EQ(glyph_at(0, 0), "AB") << "the screen did not scroll";

    // On the shadow screen every glyph is a store there.
    make_pc(vga_machine());
    use_colour_video();
    scr_select_target(1);
    scr_frame(20, 60, 24, 78, 0x2F);
    EXPECT_TRUE(pc->calls_to(0x10).empty());
    EXPECT_EQ(shadow(24 * ROW_BYTES + 156), 0xA2);
    EXPECT_EQ(shadow(24 * ROW_BYTES + 158), 0x7D);
}

// The single-byte frame: code page 437's box characters, its right side in
// column right + 1, where the double-byte frame's right-hand glyphs end.
TEST_F(Frames, SingleByteFrame)
{
    // The same corners as the double-byte test give twelve columns here too: a corner, ten line
    // characters and a corner in column 21.
    scr_frame_single(2, 10, 6, 20, 0x1E);
    EXPECT_EQ(video_row(2, 10, 12), "\xDA" + std::string(10, '\xC4') + "\xBF");
    EXPECT_EQ(video_row(6, 10, 12), "\xC0" + std::string(10, '\xC4') + "\xD9");
    for (int r = 3; r <= 5; ++r) {
        EXPECT_EQ(video_char(r, 10), 0xB3);
        EXPECT_EQ(video_char(r, 21), 0xB3);
        EXPECT_EQ(video_attr(r, 21), 0x1E);
        for (int c = 11; c <= 20; ++c)
            EXPECT_EQ(video_char(r, c), uint8_t('A' + (r * 80 + c) % 26)) << "inside untouched";
    }
    scr_frame_single(15, 5, 14, 9, 0x2F); // bottom above top: nothing
    scr_frame_single(15, 9, 16, 8, 0x2F); // right left of left: nothing
    EXPECT_EQ(video_char(15, 5), uint8_t('A' + (15 * 80 + 5) % 26));
    EXPECT_EQ(video_char(15, 9), uint8_t('A' + (15 * 80 + 9) % 26));
}

// Its sides are one cell wide where the glyphs' are two: the same outline,
// and no cell that the double-byte frame leaves alone.
TEST_F(Frames, SingleByteFrameHasTheDoubleByteFramesOutline)
{
    struct Corners {
        int16_t top, left, bottom, right;
    };
    // Proper, the smallest, odd, one row, one glyph wide, at the screen's end.
    const Corners cases[] = {{2, 10, 6, 20}, {2, 10, 3, 12}, {10, 10, 12, 15}, {15, 40, 15, 44},
                             {17, 60, 19, 60}, {20, 60, 24, 78}};
    // Each frame is drawn on a new machine with a fresh pattern, so one drawing cannot hide in
    // another. The pattern has only the letters A to Z and no frame byte is one of them, so every
    // cell drawn counts as changed.
    auto changed_cells = [this](auto draw, const Corners& k) {
        make_pc(vga_machine());
        use_colour_video();
        fill_video_pattern();
        draw(k.top, k.left, k.bottom, k.right, 0x1E);
        std::set<int> cells;
        for (int cell = 0; cell < 2000; ++cell) {
            if (video_char(cell / 80, cell % 80) != uint8_t('A' + cell % 26) ||
                video_attr(cell / 80, cell % 80) != uint8_t(cell))
                cells.insert(cell);
        }
        return cells;
    };
    auto outline = [](const std::set<int>& cells) {
        // The limits start outside the screen on the far side, so the first cell found replaces
        // all four.
        int top = 25, left = 80, bottom = -1, right = -1;
        for (int cell : cells) {
            top = std::min(top, cell / 80), bottom = std::max(bottom, cell / 80);
            left = std::min(left, cell % 80), right = std::max(right, cell % 80);
        }
        return std::vector<int>{top, left, bottom, right};
    };
    for (const Corners& k : cases) {
        std::set<int> single = changed_cells(scr_frame_single, k), glyphs = changed_cells(scr_frame, k);
        std::string corners = std::to_string(k.top) + " " + std::to_string(k.left) + " " + std::to_string(k.bottom) +
                              " " + std::to_string(k.right);
        EXPECT_EQ(outline(single), outline(glyphs)) << corners;
        // std::includes needs sorted ranges, which the sets give. For the frame from 10 to 20 both
        // outlines end at column 21, but only the glyphs also fill columns 11 and 20 on the side
        // rows.
        EXPECT_TRUE(std::includes(glyphs.begin(), glyphs.end(), single.begin(), single.end())) << corners;
    }
}

TEST_F(Frames, SingleByteFrameAtTheScreensLastCellDoesNotScroll)
{
    scr_frame_single(20, 60, 24, 78, 0x2F);
    // The right side stands in column right + 1, so 78 puts this corner in the last cell of the
    // screen.
    EXPECT_EQ(video_char(24, 79), 0xD9);
    EXPECT_EQ(video_attr(24, 79), 0x2F);
    EXPECT_EQ(glyph_at(0, 0), "AB") << "the screen did not scroll";
}

} // namespace
