/*
 * Compares two ways of writing a number as text, the Printf functions and their plainly named
 * counterparts, and expects identical strings from both. One table of awkward doubles goes through
 * the shortest and fixed-decimals forms, and non-finite values get their own pass. A few literal
 * texts then pin the result itself, since agreement alone would not show that both are right.
 */
#include "engine/core/FloatChars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The printf path stands in for std::to_chars on the web build: it must write the very same text.
const double kValues[] = {0.0,    -0.0,   0.1,    0.5,     1.0,     2.675,   1.005,   9.995,   0.125,  1234.5,
                          1e-7,   3e-5,   1e15,   1e21,    1e22,    123456789012345678.0,   1.2345678901234567e25,
                          5e-324, 2.2250738585072014e-308, std::numeric_limits<double>::max(), 0.30000000000000004,
                          -42.25, 99.99,  1.0 / 3.0,       2.0 / 3.0, 4.35,  0.07,   100.0,   1e100,
                          1e-5,   123456.0, 1200000.0, 0.1f,   3.4028234663852886e38, 1e-40, 16777217.0};

TEST(FloatChars, PrintfPathWritesWhatToCharsWrites)
{
    for (double v : kValues) {
        SCOPED_TRACE(v);
        EXPECT_EQ(eng::FloatChars::PrintfShortestFixed(v), eng::FloatChars::ShortestFixed(v));
        EXPECT_EQ(eng::FloatChars::PrintfShortest(v), eng::FloatChars::Shortest(v));
        const float f = static_cast<float>(v);
        // A double such as 1e100 is beyond float's range and is skipped here; 5e-324 shrinks to
        // zero, which is finite and still compared.
        if (std::isfinite(f)) {
            EXPECT_EQ(eng::FloatChars::PrintfShortestDecimalOf(f), eng::FloatChars::ShortestDecimalOf(f));
        }
        // 17 and 32 decimals go past the shortest text and expose the stored binary value: 0.1 to
        // 17 places is 0.10000000000000001.
        for (int decimals : {0, 1, 2, 5, 17, 32}) {
            SCOPED_TRACE(decimals);
            EXPECT_EQ(eng::FloatChars::PrintfFixed(v, decimals), eng::FloatChars::Fixed(v, decimals));
        }
    }
}

TEST(FloatChars, NonFiniteValuesAreWrittenAsToCharsWritesThem)
{
    for (double v : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
        // The texts are compared, not the numbers, because a NaN never equals itself.
        EXPECT_EQ(eng::FloatChars::PrintfShortest(v), eng::FloatChars::Shortest(v));
        EXPECT_EQ(eng::FloatChars::PrintfShortestFixed(v), eng::FloatChars::ShortestFixed(v));
    }
}

TEST(FloatChars, ShortestFixedReadsBackAsTheSameDouble)
{
    struct Case {
        double v;
        const char* text;
    };
    const Case cases[] = {{0.1, "0.1"}, {2.675, "2.675"}, {100.0, "100"}, {1e-7, "0.0000001"}, {-0.0, "-0"},
                          {1e21, "1000000000000000000000"}};
    for (const Case& c : cases) {
        EXPECT_EQ(eng::FloatChars::PrintfShortestFixed(c.v), c.text);
        // -0.0 == 0.0, so a lost minus sign would pass here; the text comparison above catches it.
        EXPECT_EQ(std::strtod(eng::FloatChars::PrintfShortestFixed(c.v).c_str(), nullptr), c.v);
    }
}

}  // namespace
