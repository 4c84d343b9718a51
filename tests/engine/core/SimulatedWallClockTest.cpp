#include "engine/Engine.h"
#include "engine/core/Clock.h"
#include "engine/core/StaticState.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

double SecondsFromSystemNow(eng::DateTime date)
{
    const auto unixNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const eng::DateTime system = eng::DateTime::FromTicks(eng::DateTime::UnixEpochTicks + unixNs / 100);
    return eng::DateTime::TotalSecondsBetween(system, date);
}

} // namespace

// A simulated run's dates start at the real time and advance exactly with its frames, without
// rounding piling up; the clock is the system's again once the engine is gone.
TEST(SimulatedWallClock, DatesFollowTheFixedStepFramesFromTheRealStartTime)
{
    eng::StaticState::ResetAll();
    eng::DateTime start;
    {
        eng::Engine::Config config;
        config.simulatedWallClock = true;
        eng::Engine engine(config);
        start = eng::Clock::UtcNow();
        EXPECT_NEAR(SecondsFromSystemNow(start), 0.0, 2.0);
        engine.RunFrames(200 * 60);
        EXPECT_NEAR(eng::DateTime::TotalSecondsBetween(start, eng::Clock::UtcNow()), 200.0, 1e-6);
        EXPECT_NEAR(eng::DateTime::TotalSecondsBetween(start + eng::Clock::LocalOffset(), eng::Clock::LocalNow()), 200.0, 1e-6);
        engine.RunFrames(3 * 3600 * 60);
        EXPECT_NEAR(eng::DateTime::TotalSecondsBetween(start, eng::Clock::UtcNow()), 200.0 + 3 * 3600, 1e-4);
    }
    EXPECT_FALSE(eng::Clock::HasOverride());
    EXPECT_NEAR(SecondsFromSystemNow(eng::Clock::UtcNow()), 0.0, 2.0);
}

// Without the option (tests that move the clock themselves, a windowed run) frames leave it alone.
TEST(SimulatedWallClock, AnEngineWithoutTheOptionLeavesTheClockAlone)
{
    eng::StaticState::ResetAll();
    const eng::DateTime pinned = eng::DateTime::FromDate(2030, 5, 1, 12, 0, 0);
    eng::Clock::SetOverride(pinned);
    {
        eng::Engine engine;
        engine.RunFrames(600);
        EXPECT_EQ(eng::Clock::UtcNow(), pinned);
    }
    EXPECT_EQ(eng::Clock::UtcNow(), pinned);
    eng::Clock::ClearOverride();
}
