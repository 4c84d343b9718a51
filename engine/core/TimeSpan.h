/*
 * Holds a duration as one signed 64-bit tick count, so sums, differences and comparisons are plain
 * integer operations. The factories for minutes, hours and days convert to seconds and go through
 * FromSeconds; the Total getters divide back to a double.
 */
#pragma once
// A signed span of .NET ticks (100 ns).
#include <compare>
#include <cstdint>

namespace eng {

class TimeSpan {
public:
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : mTicks(ticks) {}
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMinutes(double minutes) { return FromSeconds(minutes * 60.0); }
    static TimeSpan FromHours(double hours) { return FromSeconds(hours * 3600.0); }
    static TimeSpan FromDays(double days) { return FromSeconds(days * 86400.0); }

    constexpr int64_t Ticks() const { return mTicks; }
    // The cast comes before the division so that the fraction survives: 15,000,000 ticks give 1.5.
    double TotalSeconds() const { return static_cast<double>(mTicks) / TicksPerSecond; }
    double TotalHours() const { return static_cast<double>(mTicks) / TicksPerHour; }
    // Components, truncated toward zero like .NET's.
    int Days() const { return static_cast<int>(mTicks / TicksPerDay); }
    // The remainder drops whole days and keeps the sign: 90,000 seconds give Days 1 and Hours 1,
    // and minus 90 seconds give Minutes -1 and Seconds -30.
    int Hours() const { return static_cast<int>((mTicks / TicksPerHour) % 24); }
    int Minutes() const { return static_cast<int>((mTicks / TicksPerMinute) % 60); }
    int Seconds() const { return static_cast<int>((mTicks / TicksPerSecond) % 60); }

    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(mTicks + o.mTicks); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(mTicks - o.mTicks); }
    constexpr TimeSpan operator-() const { return TimeSpan(-mTicks); }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    int64_t mTicks = 0;
};

} // namespace eng
