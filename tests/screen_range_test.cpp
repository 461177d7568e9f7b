// Calls outside the screen's limits, each played on video memory (through
// the video BIOS where the routine uses it) and on the shadow screen: both
// must touch exactly the cells the rules of screen/geometry.h give, and
// leave the same bytes.  Runs go on across rows and are cut at the screen's
// first and last cell; rectangles are cut at the screen's edges.
#include "tests/support/screen_fixture.h"

#include <set>
#include <vector>

using namespace testing_support;

namespace {

// Columns first..last of a row.
struct RowCells {
    int row, first, last;
};

struct RangeCase {
    const char* name;
    const char* text;
    // The call on the current target; `on_video` picks the restore that
    // belongs to it (the BIOS one for video memory, the direct one for the
    // shadow screen).
    void (*call)(RealAddress text, RealAddress region, bool on_video);
    std::vector<RowCells> touched;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

RealAddress region_address() { return real_address_of(&test_regions[0]); }

void restore(RealAddress region, int16_t row, int16_t col, bool on_video)
{
    if (on_video)
        vid_bios_restore_region(region, row, col);
    else
        vid_direct_restore_region(region, row, col);
}

class OutOfRange : public ScreenTest, public ::testing::WithParamInterface<RangeCase> {
protected:
    // Plays the case on one target of a fresh machine; gives the 4000
    // bytes of that target afterwards.
    std::string play(bool on_video)
    {
        make_pc(vga_machine());
        use_colour_video();
        fill_video_pattern();
        scr_capture(); // the shadow screen holds the same pattern
        before_ = screen_bytes(on_video);
        if (!on_video)
            scr_select_target(1);
        const RangeCase& c = GetParam();
        RealAddress t = text(c.text);
        RealAddress region = region_address();
        vid_save_region(region, 2, 2, 6, 3); // a small region of the pattern, for the restores
        c.call(t, region, on_video);
        return screen_bytes(on_video);
    }

    std::string screen_bytes(bool on_video) const
    {
        std::string bytes;
        for (uint32_t i = 0; i < SCREEN_BYTES; ++i)
            bytes.push_back(char(on_video ? byte_at(0xB800, i) : shadow(i)));
        return bytes;
    }

    // The cells whose character or attribute the call changed.
    std::set<int> changed(const std::string& after) const
    {
        std::set<int> cells;
        for (int i = 0; i < SCREEN_BYTES; ++i)
            if (after[size_t(i)] != before_[size_t(i)])
                cells.insert(i / 2);
        return cells;
    }

