// The console's formatter against the host C library's printf.
#include "format_capture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using format_capture::libc;
using format_capture::ours;
using format_capture::ours_using;

namespace {

// Checks the console's formatter by writing the same values with ours() and with the host's
// printf, and by fixed texts where the two differ on purpose or the host has no counterpart. The
// later tests use ours_using(), which takes a chosen set of conversions, to show that a smaller
// set formats its own letters and copies the rest. The last test covers the two functions that
// recognise formats made of plain text and %s.
const char* const DOUBLE_FORMATS[] = {
    "%f", "%.0f", "%.1f", "%.2f", "%.10f", "%#.0f", "%+f", "% f", "%12.3f", "%-12.3f|", "%012.3f", "%F",
    "%e", "%.0e", "%.3e", "%#.0e", "%E", "%+.2e", "%15.4e", "%-15.4e|", "%015.4e",
    "%g", "%.0g", "%.1g", "%.3g", "%.10g", "%#g", "%#.3g", "%G", "%+g", "%12g", "%-12g|", "%012g", "%.17g",
};

TEST(Format, DoublesMatchTheCLibraryOnChosenValues)
{
    // The values sit on edges: 0.5, 1.5 and 2.5 are exact ties, which %.0f rounds to the even 0, 2
    // and 2; 999999.5 carries into a seventh digit under %g; 4.94e-324 and 1.797e308 are the
    // smallest and largest positive doubles.
    const double values[] = {0.0, -0.0, 1.0, 1.21, -1.21, 0.5, 1.5, 2.5, 0.125, 9.995, 99.5, 999999.5, 1e-5,
                             123456789.0, 1e21, 1e-300, 4.9406564584124654e-324, 1.7976931348623157e308,
                             0.1, 0.3, 2.0 / 3.0, 9.9999999, 0.00001234, 5e-5, 1234567.0, 100000.0, 999999.0};
    for (const char* f : DOUBLE_FORMATS) {
        for (double v : values) {
            // Only this exact format is skipped: "%#.3g" of the same value is still compared.
            if (std::strcmp(f, "%#g") == 0 && v == 999999.5)
                continue; // glibc drops the zeros here; see below
            EXPECT_EQ(ours(f, v), libc(f, v)) << f << " of " << v;
        }
    }
}

TEST(Format, AlternateGKeepsTrailingZerosWhenRoundingCarries)
{
    // C keeps the zeros of %#g; glibc prints "1.e+06" for this one.
    EXPECT_EQ(ours("%#g", 999999.5), "1.00000e+06");
}

TEST(Format, InfinityAndNan)
{
    double inf = __builtin_inf();
    // The case of the letter sets the case of the word, and the width pads it with blanks.
    EXPECT_EQ(ours("%f|%E|%5g", inf, -inf, inf), "inf|-INF|  inf");
    EXPECT_EQ(ours("%F", __builtin_nan("")), "NAN");
}

TEST(Format, PrecisionAboveTheLimitCountsAsTheLimit)
{
    std::string s = ours("%.500f", 1.0);
    // The 2 is for the "1" and the point; the remaining characters are the decimals, cut from 500
    // to the limit.
    EXPECT_EQ(s.size(), size_t(2 + FORMAT_PRECISION_MAX));
}

TEST(Format, StringsCharactersAndIntegers)
{
    EXPECT_EQ(ours("\t%s detected.", "VGA (S3)"), "\tVGA (S3) detected.");
    EXPECT_EQ(ours("[%5s|%-5s|%.2s]", "ab", "ab", "abc"), "[   ab|ab   |ab]");
    EXPECT_EQ(ours("%s", static_cast<const char*>(nullptr)), "(null)");
    EXPECT_EQ(ours("%c%c", 'O', 'K'), "OK");
    // The sign counts in the width: %05d of -12 gives two zeros, not three.
    EXPECT_EQ(ours("%d %i %+d % d %05d %-4d|", -42, 7, 3, 3, -12, 9), "-42 7 +3  3 -0012 9   |");
    // A precision of 0 writes no digit at all for the value 0, so nothing stands between the last
    // blank and the bar.
    EXPECT_EQ(ours("%u %x %X %#o %o %.3d %.0d|", 40000u, 255u, 255u, 8u, 0u, 5, 0), "40000 ff FF 010 0 005 |");
    EXPECT_EQ(ours("%ld %lu", -100000L, 4000000000UL), "-100000 4000000000");
    // Each star takes its argument before the value: 4 then 1, 3 then 2, 1 then 1.25. The last is
    // a tie and goes to the even digit, 1.2.
    EXPECT_EQ(ours("%*d|%-*d|%.*f", 4, 1, 3, 2, 1, 1.25), "   1|2  |1.2");
}

TEST(Format, PercentAndUnknownConversions)
{
    EXPECT_EQ(ours("100%% sure"), "100% sure");
    EXPECT_EQ(ours("%q and %"), "%q and %");
    EXPECT_EQ(ours("no conversion at all"), "no conversion at all");
}

// A call that names only some groups of conversions formats those as the
// full formatter does and writes the others as they stand.
TEST(Format, GroupsLeftOutAreWrittenAsTheyStand)
{
    const FormatConversions& texts = format_conversions_for<const char*>;
    const FormatConversions& integers = format_conversions_for<int, unsigned long>;
    const FormatConversions& doubles = format_conversions_for<double>;
    const FormatConversions& none = format_conversions_for<>;
    EXPECT_EQ(ours_using(texts, "[%-4s] %d %c %f %e %%", "ab"), "[ab  ] %d %c %f %e %");
    // A conversion left out takes no argument: %s is copied and 7 goes to %5.3d, which pads 007 to
    // five places.
    EXPECT_EQ(ours_using(integers, "%s %5.3d %lx %c %g", 7, 255ul, 'c'), "%s   007 ff c %g");
    EXPECT_EQ(ours_using(doubles, "%.2f %s %e %G", 1.21, 1.5, 2e-9), "1.21 %s 1.500000e+00 2E-09");
    // Even with no group at all, %% still becomes one percent sign.
    EXPECT_EQ(ours_using(none, "%s%d%f%% and %"), "%s%d%f% and %");
    // A float reaches the formatter as a double, so naming float must bring in the same
    // conversions as double.
    EXPECT_EQ(ours_using(format_conversions_for<char*, long, float>, "%s %ld %.1f", const_cast<char*>("x"), -3L, 0.25f),
              "x -3 0.2");
}

// The short writer of %f and %F alone writes what the full one does.
TEST(Format, FixedOnlyWriterMatchesTheCLibrary)
{
    const char* const formats[] = {"%f", "%.0f", "%.2f", "%#.0f", "%+f", "% f", "%12.3f", "%-12.3f|", "%012.3f",
                                   "%F", "%.100f"};
    std::mt19937_64 rng(121);
    for (int i = 0; i < 3000; ++i) {
        uint64_t bits = rng();
        // The shift leaves 52 random fraction bits under the exponent of 1, so v lies from 1 up to
        // but not including 2. With 11 formats and every third case, each format meets both kinds
        // of value.
        if (i % 3 == 0) // near 1 too, where the title's version lies
            bits = 0x3FF0000000000000u + (bits >> 12);
        double v;
        std::memcpy(&v, &bits, 8);
        const char* f = formats[size_t(i) % (sizeof formats / sizeof *formats)];
        EXPECT_EQ(ours_using(FORMAT_FIXED_ONLY, f, v), libc(f, v)) << f << " of bits " << std::hex << bits;
    }
    EXPECT_EQ(ours_using(FORMAT_FIXED_ONLY, "%.2f %e %g %s", 1.21), "1.21 %e %g %s");
    // The sign of a NaN is written too.
    EXPECT_EQ(ours_using(FORMAT_FIXED_ONLY, "%f %F", __builtin_inf(), -__builtin_nan("")), "inf -NAN");
}

// The formats of the console's short writer: only plain %s, and how many.
TEST(Format, FormatsThatHoldOnlyText)
{
    struct Case {
        const char* format;
        bool only_text;
        unsigned texts;
    };
    const Case cases[] = {
        {"", true, 0}, {"no conversion\n", true, 0}, {"\t%s detected.", true, 1}, {"%s%s", true, 2},
        {"%5s", false, 0}, {"%-s", false, 0}, {"%.3s", false, 0}, {"%ls", false, 0}, {"%d", false, 0},
        {"100%%", false, 0}, {"ends in %", false, 0}, {"%s then %f", false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format_holds_only_text(c.format), c.only_text) << c.format;
        // The count has a meaning only for formats that pass; the zeros in the other rows are not
        // checked.
        if (c.only_text) {
            EXPECT_EQ(format_text_count(c.format), c.texts) << c.format;
        }
    }
}

} // namespace
