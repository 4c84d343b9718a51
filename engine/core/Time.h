#pragma once
// Frame clocks, in seconds. Game time (time, deltaTime) is scaled by timeScale; unscaled time and
// realtimeSinceStartup are not. The engine's frame loop is the only writer (BeginFrame).
namespace eng {

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static double timeAsDouble();
    static double realtimeSinceStartupAsDouble();
    static int frameCount();

    static float timeScale();
    static void SetTimeScale(float scale);

    // Frames per second the real-time loop aims for; <= 0 means as fast as possible.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // A single frame never advances game time by more than this (a long stall does not make
    // everything jump). Default 1/3 s.
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);

    // Called by the frame loop at the start of each frame. unscaledDelta is the frame's step,
    // realNow the real seconds since start-up.
    static void BeginFrame(double unscaledDelta, double realNow);
    static void Reset();
};

} // namespace eng
