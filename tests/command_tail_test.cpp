// The command-tail split that both start-ups use, and the host start-up
// going through it.
#include "runtime/command_tail.h"
#include "tools/host_start.h"
#include "tests/support/sim_machines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

// The words after argv[0], and that argv ends with a null.
Words split(const std::string& tail)
{
    // One byte more than the tail has room for the longest word and its NUL: nomsg without a
    // leading blank needs 6. The 7Fh filling shows up a terminator the split fails to write, where
    // a zeroed buffer would hide it.
    std::vector<char> text(tail.size() + 1, '\x7F');
    std::vector<char*> argv(COMMAND_WORDS_MAX + 2);
    int argc = split_command_tail(tail.data(), int(tail.size()), text.data(), argv.data());
    EXPECT_STREQ(argv[0], "PROGRAM");
    EXPECT_EQ(argv[size_t(argc)], nullptr);
    // argc counts argv[0], so the words are argv[1] up to argv[argc - 1].
    return Words(argv.begin() + 1, argv.begin() + argc);
}

struct SplitCase {
    const char* name;
    std::string tail;
    Words want;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class CommandTail : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CommandTail, SplitsAsDosCRuntimesDo) { EXPECT_EQ(split(GetParam().tail), GetParam().want); }

std::string many_words(int n)
{
    // Each word has its blank in front, so n = 2 gives a blank, w0, a blank, w1.
    std::string tail;
    for (int i = 0; i < n; ++i)
        tail += " w" + std::to_string(i);
    return tail;
}

Words numbered_words(int n)
{
    Words out;
    for (int i = 0; i < n; ++i)
        out.push_back("w" + std::to_string(i));
    return out;
}

// The cases of 64 and 70 words stand at the limit and past it: of the 70, w64 to w69 are lost and
// the first 64 stay whole. A carriage return ends the tail even inside quotes.
INSTANTIATE_TEST_SUITE_P(
    Tails, CommandTail,
    ::testing::Values(SplitCase{"Empty", "", {}}, SplitCase{"BlanksOnly", " \t  ", {}},
                      SplitCase{"OneWord", " /?", {"/?"}}, SplitCase{"NoLeadingBlank", "nomsg", {"nomsg"}},
                      SplitCase{"BlanksAndTabsBetween", "\ta \t b\t", {"a", "b"}},
                      SplitCase{"QuotedBlanksAndTabs", " \"a b\" \"c\td\"", {"a b", "c\td"}},
                      SplitCase{"QuotesInsideAWord", " x\"y z\"w v", {"xy zw", "v"}},
                      SplitCase{"EmptyQuotesAnEmptyWord", " \"\" a", {"", "a"}},
                      SplitCase{"UnclosedQuoteToTheEnd", " \"a b", {"a b"}},
                      SplitCase{"CarriageReturnEndsTheTail", " a\rb c", {"a"}},
                      SplitCase{"CarriageReturnEndsAQuote", " \"a\rb\"", {"a"}},
                      SplitCase{"CarriageReturnFirst", "\r a", {}},
                      SplitCase{"SixtyFourWordsKept", many_words(64), numbered_words(64)},
                      SplitCase{"WordsPastSixtyFourDropped", many_words(70), numbered_words(64)},
                      SplitCase{"ALongWhole", " " + std::string(126, 'x'), {std::string(126, 'x')}}),
    [](const ::testing::TestParamInfo<SplitCase>& p) { return std::string(p.param.name); });

TEST(CommandTailLength, BytesPastTheLengthAreNotRead)
{
    const char tail[] = " ab cd";
    std::vector<char> text(sizeof tail);
    std::vector<char*> argv(COMMAND_WORDS_MAX + 2);
    // Length 3 covers the blank and ab only; the result 2 counts the program's name and ab.
    ASSERT_EQ(split_command_tail(tail, 3, text.data(), argv.data()), 2);
    EXPECT_STREQ(argv[1], "ab");
}

// What a program run by the host start-up was given.
Words given;

// Returning argc makes it the exit status, so the tests below can check the count through the
// start-up. Each run overwrites given, so it must be read before the next.
int record_words(int argc, char** argv)
{
    given.assign(argv + 1, argv + argc);
    return argc;
}

TEST(HostStartUp, ATailIsSplitAsOnDos)
{
    sim::SimPC pc(testing_support::vga_machine());
    // The tab parts the quoted a b from c, and the carriage return drops d: two words and the
    // program's name make 3.
    EXPECT_EQ(host_start_tail(pc, record_words, " \"a b\"\tc\r d"), 3);
    EXPECT_EQ(given, (Words{"a b", "c"}));
}

TEST(HostStartUp, ArgumentsComeBackAsTheyWere)
{
    const Words arguments = {"/?", "two words", "", "tab\there", "x\"y", "cr\rlf"};
    sim::SimPC pc(testing_support::vga_machine());
    EXPECT_EQ(host_start(pc, record_words, arguments), 7);
    EXPECT_EQ(given, arguments);
}

} // namespace
