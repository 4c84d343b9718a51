/*
 * Measures the frame rate in a repeating task and feeds each sample into two separate sums, an
 * optional capped average and one for the current app session. Gaining focus restarts the session
 * sum and losing it logs the average, which SessionFPS reads through the shared instance.
 */
#include "tools/FPSCounterLight.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/objects/SingleInstance.h"

#include <cmath>
#include <string>

FPSCounterLight* FPSCounterLight::instance = nullptr;

namespace {
const bool kResetRegistered = [] {
    eng::StaticState::Register([] { FPSCounterLight::instance = nullptr; });
    return true;
}();
}

FPSCounterLight::FPSCounterLight()
{
    eng::SingleInstance<FPSCounterLight>::Take(instance, this);
}

// Only the settings are copied; the sums start at zero.
FPSCounterLight::FPSCounterLight(const FPSCounterLight& other) : eng::Component(other)
{
    frequency = other.frequency;
    needCountAverage = other.needCountAverage;
    eng::SingleInstance<FPSCounterLight>::Take(instance, this);
}

FPSCounterLight::~FPSCounterLight()
{
    eng::SingleInstance<FPSCounterLight>::Release(instance, this);
}

int FPSCounterLight::SessionFPS()
{
    if (!instance || instance->sessionFpsSumCnt == 0)
        return 0;
    // Integer division drops the fraction: a sum of 179 over 3 samples gives 59.
    return instance->sessionFpsSum / instance->sessionFpsSumCnt;
}

void FPSCounterLight::AddSample(int frames, double seconds)
{
    if (seconds <= 0.0)
        return;
    fpscount = static_cast<float>(frames / seconds);
    // nearbyint rounds halves to the even neighbour in the default rounding mode
    const int sample = static_cast<int>(std::nearbyint(fpscount));
    if (needCountAverage && fpsSumCnt < kMaxAverageSamples) {
        fpsSum += sample;
        ++fpsSumCnt;
    }
    // Up to the limit, a sample of at most 10001 still fits in an int. Past it, sum and count
    // freeze together, so the average stays valid.
    if (sessionFpsSum <= kSessionSumLimit) {
        sessionFpsSum += sample;
        ++sessionFpsSumCnt;
    }
}

void FPSCounterLight::OnEnable()
{
    StartTask(sampleLoop());
}

eng::Task FPSCounterLight::sampleLoop()
{
    while (true) {
        const int startFrame = eng::Time::frameCount();
        const double startTime = eng::Time::realtimeSinceStartupAsDouble();
        co_await eng::WaitRealSeconds(frequency);
        // Divides by the time really elapsed, since the wait can end later than `frequency` asks.
        AddSample(eng::Time::frameCount() - startFrame, eng::Time::realtimeSinceStartupAsDouble() - startTime);
    }
}

void FPSCounterLight::OnApplicationFocus(bool hasFocus)
{
    if (hasFocus) {
        sessionFpsSum = 0;
        sessionFpsSumCnt = 0;
    } else {
        eng::Log::Info("[Session FPS] " + std::to_string(SessionFPS()));
    }
}
