// The formatter against the host C library on random conversions, family
// by family (tests/support/format_cases.h): 60 000 cases each, the same
// ones on every run.  VIDPROBE_FORMAT_CASES and VIDPROBE_FORMAT_SEED change the run.
#include "tests/support/format_output.h"
#include "tests/support/format_cases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace format_cases;
using format_output::libc;
using format_output::ours;

namespace {

long from_environment(const char* name, long otherwise)
{
    const char* text = std::getenv(name);
    return text != nullptr ? std::strtol(text, nullptr, 0) : otherwise;
}

// The precision the case asks for; -1 for none.
int precision_of(const Case& c)
{
    if (c.star_precision)
        return c.precision_arg < 0 ? -1 : c.precision_arg;
    const char* point = std::strchr(c.format, '.');
    return point == nullptr ? -1 : std::atoi(point + 1);
}

// The case's format with its flags and width but another precision and
// letter.
std::string with_precision(const Case& c, int precision, char letter)
{
    std::string f = c.format;
    size_t end = f.find_first_of(".", 1);
    if (end == std::string::npos)
        end = f.size() - 1;
    return f.substr(0, end) + "." + std::to_string(precision) + letter;
}

std::string libc_with_width(const Case& c, const std::string& format, double v)
{
    if (c.star_width)
        return libc(format.c_str(), c.width_arg, v);
    return libc(format.c_str(), v);
}

// What C asks of %#g: with P the precision (6 if none, 1 if 0) and X the
// exponent of %e at precision P - 1, that %e when X < -4 or X >= P, else
// %f at precision P - 1 - X.  glibc's own %#g loses the zeros when the
// rounding carries into a new digit (it gives "1.e+06" for 999999.5), so
// it is made here from glibc's %e and %f, which are right.
std::string alternate_g(const Case& c)
{
    double v = as_double(c.bits);
    int p = precision_of(c);
    p = p < 0 ? 6 : p == 0 ? 1 : p;
    char e[512];
    std::snprintf(e, sizeof e, "%.*e", p - 1, std::fabs(v));
    int x = std::atoi(std::strchr(e, 'e') + 1);
    bool upper = c.letter == 'G';
    if (x < -4 || x >= p)
        return libc_with_width(c, with_precision(c, p - 1, upper ? 'E' : 'e'), v);
    return libc_with_width(c, with_precision(c, p - 1 - x, upper ? 'F' : 'f'), v);
}

std::string expected(const Case& c)
{
    bool alternate = std::strchr(c.format, '#') != nullptr;
    if (alternate && (c.letter | 0x20) == 'g' && std::isfinite(as_double(c.bits)))
        return alternate_g(c);
    return call(libc, c);
}

class FormatRandom : public testing::TestWithParam<Family> {};

TEST_P(FormatRandom, MatchesTheCLibrary)
{
    long cases = from_environment("VIDPROBE_FORMAT_CASES", 60000);
    Random random{static_cast<uint64_t>(from_environment("VIDPROBE_FORMAT_SEED", 1994)) * 2 + 1 + static_cast<uint64_t>(GetParam()) * 0x9E3779B97F4A7C15ull};
    for (long i = 0; i < cases; ++i) {
        Case c = make_case(random, GetParam());
        ASSERT_EQ(call(ours, c), expected(c))
            << "case " << i << ": " << c.format << " of " << std::hex << c.bits << std::dec
            << (c.star_width ? " width " + std::to_string(c.width_arg) : "")
            << (c.star_precision ? " precision " + std::to_string(c.precision_arg) : "");
    }
}

const char* const FAMILY_NAMES[] = {"RandomBits", "Subnormals", "NearOne", "Ties", "NearTies", "Carries", "Integers"};
static_assert(sizeof FAMILY_NAMES / sizeof *FAMILY_NAMES == FAMILY_COUNT);

INSTANTIATE_TEST_SUITE_P(Families, FormatRandom,
                         testing::Values(RANDOM_BITS, SUBNORMALS, NEAR_ONE, TIES, NEAR_TIES, CARRIES, INTEGERS),
                         [](const testing::TestParamInfo<Family>& case_info) { return FAMILY_NAMES[case_info.param]; });

// The ties are what they say: exactly halfway, as the C library shows
// with one digit more, and with forty more.
TEST(FormatRandom, TiesAreExactlyHalfway)
{
    Random random{7};
    for (int i = 0; i < 2000; ++i) {
        Case c = make_case(random, TIES);
        int p = precision_of(c);
        char lower = static_cast<char>(c.letter | 0x20);
        const char* plain = lower == 'f' ? "%.*f" : "%.*e";
        int one_more = lower == 'g' ? p : p + 1;
        double v = as_double(c.bits);
        std::string halfway = libc(plain, one_more, v);
        std::string exact = libc(plain, one_more + 40, v);
        std::string digits = halfway.substr(0, halfway.find('e'));
        EXPECT_EQ(digits.back(), '5') << c.format << " of " << std::hex << c.bits << ": " << halfway;
        EXPECT_EQ(exact.substr(0, exact.find('e')), digits + std::string(40, '0')) << c.format << " of " << std::hex << c.bits;
    }
}

} // namespace