    std::string before_;
};

std::set<int> cells_of(const std::vector<RowCells>& rows)
{
    std::set<int> cells;
    for (const RowCells& r : rows)
        for (int c = r.first; c <= r.last; ++c)
            cells.insert(r.row * 80 + c);
    return cells;
}

TEST_P(OutOfRange, TouchesTheSameCellsOnBothTargets)
{
    std::set<int> want = cells_of(GetParam().touched);
    std::string on_video = play(true);
    EXPECT_EQ(changed(on_video), want) << "on video memory";
    EXPECT_EQ(pc->cursor_row(), 0) << "the cursor stays";
    EXPECT_EQ(pc->cursor_col(), 0);
    std::string on_shadow = play(false);
    EXPECT_EQ(changed(on_shadow), want) << "on the shadow screen";
    EXPECT_TRUE(on_video == on_shadow) << "both targets hold the same bytes";
}

// A text whose bytes differ from the pattern's characters ('A'..'Z').
constexpr const char* DIGITS = "0123456789";

INSTANTIATE_TEST_SUITE_P(
    Calls, OutOfRange,
    ::testing::Values(
        // Rectangles: cut at the screen's edges, nothing into another row.
        RangeCase{"ClearWindowPastTheRightEdge", "",
                  [](RealAddress, RealAddress, bool) { scr_clear_window(0, 75, 0, 85, 0x70); },
                  {{0, 75, 79}}},
        RangeCase{"ClearWindowLeftOfTheScreen", "",
                  [](RealAddress, RealAddress, bool) { scr_clear_window(3, -3, 4, 2, 0x70); },
                  {{3, 0, 2}, {4, 0, 2}}},
        RangeCase{"ClearWindowAboveTheScreen", "",
                  [](RealAddress, RealAddress, bool) { scr_clear_window(-1, 10, 1, 12, 0x70); },
                  {{0, 10, 12}, {1, 10, 12}}},
        RangeCase{"ClearWindowPastTheBottomAndBothSides", "",
                  [](RealAddress, RealAddress, bool) { scr_clear_window(23, -5, 30, 90, 0x70); },
                  {{23, 0, 79}, {24, 0, 79}}},
        RangeCase{"ClearWindowOffTheScreenIsEmpty", "",
                  [](RealAddress, RealAddress, bool) {
                      scr_clear_window(25, 0, 30, 79, 0x70);
                      scr_clear_window(0, 80, 3, 90, 0x70);
                      scr_clear_window(-5, -9, -1, -1, 0x70);
                  },
                  {}},
        RangeCase{"ClearWindowInvertedIsEmpty", "",
                  [](RealAddress, RealAddress, bool) {
                      scr_clear_window(5, 10, 3, 12, 0x70);
                      scr_clear_window(5, 10, 6, 8, 0x70);
                  },
                  {}},
        RangeCase{"FillAttrPastTheRightEdge", "",
                  [](RealAddress, RealAddress, bool) { scr_fill_attr(1, 78, 3, 2, 0x70); },
                  {{1, 78, 79}, {2, 78, 79}}},
        RangeCase{"FillAttrLeftOfAndAboveTheScreen", "",
                  [](RealAddress, RealAddress, bool) { scr_fill_attr(-1, -2, 4, 3, 0x70); },
                  {{0, 0, 1}, {1, 0, 1}}},
        RangeCase{"FillAttrNegativeSizesAreEmpty", "",
                  [](RealAddress, RealAddress, bool) {
                      scr_fill_attr(3, 3, -4, 2, 0x70);
                      scr_fill_attr(3, 3, 4, -2, 0x70);
                  },
                  {}},
        RangeCase{"AttrBoxPastTheBottomRightCorner", "",
                  [](RealAddress, RealAddress, bool) { scr_attr_box(20, 70, 26, 85, 0x70); },
                  {{20, 70, 79}, {21, 70, 71}, {22, 70, 71}, {23, 70, 71}, {24, 70, 71}}},
        RangeCase{"FramePastTheRightEdge", "",
                  [](RealAddress, RealAddress, bool) { scr_frame(2, 74, 4, 79, 0x70); },
                  {{2, 74, 79}, {3, 74, 75}, {3, 79, 79}, {4, 74, 79}}},
        RangeCase{"FrameLeftOfTheScreen", "",
                  [](RealAddress, RealAddress, bool) { scr_frame(6, -1, 7, 3, 0x70); },
                  {{6, 0, 4}, {7, 0, 4}}},
        RangeCase{"SingleByteFramePastTheRightEdge", "",
                  [](RealAddress, RealAddress, bool) { scr_frame_single(2, 74, 4, 79, 0x70); },
                  {{2, 74, 79}, {3, 74, 74}, {4, 74, 79}}},
        RangeCase{"SingleByteFrameAroundTheWholeScreenAndPast", "",
                  [](RealAddress, RealAddress, bool) { scr_frame_single(-1, -1, 30, 32000, 0x70); },
                  {}},
        RangeCase{"SingleByteFrameLeftOfAndBelowTheScreen", "",
                  [](RealAddress, RealAddress, bool) { scr_frame_single(23, -2, 26, 3, 0x70); },
                  {{23, 0, 4}, {24, 4, 4}}},
        // Saved regions: a rectangle too, where it is saved and where it goes.
        RangeCase{"RestorePastTheBottomRightCorner", "",
                  [](RealAddress, RealAddress region, bool video) { restore(region, 23, 77, video); },
                  {{23, 77, 79}, {24, 77, 79}}},
        RangeCase{"RestoreLeftOfAndAboveTheScreen", "",
                  [](RealAddress, RealAddress region, bool video) { restore(region, -1, -2, video); },
                  {{0, 0, 3}, {1, 0, 3}}},
        RangeCase{"RestoreOffTheScreenIsEmpty", "",
                  [](RealAddress, RealAddress region, bool video) {
                      restore(region, 25, 0, video);
                      restore(region, 0, 80, video);
                      restore(region, -3, 0, video);
                      restore(region, 300, 300, video);
                  },
                  {}},
        RangeCase{"SavePastTheRightEdgeStoresZerosAndTheyAreKept", "",
                  [](RealAddress, RealAddress region, bool video) {
                      // Columns 80 and 81 are saved as 0: the last one keeps
                      // its screen cell, the one before it is written as 0.
                      vid_save_region(region, 5, 76, 6, 2);
                      restore(region, 10, 10, video);
                  },
                  {{10, 10, 14}, {11, 10, 14}}},
        // Runs: in screen order across rows, cut at the screen's first and last cell.
        RangeCase{"WriteStartingLeftOfTheScreen", DIGITS,
                  [](RealAddress words, RealAddress, bool) { scr_write(words, 0, -3, 6, 0x70); },
                  {{0, 0, 2}}},
        RangeCase{"WriteStartingLeftOfARowGoesOnFromTheRowAbove", DIGITS,
                  [](RealAddress words, RealAddress, bool) { scr_write(words, 5, -2, 4, 0x70); },
                  {{4, 78, 79}, {5, 0, 1}}},
        RangeCase{"WriteStartingPastTheRowEnd", DIGITS,
                  [](RealAddress words, RealAddress, bool) { scr_write(words, 3, 85, 2, 0x70); },
                  {{4, 5, 6}}},
        RangeCase{"WriteAcrossTheRowEnd", DIGITS,
                  [](RealAddress words, RealAddress, bool) { scr_write(words, 5, 78, 4, 0x70); },
                  {{5, 78, 79}, {6, 0, 1}}},
        RangeCase{"WritePastTheScreensEnd", DIGITS,
                  [](RealAddress words, RealAddress, bool) { scr_write(words, 24, 77, 6, 0x70); },
                  {{24, 77, 79}}},
        RangeCase{"WriteOffTheScreenIsEmpty", DIGITS,
                  [](RealAddress words, RealAddress, bool) {
                      scr_write(words, 25, 0, 10, 0x70);
                      scr_write(words, -1, 0, 10, 0x70);
                      scr_write(words, 24, 80, 10, 0x70);
                  },
                  {}}),
    [](const ::testing::TestParamInfo<RangeCase>& p) { return std::string(p.param.name); });

// vid_recolor_run works through the BIOS only: the same run rule there.
using RecolorRun = ScreenTest;

TEST_F(RecolorRun, GoesOnAcrossTheRowAndStopsAtTheScreensEnd)
{
    use_colour_video();
    fill_video_pattern();
    vid_recolor_run(5, 78, 4, 0x70);
    for (int cell : {5 * 80 + 78, 5 * 80 + 79, 6 * 80, 6 * 80 + 1})
        EXPECT_EQ(video_attr(cell / 80, cell % 80), 0x70) << cell;
    EXPECT_EQ(video_attr(6, 2), uint8_t(6 * 80 + 2));
    EXPECT_EQ(pc->cursor_row(), 6);
    EXPECT_EQ(pc->cursor_col(), 1) << "on the run's last cell";

    vid_recolor_run(24, 78, 5, 0x71);
    EXPECT_EQ(video_attr(24, 79), 0x71);
    EXPECT_EQ(video_attr(0, 0), 0x00) << "nothing past the screen's end";
    EXPECT_EQ(video_attr(0, 1), 0x01);
    EXPECT_EQ(pc->cursor_col(), 79);
}

} // namespace
