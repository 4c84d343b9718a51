#include "engine/Engine.h"

#include "engine/core/Clock.h"
#include "engine/core/Time.h"
#include "engine/objects/World.h"
#include "engine/resources/AssetBundle.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {
namespace {
Engine* s_current = nullptr;

// A level's pictures are blocks of many megabytes that come and go with every level. glibc raises
// its mmap threshold to the size of the first such block freed and then serves the later ones from
// the heap, where they fragment it and the process grows level after level. A fixed threshold keeps
// every large block in a mapping of its own, handed back to the system when it is freed.
void KeepLargeBlocksMapped()
{
#if defined(__GLIBC__)
    static const bool done = [] {
        mallopt(M_MMAP_THRESHOLD, 1 << 20);
        return true;
    }();
    (void)done;
#endif
}
} // namespace

Engine::Engine() : Engine(Config{}) {}

Engine::Engine(Config config) : mConfig(config), mStart(std::chrono::steady_clock::now()), mPrevious(s_current)
{
    KeepLargeBlocksMapped();
    s_current = this;
    if (mConfig.fixedStep && mConfig.simulatedWallClock) {
        mDrivesWallClock = true;
        mWallStart = Clock::UtcNow();
        mWallStartReal = Time::realtimeSinceStartupAsDouble();
        Clock::SetOverride(mWallStart);
    }
}

Engine::~Engine()
{
    if (mDrivesWallClock)
        Clock::ClearOverride();
    if (s_current == this)
        s_current = mPrevious;
}

Engine* Engine::Current() { return s_current; }

double Engine::RealNow() const
{
    if (mConfig.fixedStep)
        return Time::realtimeSinceStartupAsDouble(); // follows a reset of the clocks
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - mStart).count();
}

void Engine::Tick()
{
    double step = 0;
    if (mConfig.fixedStep) {
        step = mConfig.fixedStepSeconds;
        Time::BeginFrame(step, RealNow() + step);
        // From the start each time, so no rounding piles up over a long run.
        if (mDrivesWallClock)
            Clock::SetOverride(mWallStart.AddSeconds(Time::realtimeSinceStartupAsDouble() - mWallStartReal));
    } else {
        const double now = RealNow();
        step = now - mLastReal;
        mLastReal = now;
        Time::BeginFrame(step, now);
    }

    if (mInput)
        mInput();
    AssetBundle::CompletePendingLoads();
    if (mPointerDispatch)
        mPointerDispatch();
    World::RunStarts();
    World::RunUpdates();
    TaskScheduler::ResumeAll();
    Tweens::Update(Time::deltaTime(), Time::unscaledDeltaTime());
    World::RunLateUpdates();
    World::FlushDestroyQueue();
    if (mRender)
        mRender();
}

void Engine::RunFrames(int frames)
{
    for (int i = 0; i < frames && !mQuit; ++i)
        Tick();
}

int Engine::Run(const std::function<bool()>& keepRunning)
{
    int frames = 0;
    while (!mQuit && (!keepRunning || keepRunning())) {
        const auto frameStart = std::chrono::steady_clock::now();
        Tick();
        ++frames;
        const int fps = Time::targetFrameRate();
        if (!mConfig.fixedStep && fps > 0) {
            double frameSeconds = 1.0 / fps;
            if (!mFrameChanged && mWait && Tweens::activeCount() == 0)
                frameSeconds = std::clamp(TaskScheduler::SecondsUntilNextTimedWake(), frameSeconds, 0.1);
            const auto budget = std::chrono::duration<double>(frameSeconds);
            const auto spent = std::chrono::steady_clock::now() - frameStart;
            if (spent < budget) {
                const double rest = std::chrono::duration<double>(budget - spent).count();
                if (mWait)
                    mWait(rest);
                else
                    std::this_thread::sleep_for(budget - spent);
            }
        }
    }
    return frames;
}

void Engine::SetApplicationFocus(bool hasFocus)
{
    if (mHasFocus == hasFocus)
        return;
    mHasFocus = hasFocus;
    World::BroadcastApplicationFocus(hasFocus);
}

void Engine::SetApplicationPause(bool paused)
{
    World::BroadcastApplicationPause(paused);
}

} // namespace eng
