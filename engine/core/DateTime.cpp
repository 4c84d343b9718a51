/*
 * Converts tick counts to calendar fields and back through a day number counted from 0001-01-01.
 * The date getters divide the ticks down to that number and run the calendar arithmetic again on
 * each call, as nothing is cached. Building and shifting dates goes through ClampTicks, which pins
 * the result to the supported range, while the two text readers reject bad input instead of
 * adjusting it.
 */
#include "engine/core/DateTime.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace eng {
namespace {

// Days since 0001-01-01 for a proleptic Gregorian date (month 1..12).
int64_t DaysFromCivil(int64_t y, int m, int d)
{
    // January and February count as the end of the previous year, which puts the leap day last,
    // where it shifts no other month.
    y -= m <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are moved down first; this keeps yoe in
    // 0..399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Days before each month in a year starting in March, without a table: March gives 2 / 5 = 0,
    // April 155 / 5 = 31, May 308 / 5 = 61.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int64_t daysSince0000_03_01 = era * 146097 + doe;
    // 0001-01-01 is 306 days after 0000-03-01.
    return daysSince0000_03_01 - 306;
}

struct Civil {
    int year, month, day;
};

Civil CivilFromDays(int64_t days)
{
    const int64_t z = days + 306;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. Day 1460, the leap day ending the fourth
    // year, becomes 1459 and so stays in year 3 instead of opening year 4.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = yoe + era * 400;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Inverts the month formula of DaysFromCivil: day 30 gives 152 / 153 = 0, still March, and day
    // 31 gives 157 / 153 = 1, April.
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(y + (m <= 2 ? 1 : 0)), m, d};
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

int64_t ClampTicks(long double ticks)
{
    // The range is tested in floating point, because converting an out-of-range value to int64_t
    // is undefined.
    if (ticks < 0)
        return 0;
    if (ticks > static_cast<long double>(DateTime::MaxTicks))
        return DateTime::MaxTicks;
    return static_cast<int64_t>(ticks);
}

bool ReadInt(std::string_view s, size_t pos, size_t len, int& out)
{
    if (pos + len > s.size())
        return false;
    const char* b = s.data() + pos;
    // from_chars alone would accept a minus sign or stop early at a non-digit, so each character
    // is checked first.
    for (size_t i = 0; i < len; ++i)
        if (b[i] < '0' || b[i] > '9')
            return false;
    std::from_chars(b, b + len, out);
    return true;
}

} // namespace

DateTime DateTime::FromDate(int year, int month, int day, int hour, int minute, int second)
{
    year = std::clamp(year, 1, 9999);
    month = std::clamp(month, 1, 12);
    day = std::clamp(day, 1, DaysInMonth(year, month));
    const int64_t days = DaysFromCivil(year, month, day);
    // The time fields are not clamped one by one: hour 25 carries over to 01:00 on the next day.
    const int64_t secs = static_cast<int64_t>(hour) * 3600 + static_cast<int64_t>(minute) * 60 + second;
    return DateTime(ClampTicks(static_cast<long double>(days) * TicksPerDay + static_cast<long double>(secs) * TicksPerSecond));
}

DateTime DateTime::FromUnixSeconds(double seconds)
{
    return DateTime(ClampTicks(UnixEpochTicks + std::llround(seconds * TicksPerSecond)));
}

double DateTime::ToUnixSeconds() const
{
    return static_cast<double>(mTicks - UnixEpochTicks) / TicksPerSecond;
}

int DateTime::Year() const { return CivilFromDays(mTicks / TicksPerDay).year; }
int DateTime::Month() const { return CivilFromDays(mTicks / TicksPerDay).month; }
int DateTime::Day() const { return CivilFromDays(mTicks / TicksPerDay).day; }
int DateTime::Hour() const { return static_cast<int>((mTicks / TimeSpan::TicksPerHour) % 24); }
int DateTime::Minute() const { return static_cast<int>((mTicks / TimeSpan::TicksPerMinute) % 60); }
int DateTime::Second() const { return static_cast<int>((mTicks / TicksPerSecond) % 60); }
int DateTime::Millisecond() const { return static_cast<int>((mTicks / 10'000) % 1000); }

int DateTime::DayOfYear() const
{
    const Civil c = CivilFromDays(mTicks / TicksPerDay);
    return static_cast<int>(mTicks / TicksPerDay - DaysFromCivil(c.year, 1, 1)) + 1;
}

int DateTime::DayOfWeek() const
{
    // 0001-01-01 was a Monday.
    return static_cast<int>((mTicks / TicksPerDay + 1) % 7);
}

DateTime DateTime::Date() const { return DateTime(mTicks - mTicks % TicksPerDay); }

DateTime DateTime::AddTicks(int64_t ticks) const
{
    return DateTime(ClampTicks(static_cast<long double>(mTicks) + static_cast<long double>(ticks)));
}

DateTime DateTime::AddSeconds(double seconds) const
{
    // Rounds before the addition: 0.3 is stored slightly below its decimal value and could
    // otherwise lose a tick to truncation.
    return DateTime(ClampTicks(static_cast<long double>(mTicks) + std::roundl(static_cast<long double>(seconds) * TicksPerSecond)));
}

std::optional<DateTime> DateTime::ParseTicks(std::string_view text)
{
    // from_chars skips no whitespace, so it is trimmed here; line ends are dropped only at the
    // back.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    int64_t ticks = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || ticks < 0 || ticks > MaxTicks)
        return std::nullopt;
    return DateTime(ticks);
}

std::string DateTime::ToString() const
{
    const Civil c = CivilFromDays(mTicks / TicksPerDay);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, Hour(), Minute(), Second());
    return buf;
}

std::optional<DateTime> DateTime::Parse(std::string_view s)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
    // The length test must come before s[4] and s[7] are read.
    if (!ReadInt(s, 0, 4, y) || s.size() < 10 || s[4] != '-' || !ReadInt(s, 5, 2, mo) || s[7] != '-' || !ReadInt(s, 8, 2, d))
        return std::nullopt;
    if (s.size() > 10) {
        if ((s[10] != ' ' && s[10] != 'T') || !ReadInt(s, 11, 2, h) || s.size() < 19 || s[13] != ':' || !ReadInt(s, 14, 2, mi)
            || s[16] != ':' || !ReadInt(s, 17, 2, se))
            return std::nullopt;
        // A "Z" does not change the value; fractions of a second and offsets such as "+02:00" are
        // refused.
        const std::string_view rest = s.substr(19);
        if (!rest.empty() && rest != "Z")
            return std::nullopt;
    }
    // FromDate would clamp "2023-02-30" to the 28th, so bad fields are refused here. The month
    // must be tested before DaysInMonth, which uses it as an array index.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 || se > 59)
        return std::nullopt;
    return FromDate(y, mo, d, h, mi, se);
}

} // namespace eng
