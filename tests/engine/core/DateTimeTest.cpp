/*
 * Checks date arithmetic, calendar fields and text parsing in DateTime and TimeSpan, then the
 * Clock that hands out such dates. A date is a count of 100 ns ticks from the start of year 1, and
 * the calendar fields and texts are tested against that count. The Clock's override is shared by
 * the whole process, so its test resets static state both before pinning the time and after.
 */
#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/core/StaticState.h"

#include <gtest/gtest.h>

using eng::DateTime;
using eng::TimeSpan;

namespace {

TEST(DateTime, TicksMatchTheDotNetCalendar)
{
    // Reference tick counts as .NET prints them for these dates.
    EXPECT_EQ(DateTime::FromDate(1, 1, 1).Ticks(), 0);
    // 719,162 days lie between year 1 and 1970; at 864,000,000,000 ticks a day that gives this
    // number.
    EXPECT_EQ(DateTime::FromDate(1970, 1, 1).Ticks(), 621355968000000000LL);
    EXPECT_EQ(DateTime::FromDate(2000, 1, 1).Ticks(), 630822816000000000LL);
    EXPECT_EQ(DateTime::FromDate(2024, 2, 29, 13, 45, 30).Ticks(), 638448111300000000LL);
    EXPECT_EQ(DateTime::MaxValue().ToString(), "9999-12-31 23:59:59");
}

TEST(DateTime, CalendarFieldsRoundTrip)
{
    // Naming std::tuple in the first entry fixes the element type for the braced ones. 1 March
    // 1900 is there because 1900 is not a leap year, while 2000 is.
    for (const auto& [y, m, d] : {std::tuple{2024, 2, 29}, {2023, 12, 31}, {1900, 3, 1}, {2000, 2, 29}, {1, 1, 1}}) {
        const DateTime t = DateTime::FromDate(y, m, d, 23, 59, 58);
        EXPECT_EQ(t.Year(), y);
        EXPECT_EQ(t.Month(), m);
        EXPECT_EQ(t.Day(), d);
        EXPECT_EQ(t.Hour(), 23);
        EXPECT_EQ(t.Minute(), 59);
        EXPECT_EQ(t.Second(), 58);
        EXPECT_EQ(DateTime::FromTicks(t.Ticks()), t);
    }
    EXPECT_EQ(DateTime::FromDate(2000, 1, 1).DayOfWeek(), 6); // Saturday
    EXPECT_EQ(DateTime::FromDate(2024, 12, 31).DayOfYear(), 366);
    EXPECT_EQ(DateTime::FromDate(2023, 2, 30).Day(), 28); // clamped into the month
}

TEST(DateTime, ArithmeticAndSpans)
{
    const DateTime a = DateTime::FromDate(2024, 3, 1);
    const DateTime b = a.AddSeconds(90.5);
    EXPECT_DOUBLE_EQ((b - a).TotalSeconds(), 90.5);
    // The arguments run from, to: the result is the second minus the first, hence negative here.
    EXPECT_DOUBLE_EQ(DateTime::TotalSecondsBetween(b, a), -90.5);
    EXPECT_EQ(a.AddDays(-1).Day(), 29); // 2024 is a leap year
    EXPECT_EQ(a.AddHours(25).Date(), DateTime::FromDate(2024, 3, 2));
    // Results beyond either end of the calendar stop at that end instead of wrapping round.
    EXPECT_EQ(DateTime::MinValue().AddSeconds(-1), DateTime::MinValue());
    EXPECT_EQ(DateTime::MaxValue().AddDays(1), DateTime::MaxValue());
    // 273,906 seconds in all. The getters give the parts left over after the larger units, so
    // Hours is 4 and not 76.
    const TimeSpan span = TimeSpan::FromSeconds(3 * 86400 + 4 * 3600 + 5 * 60 + 6);
    EXPECT_EQ(span.Days(), 3);
    EXPECT_EQ(span.Hours(), 4);
    EXPECT_EQ(span.Minutes(), 5);
    EXPECT_EQ(span.Seconds(), 6);
}

TEST(DateTime, TickTextParsing)
{
    EXPECT_EQ(DateTime::ParseTicks("630822816000000000"), DateTime::FromDate(2000, 1, 1));
    EXPECT_EQ(DateTime::ParseTicks(" 42 \n"), DateTime::FromTicks(42));
    // The last two are digits throughout but out of range: one overflows 64 bits, the other is one
    // tick past the end of year 9999.
    for (const char* bad : {"", "abc", "-1", "12x", "1.5", "99999999999999999999", "3155378976000000000"})
        EXPECT_FALSE(DateTime::ParseTicks(bad).has_value()) << bad;
    // The extra 0.1234567 s shows that tick text keeps fractions of a second.
    const DateTime now = DateTime::FromDate(2025, 6, 7, 8, 9, 10).AddTicks(1234567);
    EXPECT_EQ(DateTime::ParseTicks(now.ToTicksString()), now);

    EXPECT_EQ(DateTime::Parse("2025-06-07 08:09:10"), DateTime::FromDate(2025, 6, 7, 8, 9, 10));
    EXPECT_EQ(DateTime::Parse("2025-06-07T08:09:10Z"), DateTime::FromDate(2025, 6, 7, 8, 9, 10));
    EXPECT_EQ(DateTime::Parse("2025-06-07"), DateTime::FromDate(2025, 6, 7));
    // Parse rejects 30 February, whereas FromDate above clamps it to the 28th.
    for (const char* bad : {"2025-13-01", "2025-02-30", "2025/06/07", "2025-06-07 25:00:00", "x"})
        EXPECT_FALSE(DateTime::Parse(bad).has_value()) << bad;
}

TEST(Clock, OverrideAdvanceAndLocalOffset)
{
    eng::StaticState::ResetAll();
    const DateTime pinned = DateTime::FromDate(2030, 1, 2, 3, 4, 5);
    eng::Clock::SetOverride(pinned);
    eng::Clock::SetLocalOffsetOverride(2 * 3600);
    EXPECT_EQ(eng::Clock::UtcNow(), pinned);
    EXPECT_EQ(eng::Clock::LocalNow(), pinned.AddHours(2));
    // Advance takes seconds and moves the pinned time itself, so 1,800 gives 30 minutes.
    eng::Clock::Advance(30 * 60);
    EXPECT_EQ(eng::Clock::UtcNow(), pinned.AddMinutes(30));

    eng::StaticState::ResetAll();
    EXPECT_FALSE(eng::Clock::HasOverride());
    const DateTime real = eng::Clock::UtcNow();
    EXPECT_GT(real.Year(), 2020);
}

} // namespace
