/*
 * Gives UTC and local time from the system clock unless an override replaces the time, the offset
 * or both. The overrides share one state, and each access to it holds the mutex. An overridden
 * time stands still until Advance or another set moves it.
 */
#include "engine/core/Clock.h"

#include "engine/core/StaticState.h"

#include <chrono>
#include <ctime>
#include <mutex>
#include <optional>

namespace eng {
namespace {

struct ClockState {
    std::optional<DateTime> utc;
    std::optional<TimeSpan> localOffset;
};

std::mutex s_mutex;
ClockState s_clock;
const bool s_registered = StaticState::Register([] {
    std::lock_guard lock(s_mutex);
    s_clock = ClockState{};
});

DateTime SystemUtc()
{
    using namespace std::chrono;
    const auto since = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    // A tick is 100 nanoseconds, so one second, 1000000000 ns, adds 10000000 ticks.
    return DateTime::FromTicks(DateTime::UnixEpochTicks + since / 100);
}

TimeSpan SystemOffset(DateTime utc)
{
    const std::time_t t = static_cast<std::time_t>(utc.ToUnixSeconds());
    std::tm local{};
    localtime_r(&t, &local);
    // The offset is the one in force at the given instant, daylight saving included; one hour east
    // of UTC gives 3600.
    return TimeSpan::FromSeconds(static_cast<double>(local.tm_gmtoff));
}

} // namespace

DateTime Clock::UtcNow()
{
    std::lock_guard lock(s_mutex);
    return s_clock.utc ? *s_clock.utc : SystemUtc();
}

DateTime Clock::LocalNow()
{
    return UtcNow() + LocalOffset();
}

TimeSpan Clock::LocalOffset()
{
    {
        // This lock must end before UtcNow runs below, as UtcNow takes the same non-recursive
        // mutex.
        std::lock_guard lock(s_mutex);
        if (s_clock.localOffset)
            return *s_clock.localOffset;
    }
    return SystemOffset(UtcNow());
}

void Clock::SetOverride(DateTime utc)
{
    std::lock_guard lock(s_mutex);
    s_clock.utc = utc;
}

void Clock::ClearOverride()
{
    std::lock_guard lock(s_mutex);
    s_clock.utc.reset();
}

bool Clock::HasOverride()
{
    std::lock_guard lock(s_mutex);
    return s_clock.utc.has_value();
}

void Clock::Advance(double seconds)
{
    std::lock_guard lock(s_mutex);
    // Reads the system directly because the mutex is already held. Without an override, this
    // freezes the clock at now plus seconds.
    const DateTime base = s_clock.utc ? *s_clock.utc : SystemUtc();
    s_clock.utc = base.AddSeconds(seconds);
}

void Clock::SetLocalOffsetOverride(double seconds)
{
    std::lock_guard lock(s_mutex);
    s_clock.localOffset = TimeSpan::FromSeconds(seconds);
}

void Clock::ClearLocalOffsetOverride()
{
    std::lock_guard lock(s_mutex);
    s_clock.localOffset.reset();
}

} // namespace eng
