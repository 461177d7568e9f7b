// The console's character writes: the cursor moves on after each, to the
// next row after the last column, and a write on the screen's last cell
// scrolls the screen up one line, whatever its number of rows.
#include "runtime/console.h"
#include "sim_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace testing_support;

// One screen to run the fixture's tests on. The name becomes the end of the test's name, so
// GoogleTest needs it unique and made of letters, digits or underscores.
struct ConsoleScreen {
    const char* name;
    sim::MachineConfig config;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// raw bytes.
void PrintTo(const ConsoleScreen& s, std::ostream* os) { *os << s.name; }

sim::MachineConfig with_rows(sim::MachineConfig c, int rows)
{
    c.rows = rows;
    return c;
}

// Fills the screen so that a moved row can be recognised: each row's text is its neighbour's
// shifted by one letter, and its attribute is its own.
class ConsoleLastCell : public ::testing::TestWithParam<ConsoleScreen> {
protected:
    void SetUp() override
    {
        pc = std::make_unique<sim::SimPC>(GetParam().config);
        rows = pc->screen_rows();
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < 80; ++c) {
                // A row takes 160 bytes, a character and then its attribute for each of 80 cells.
                // Row 1, column 2 is at offset 164.
                uint32_t at = (uint32_t(pc->video_segment()) << 4) + uint32_t(r * 160 + c * 2);
                pc->poke(at, uint8_t('A' + (r + c) % 26));
                // Text repeats every 26 rows, so rows 0 and 26 read alike; the attributes, 0x10
                // and 0x2A, tell them apart.
                pc->poke(at + 1, uint8_t(0x10 + r));
            }
    }

    std::string row_text(int r) const
    {
        std::string s;
        for (int c = 0; c < 80; ++c)
            s.push_back(char(pc->cell_char(r, c)));
        return s;
    }

    // Must use the same formula as SetUp, since the tests take it for the text before the write.
    std::string pattern_row(int r) const
    {
        std::string s;
        for (int c = 0; c < 80; ++c)
            s.push_back(char('A' + (r + c) % 26));
        return s;
    }

    std::unique_ptr<sim::SimPC> pc;
    int rows = 25;
};

TEST_P(ConsoleLastCell, ScrollsTheScreenUpOneLine)
{
    // The column comes first and both count from 1, while cell_char and cell_attr count from 0:
    // this is cell (rows - 1, 79).
    console_goto(80, rows);
    console_put_char('Z');
    // With 25 rows this checks rows 0 to 22, which now hold old rows 1 to 23. Row 23 also got the
    // Z and is checked below.
    for (int r = 0; r + 2 < rows; ++r) {
        ASSERT_EQ(row_text(r), pattern_row(r + 1)) << "row " << r;
        ASSERT_EQ(pc->cell_attr(r, 0), 0x10 + r + 1) << "row " << r;
    }
    std::string moved = pattern_row(rows - 1);
    moved[79] = 'Z';
    EXPECT_EQ(row_text(rows - 2), moved);
    EXPECT_EQ(pc->cell_attr(rows - 2, 79), CONSOLE_ATTRIBUTE);
    EXPECT_EQ(row_text(rows - 1), std::string(80, ' '));
    for (int c = 0; c < 80; ++c)
        ASSERT_EQ(pc->cell_attr(rows - 1, c), CONSOLE_ATTRIBUTE) << "column " << c;
    EXPECT_EQ(console_row(), rows);
    EXPECT_EQ(console_col(), 1);
}

TEST_P(ConsoleLastCell, TheLastColumnAboveTheBottomGoesOnToTheNextRow)
{
    console_goto(80, rows - 1);
    console_put_char('Z');
    // A scroll would have put row 1's text, starting with B, here.
    EXPECT_EQ(row_text(0), pattern_row(0)) << "no scroll";
    EXPECT_EQ(pc->cell_char(rows - 2, 79), 'Z');
    EXPECT_EQ(row_text(rows - 1), pattern_row(rows - 1));
    EXPECT_EQ(console_row(), rows);
    EXPECT_EQ(console_col(), 1);
}

TEST_P(ConsoleLastCell, ACellBeforeTheLastMovesTheCursorRight)
{
    // Column 79 is index 78, so the row's last cell is still free afterwards.
    console_goto(79, rows);
    console_put_char('Z');
    EXPECT_EQ(row_text(0), pattern_row(0)) << "no scroll";
    EXPECT_EQ(pc->cell_char(rows - 1, 78), 'Z');
    EXPECT_EQ(console_row(), rows);
    EXPECT_EQ(console_col(), 80);
}

// The short writer of plain %s formats writes into a file what the
// formatter writes for them, a null text and CR LF for each newline too.
TEST(ConsolePrintText, WritesWhatTheFormatterWrites)
{
    struct Case {
        const char* format;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"", "x", "y"}, {"\n\n", "x", "y"}, {"\t%s detected.", "VGA (S3)", ""}, {"%s%s\n", "", "ab"},
        {"[%s|%s]", nullptr, "\x10"}, {"%s", "line\nnext", ""},
    };
    for (const Case& c : cases) {
        std::string outputs[2];
        // Each writer gets a fresh machine, so neither output holds the other's text.
        for (int writer = 0; writer < 2; ++writer) {
            sim::MachineConfig config;
            config.stdout_redirected = true;
            sim::SimPC pc(config);
            if (writer == 0)
                console_print_text(c.format, c.first, c.second);
            else
                console_print_using(format_conversions_for<const char*>, c.format, c.first, c.second);
            // Must come before the output is read, so that no text still held back is missed.
            console_flush();
            outputs[writer] = pc.redirected_output;
        }
        EXPECT_EQ(outputs[0], outputs[1]) << c.format;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ConsoleLastCell,
                         ::testing::Values(ConsoleScreen{"Vga25", vga_machine()},
                                           ConsoleScreen{"Vga50", with_rows(vga_machine(), 50)},
                                           ConsoleScreen{"Ega43", with_rows(ega_machine(), 43)},
                                           ConsoleScreen{"Mga", mga_machine()}),
                         [](const ::testing::TestParamInfo<ConsoleScreen>& p) { return std::string(p.param.name); });

} // namespace
