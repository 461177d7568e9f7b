// The host tools' screen print: code page 437, and Big5 pairs through the
// host's iconv when asked.
#include "screen/geometry.h"
#include "tools/screen_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One screen row of 80 cells holding `bytes` from column 0 on, attribute 07h.
std::vector<uint8_t> row_of(const std::string& bytes)
{
    std::vector<uint8_t> row(ROW_BYTES, 0);
    for (int col = 0; col < SCREEN_COLS; ++col) {
        row[size_t(2 * col)] = col < int(bytes.size()) ? uint8_t(bytes[size_t(col)]) : ' ';
        row[size_t(2 * col + 1)] = 0x07;
    }
    return row;
}

std::string shown(const std::string& bytes, bool big5)
{
    return tools::screen_rows(tools::page_cells(row_of(bytes).data(), 1, big5))[0];
}

struct PrintCase {
    const char* name;
    std::string bytes;
    bool big5;
    std::string row;
};

void PrintTo(const PrintCase& c, std::ostream* out) { *out << c.name; }

class ScreenPrint : public ::testing::TestWithParam<PrintCase> {};

TEST_P(ScreenPrint, ShowsTheRow)
{
    EXPECT_EQ(shown(GetParam().bytes, GetParam().big5), GetParam().row);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ScreenPrint,
    ::testing::Values(
        PrintCase{"Cp437", "\xC9\xCD\xBB A\x01", false, "╔═╗ A☺"},
        PrintCase{"Cp437WithoutBig5", "\xA4\xA4\xA4\xE5", false, "ñññσ"},
        // Two columns wide on a terminal: nothing in the second cell.
        PrintCase{"ChineseText", "\xA4\xA4\xA4\xE5!", true, "中文!"},
        // One column wide: a blank keeps the next cell in its column.
        PrintCase{"BoxGlyphs", "\xA2\x7A\xA2\x77\xA2\x7B|", true, "┌ ─ ┐ |"},
        PrintCase{"BoxDrawingExtension", "\xF9\xF9\xF9\xFA\xF9\xFE", true, "═ ╭ ▓"},
        PrintCase{"NoBig5PairStaysCp437", "\xA4 x\xFE\xFE", true, "ñ x■■"},
        PrintCase{"TrailingBlanksGo", "ab   ", true, "ab"}),
    [](const ::testing::TestParamInfo<PrintCase>& p) { return std::string(p.param.name); });

TEST(ScreenPrint, ALeadByteInTheLastColumnStaysOneCell)
{
    std::string bytes(79, ' ');
    EXPECT_EQ(shown(bytes + "\xA4", true), bytes + "ñ");
}

TEST(ScreenPrint, EveryCellKeepsItsAttribute)
{
    std::vector<uint8_t> row = row_of("\xA4\xA4x");
    row[3] = 0x1E; // the second half of 中
    tools::ShownRows cells = tools::page_cells(row.data(), 1, true);
    ASSERT_EQ(cells[0].size(), size_t(SCREEN_COLS));
    EXPECT_EQ(cells[0][0].glyph, "中");
    EXPECT_EQ(cells[0][1].glyph, "");
    EXPECT_EQ(cells[0][1].attr, 0x1E);
    EXPECT_EQ(cells[0][2].glyph, "x");
}

} // namespace
