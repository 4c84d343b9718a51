#pragma once
// Drives one frame at a time:
//   input hook -> bundle loads completed -> pointer dispatch hook -> Start/Update -> tasks resumed
//   -> tweens advanced -> LateUpdate -> destroy queue -> render hook
// The platform layer plugs input, pointer dispatch and rendering in through the hooks. With a
// fixed step (the default; headless runs and tests) both game and real clocks advance by exactly
// that step per frame and nothing sleeps. With fixedStep = false the clocks follow the steady
// system clock and Run() paces frames to Time::targetFrameRate(). Config::simulatedWallClock makes
// the wall clock follow the fixed-step frames as well.
//
//   eng::StaticState::ResetAll();
//   eng::Engine engine;                 // 1/60 s per frame
//   engine.RunFrames(90 * 60);          // 90 s of play, in milliseconds
#include "engine/core/DateTime.h"

#include <chrono>
#include <functional>

namespace eng {

class Engine {
public:
    struct Config {
        bool fixedStep = true;
        double fixedStepSeconds = 1.0 / 60.0;
        // With a fixed step: the wall clock (Clock::UtcNow) starts at the real time of creation
        // and then advances with the simulated frames, so dates, timers and journals of a headless
        // run look like those of a real run of the same length. The clock is released again when
        // the engine goes away.
        bool simulatedWallClock = false;
    };

    Engine();
    explicit Engine(Config config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine being run (the last one created and not yet destroyed), or null.
    static Engine* Current();

    void SetInputHook(std::function<void()> hook) { mInput = std::move(hook); }
    void SetPointerDispatchHook(std::function<void()> hook) { mPointerDispatch = std::move(hook); }
    void SetRenderHook(std::function<void()> hook) { mRender = std::move(hook); }
    // How Run() spends the rest of a frame's time: the platform waits for its next event, so a
    // tap is answered at once; without a hook the thread sleeps.
    void SetWaitHook(std::function<void(double seconds)> hook) { mWait = std::move(hook); }

    void Tick();
    void RunFrames(int frames);
    // Runs frames until Quit() (or until keepRunning returns false). Returns the number of frames.
    int Run(const std::function<bool()>& keepRunning = {});
    void Quit() { mQuit = true; }
    // The render hook tells whether the frame changed what is on screen. While nothing changes and
    // no tween runs, Run() waits for input or the next task whose wait ends (a tenth of a second
    // at most, so a polled condition or anything moved by an Update is seen soon) instead of
    // ticking 60 times a second.
    void SetFrameChanged(bool changed) { mFrameChanged = changed; }
    bool quitRequested() const { return mQuit; }

    // Focus and pause changes reported by the platform, delivered to every live component.
    void SetApplicationFocus(bool hasFocus);
    void SetApplicationPause(bool paused);
    bool hasFocus() const { return mHasFocus; }

    const Config& config() const { return mConfig; }

private:
    double RealNow() const;

    Config mConfig;
    std::function<void()> mInput;
    std::function<void()> mPointerDispatch;
    std::function<void()> mRender;
    std::function<void(double)> mWait;
    std::chrono::steady_clock::time_point mStart;
    double mLastReal = 0;
    bool mDrivesWallClock = false;
    DateTime mWallStart;
    double mWallStartReal = 0;
    bool mQuit = false;
    bool mFrameChanged = true;
    bool mHasFocus = true;
    Engine* mPrevious = nullptr;
};

} // namespace eng
