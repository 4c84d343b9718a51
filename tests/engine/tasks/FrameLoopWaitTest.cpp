// How long the frame loop waits between frames: a frame's time while something moves on screen
// or a tween runs, the time to the next timed task when nothing moves (so timers fire when they
// are due), and never more than a tenth of a second (polled conditions are seen soon).
#include "engine/Engine.h"
#include "engine/core/StaticState.h"
#include "engine/objects/GameObject.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct Host : eng::Component {};

eng::Task WaitReal(double seconds)
{
    while (true) co_await eng::WaitRealSeconds(static_cast<float>(seconds));
}

struct Case {
    const char* what;
    bool frameChanged;
    bool tween;
    double taskSeconds;  // 0: no task
    double least, most;  // the longest wait asked for, within
};

TEST(FrameLoopWaitTest, TheLoopWaitsAsLongAsNothingIsDue)
{
    const double frame = 1.0 / 60;
    const std::vector<Case> cases = {
        {"the frame changed", true, false, 0, 0, frame},
        {"a tween runs", false, true, 0, 0, frame},
        {"a timer is due soon", false, false, 0.05, 0.04, 0.05},
        {"nothing at all", false, false, 0, 0.09, 0.1},
        {"a timer far away", false, false, 5.0, 0.09, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::StaticState::ResetAll();
        eng::Engine::Config config;
        config.fixedStep = false;
        eng::Engine engine(config);
        std::vector<double> waits;
        engine.SetWaitHook([&](double s) { waits.push_back(s); });
        engine.SetRenderHook([&] { engine.SetFrameChanged(c.frameChanged); });
        Host* host = eng::GameObject::Create("Host")->AddComponent<Host>();
        if (c.taskSeconds > 0) host->StartTask(WaitReal(c.taskSeconds));
        float value = 0;
        if (c.tween) eng::Tweens::Float(0, 1, 100, [&](float v) { value = v; });
        int frames = 0;
        engine.Run([&] { return ++frames <= 5; });
        ASSERT_FALSE(waits.empty());
        const double longest = *std::max_element(waits.begin(), waits.end());
        EXPECT_GE(longest, c.least);
        EXPECT_LE(longest, c.most + 1e-6);
    }
    eng::StaticState::ResetAll();
}

}  // namespace
