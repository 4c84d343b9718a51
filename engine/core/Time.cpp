/*
 * Keeps the frame clocks in one struct that BeginFrame advances and the getters read, so values
 * hold still between frames. Totals add up in double and are narrowed to float only on return,
 * which keeps small steps from being lost in long sessions.
 */
#include "engine/core/Time.h"

#include "engine/core/StaticState.h"

#include <algorithm>

namespace eng {
namespace {

struct TimeState {
    double delta = 0;
    double unscaledDelta = 0;
    double time = 0;
    double unscaledTime = 0;
    double realtime = 0;
    int frameCount = 0;
    float timeScale = 1.0f;
    int targetFrameRate = 60;
    float maximumDelta = 1.0f / 3.0f;
};

TimeState s_time;
const bool s_registered = StaticState::Register([] { Time::Reset(); });

} // namespace

float Time::deltaTime() { return static_cast<float>(s_time.delta); }
float Time::unscaledDeltaTime() { return static_cast<float>(s_time.unscaledDelta); }
float Time::time() { return static_cast<float>(s_time.time); }
float Time::unscaledTime() { return static_cast<float>(s_time.unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(s_time.realtime); }
double Time::timeAsDouble() { return s_time.time; }
double Time::realtimeSinceStartupAsDouble() { return s_time.realtime; }
int Time::frameCount() { return s_time.frameCount; }
float Time::timeScale() { return s_time.timeScale; }
void Time::SetTimeScale(float scale) { s_time.timeScale = std::max(0.0f, scale); }
int Time::targetFrameRate() { return s_time.targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { s_time.targetFrameRate = fps; }
float Time::maximumDeltaTime() { return s_time.maximumDelta; }
void Time::SetMaximumDeltaTime(float seconds) { s_time.maximumDelta = std::max(0.0f, seconds); }

void Time::BeginFrame(double unscaledDelta, double realNow)
{
    // Clamped before scaling, and a negative step counts as 0. With the default cap and a time
    // scale of 0.5, a 0.5 s stall adds 1/3 s of unscaled time and 1/6 s of game time.
    const double step = std::clamp(unscaledDelta, 0.0, static_cast<double>(s_time.maximumDelta));
    s_time.unscaledDelta = step;
    s_time.delta = step * s_time.timeScale;
    s_time.unscaledTime += step;
    s_time.time += s_time.delta;
    // Set rather than summed, so it keeps the stall time that the clamp cuts off.
    s_time.realtime = realNow;
    ++s_time.frameCount;
}

void Time::Reset()
{
    s_time = TimeState{};
}

} // namespace eng
