// The DOS programs' error lines fit the 80-column screen: a line wider
// than 79 columns is broken at its last blank that fits, and a word wider
// than a line where the line is full.
#include "runtime/error_line.h"
#include "tools/host_start.h"
#include "sim_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct BreakCase {
    const char* name;
    std::string text;
    std::string lines; // on standard error
};

void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

const char* text_to_write = "";

int write_error_line(int, char**)
{
    error_text(text_to_write);
    error_line_end();
    return 0;
}

class ErrorLine : public ::testing::TestWithParam<BreakCase> {};

TEST_P(ErrorLine, FitsTheScreen)
{
    sim::MachineConfig m = testing_support::vga_machine();
    m.stderr_captured = true;
    sim::SimPC pc(m);
    text_to_write = GetParam().text.c_str();
    EXPECT_EQ(host_start(pc, write_error_line, {}), 0);
    EXPECT_EQ(pc.error_output, GetParam().lines);
}

const std::string X79(79, 'x'), X30(30, 'x');

INSTANTIATE_TEST_SUITE_P(
    Lines, ErrorLine,
    ::testing::Values(BreakCase{"SeventyNineColumns", X79, X79 + "\r\n"},
                      BreakCase{"ABlankInColumnEighty", X79 + " end", X79 + "\r\n  end\r\n"},
                      BreakCase{"AtTheLastBlankThatFits", X30 + " " + X30 + " " + X30, X30 + " " + X30 + "\r\n  " + X30 + "\r\n"},
                      BreakCase{"AWordWiderThanALine", X79 + "yz", X79 + "\r\n  yz\r\n"},
                      BreakCase{"TwiceOver", X30 + " " + X30 + " " + X30 + " " + X30 + " " + X30 + " " + X30,
                                X30 + " " + X30 + "\r\n  " + X30 + " " + X30 + "\r\n  " + X30 + " " + X30 + "\r\n"},
                      BreakCase{"TheIndentIsNoBlankToBreakAt", X79 + " " + std::string(78, 'y') + "z",
                                X79 + "\r\n  " + std::string(77, 'y') + "\r\n  yz\r\n"}),
    [](const ::testing::TestParamInfo<BreakCase>& p) { return std::string(p.param.name); });

} // namespace
