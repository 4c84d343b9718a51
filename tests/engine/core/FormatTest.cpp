#include "engine/core/Format.h"
#include "engine/core/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using eng::Format;

namespace {

struct Case {
    std::string got;
    const char* expected;
};

TEST(Format, PlaceholdersAndStandardFormats)
{
    const Case cases[] = {
        {Format("{0}", 5), "5"},
        {Format("{1} of {0}", 3, 10), "10 of 3"},
        {Format("{0}:{1:D2}", 4, 7), "4:07"},
        {Format("{0:D2}", 123), "123"},
        {Format("{0:D1}", 0), "0"},
        {Format("{0:D3}", -5), "-005"},
        {Format("{0:d2}", 9), "09"},
        {Format("{0}", int64_t{-9223372036854775807LL - 1}), "-9223372036854775808"},
        {Format("{0}", uint64_t{18446744073709551615ULL}), "18446744073709551615"},
        {Format("{0}", 1.5f), "1.5"},
        {Format("{0}", 0.1f), "0.1"},
        {Format("{0}", 1.0f / 3.0f), "0.3333333"},
        {Format("{0}", 2.0), "2"},
        {Format("{0}", 1e7f), "1E+07"},
        {Format("{0}", true), "True"},
        {Format("{0}", "text"), "text"},
        {Format("{0}", std::string("str")), "str"},
        {Format("{0:F1}", 2.25), "2.3"},   // ties round away from zero
        {Format("{0:F2}", -0.001), "0.00"}, // no negative zero
        {Format("{0:F0}", 2.5), "3"},
        {Format("{0:F}", 1.0), "1.00"},
        {Format("{0:N0}", 1234567), "1,234,567"},
        {Format("{0:N2}", -1234.567), "-1,234.57"},
        {Format("{0:X}", 255), "FF"},
        {Format("{0:x4}", 255), "00ff"},
        {Format("{0:P0}", 0.25), "25 %"},
        {Format("{0:0.00}", 3.14159), "3.14"},
        {Format("{0:00}", 7), "07"},
        {Format("{0:#,##0}", 1234567), "1,234,567"},
        {Format("{0:0.##}", 2.5), "2.5"},
        {Format("${0:0.00}", 0.99), "$0.99"},
        {Format("[{0,5}]", 42), "[   42]"},
        {Format("[{0,-4}]", 42), "[42  ]"},
        {Format("{{0}} is {0}", 1), "{0} is 1"},
        {Format("a }} b"), "a } b"},
        {Format("no placeholders"), "no placeholders"},
        {Format("{0} {0}", "x"), "x x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(Format, MalformedFormatsKeepTheTextAndLog)
{
    eng::LogCapture log(true);
    EXPECT_EQ(Format("{2} left", 1), "{2} left");
    EXPECT_EQ(Format("{x}", 1), "{x}");
    EXPECT_EQ(Format("open {0", 1), "open {0");
    EXPECT_EQ(Format("{0:D2}", 1.5), "1.5"); // D needs an integer
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "[Format]"), 4);
}

// "G" with a long precision once overflowed its 64-character buffer, and a number cut just after
// its "E" threw out of the formatter. Every precision up to 99 gives the whole number.
TEST(Format, LongGeneralPrecisionsKeepTheWholeNumber)
{
    const std::string big = Format("{0:G61}", 1e300);
    EXPECT_EQ(big.rfind("1.00000000000000005250476", 0), 0u) << big;
    EXPECT_EQ(big.substr(big.size() - 5), "E+300") << big;
    const std::string longest = Format("{0:G99}", -1.7976931348623157e308);
    EXPECT_EQ(longest.rfind("-1.797693134862315708", 0), 0u) << longest;
    EXPECT_EQ(longest.substr(longest.size() - 5), "E+308") << longest;
    EXPECT_EQ(Format("{0:G3}", 1234567.0), "1.23E+06");
}

// A format string from outside once asked for a 2 GB padding ("{0,2147483647}"), and INT_MIN
// could not even be negated. Alignments stay below a million, either way round.
TEST(Format, AlignmentsOfAMillionOrMoreAreRefusedNotAllocated)
{
    eng::LogCapture log(true);
    EXPECT_EQ(Format("{0,2147483647}", 7), "{0,2147483647}");
    EXPECT_EQ(Format("{0,-2147483648}|", 7), "{0,-2147483648}|");
    EXPECT_EQ(Format("{0,1000000}", 7), "{0,1000000}");
    EXPECT_EQ(Format("{0,-1000000}", 7), "{0,-1000000}");
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "[Format]"), 4);
    EXPECT_EQ(Format("{0,999999}", 7).size(), 999999u);
    EXPECT_EQ(Format("{0,-4}|", 7), "7   |");
}

} // namespace
