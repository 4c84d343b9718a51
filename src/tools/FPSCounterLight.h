#pragma once

#include "engine/objects/Component.h"

// Frame-rate meter. Its average over the current app session goes out with the session event.
class FPSCounterLight : public eng::Component
{
public:
    static FPSCounterLight* instance;

    float frequency = 0.5f;     // seconds between samples
    float fpscount = 0.0f;      // last measured rate
    bool needCountAverage = false;
    int fpsSum = 0;
    int fpsSumCnt = 0;
    int sessionFpsSum = 0;
    int sessionFpsSumCnt = 0;

    static constexpr int kMaxAverageSamples = 500;
    static constexpr int kSessionSumLimit = 2147483647 - 10001;

    FPSCounterLight();
    FPSCounterLight(const FPSCounterLight& other);
    ~FPSCounterLight() override;

    // Integer average of the session's samples; 0 without a sample.
    static int SessionFPS();

    // Adds one sample of `frames` frames over `seconds` real seconds.
    void AddSample(int frames, double seconds);

protected:
    void OnEnable() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    eng::Task sampleLoop();
};
