#pragma once
// A calendar date and time as .NET ticks: 100 ns units since 0001-01-01 00:00:00, signed 64-bit.
// Saved dates are the decimal text of Ticks(). No time zone is attached; Clock decides whether a
// value means UTC or local time.
#include "engine/core/TimeSpan.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class DateTime {
public:
    static constexpr int64_t TicksPerSecond = TimeSpan::TicksPerSecond;
    static constexpr int64_t TicksPerDay = TimeSpan::TicksPerDay;
    // Ticks of 1970-01-01 00:00:00.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999; // 9999-12-31 23:59:59.9999999

    constexpr DateTime() = default;
    static constexpr DateTime FromTicks(int64_t ticks) { return DateTime(ticks); }
    // Out-of-range fields are clamped into the calendar (month 1..12, day 1..days in month).
    static DateTime FromDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static DateTime FromUnixSeconds(double seconds);
    static DateTime MinValue() { return DateTime(0); }
    static DateTime MaxValue() { return DateTime(MaxTicks); }

    constexpr int64_t Ticks() const { return mTicks; }
    double ToUnixSeconds() const;

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    int DayOfYear() const;
    // 0 = Sunday .. 6 = Saturday, like .NET's DayOfWeek.
    int DayOfWeek() const;
    // Midnight of the same day.
    DateTime Date() const;
    TimeSpan TimeOfDay() const { return TimeSpan(mTicks % TicksPerDay); }

    // Results are clamped to [MinValue, MaxValue].
    DateTime AddTicks(int64_t ticks) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddMinutes(double minutes) const { return AddSeconds(minutes * 60.0); }
    DateTime AddHours(double hours) const { return AddSeconds(hours * 3600.0); }
    DateTime AddDays(double days) const { return AddSeconds(days * 86400.0); }
    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }

    // Seconds from `from` to `to` (negative when `to` is earlier).
    static double TotalSecondsBetween(DateTime from, DateTime to) { return (to - from).TotalSeconds(); }

    // Decimal tick count, the saved form.
    std::string ToTicksString() const { return std::to_string(mTicks); }
    // Reads a decimal tick count; nothing for anything else (empty, garbage, out of range).
    static std::optional<DateTime> ParseTicks(std::string_view text);
    // "yyyy-MM-dd HH:mm:ss" for logs.
    std::string ToString() const;
    // Reads "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss" or "yyyy-MM-ddTHH:mm:ss" (a trailing "Z" is accepted).
    static std::optional<DateTime> Parse(std::string_view text);

    constexpr TimeSpan operator-(DateTime o) const { return TimeSpan(mTicks - o.mTicks); }
    DateTime operator+(TimeSpan s) const { return Add(s); }
    DateTime operator-(TimeSpan s) const { return AddTicks(-s.Ticks()); }
    constexpr auto operator<=>(const DateTime&) const = default;

private:
    constexpr explicit DateTime(int64_t ticks) : mTicks(ticks) {}
    int64_t mTicks = 0;
};

} // namespace eng
