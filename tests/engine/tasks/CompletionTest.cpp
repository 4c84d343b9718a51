#include "engine/Engine.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/objects/GameObject.h"
#include "engine/tasks/Completion.h"
#include "engine/tasks/TaskScheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

struct Host : eng::Component {};

class CompletionTest : public ::testing::Test {
public:
    void SetUp() override
    {
        eng::StaticState::ResetAll();
        host = eng::GameObject::Create("Host")->AddComponent<Host>();
    }
    void TearDown() override { eng::StaticState::ResetAll(); }

    eng::Engine engine;
    Host* host = nullptr;
};

// A step that answers through a callback kept by the caller, the way a screen keeps its close
// callback until the player taps.
struct PendingStep {
    std::function<void()> done;
    void Begin(std::function<void()> cb) { done = std::move(cb); }
};

// The same step written the way the flows were written before Completion, to compare against.
eng::Task FlagLoop(PendingStep* step, bool fireAtOnce, int* resumedAt)
{
    auto flag = std::make_shared<bool>(false);
    step->Begin([flag] { *flag = true; });
    if (fireAtOnce)
        step->done();
    while (!*flag)
        co_await eng::NextFrame();
    *resumedAt = eng::Time::frameCount();
}

eng::Task Awaiting(PendingStep* step, bool fireAtOnce, int* resumedAt)
{
    eng::Completion<> c;
    step->Begin(c.Callback());
    if (fireAtOnce)
        step->done();
    co_await c;
    *resumedAt = eng::Time::frameCount();
}

// Frame the task went on at, when the callback fires right away (-1) or after the given frame.
int RunUntilResumed(CompletionTest& t, eng::Task (*flow)(PendingStep*, bool, int*), int fireAfterFrame)
{
    PendingStep step;
    int resumedAt = -1;
    t.host->StartTask(flow(&step, fireAfterFrame < 0, &resumedAt));
    for (int i = 0; i < 20 && resumedAt < 0; ++i) {
        if (eng::Time::frameCount() == fireAfterFrame)
            step.done();
        t.engine.Tick();
    }
    return resumedAt;
}

TEST_F(CompletionTest, GoesOnWhenTheFlagLoopWould)
{
    // A callback that fires while the task starts costs no frame; one that fires after frame N's
    // tasks have run is seen in frame N+1, exactly as the hand-written loop sees it.
    struct Case {
        int fireAfterFrame;
        int expected;
    };
    for (const Case c : {Case{-1, 0}, Case{0, 1}, Case{3, 4}}) {
        eng::StaticState::ResetAll();
        host = eng::GameObject::Create("Host")->AddComponent<Host>();
        const int base = eng::Time::frameCount();
        const int viaLoop = RunUntilResumed(*this, FlagLoop, c.fireAfterFrame < 0 ? -1 : base + c.fireAfterFrame);
        const int loopBase = eng::Time::frameCount();
        const int viaCompletion =
            RunUntilResumed(*this, Awaiting, c.fireAfterFrame < 0 ? -1 : loopBase + c.fireAfterFrame);
        EXPECT_EQ(viaLoop - base, c.expected) << "fire after " << c.fireAfterFrame;
        EXPECT_EQ(viaCompletion - loopBase, c.expected) << "fire after " << c.fireAfterFrame;
    }
}

eng::Task AwaitValue(std::function<void(std::function<void(int)>)> begin, std::optional<int>* got)
{
    eng::Completion<int> c;
    begin(c.Callback());
    *got = co_await c;
}

TEST_F(CompletionTest, HandsBackTheCallbacksValue)
{
    std::function<void(int)> answer;
    std::optional<int> got;
    host->StartTask(AwaitValue([&](std::function<void(int)> cb) { answer = std::move(cb); }, &got));
    engine.RunFrames(2);
    EXPECT_FALSE(got.has_value());
    answer(7);
    answer(9); // a second report before the task looks: the last one counts, as with a flag and a variable
    engine.Tick();
    EXPECT_EQ(got, 9);

    got.reset();
    host->StartTask(AwaitValue([](std::function<void(int)> cb) { cb(3); }, &got));
    EXPECT_EQ(got, 3) << "an answer given at once is there without a frame's wait";
}

eng::Task AwaitAndCount(PendingStep* step, int* alive, bool* resumed)
{
    struct Held {
        int* n;
        ~Held() { --*n; }
    };
    ++*alive;
    Held held{alive};
    eng::Completion<> c;
    step->Begin(c.Callback());
    co_await c;
    *resumed = true;
}

TEST_F(CompletionTest, ACallbackOutlivingItsStoppedTaskIsHarmless)
{
    PendingStep step;
    int alive = 0;
    bool resumed = false;
    const eng::TaskHandle h = host->StartTask(AwaitAndCount(&step, &alive, &resumed));
    engine.RunFrames(2);
    ASSERT_EQ(alive, 1);
    host->StopTask(h);
    EXPECT_EQ(alive, 0) << "the stopped task's frame is freed";
    step.done(); // would write into the freed frame if the flag lived there
    engine.RunFrames(2);
    EXPECT_FALSE(resumed);

    // The same with the host destroyed outright.
    auto* other = eng::GameObject::Create("Other")->AddComponent<Host>();
    other->StartTask(AwaitAndCount(&step, &alive, &resumed));
    eng::Object::DestroyImmediate(other->gameObject());
    EXPECT_EQ(alive, 0);
    step.done();
    engine.RunFrames(2);
    EXPECT_FALSE(resumed);
}

eng::Task AwaitBounded(PendingStep* step, float seconds, bool real, int* resumedAt, bool* ended)
{
    eng::Completion<> c;
    step->Begin(c.Callback());
    *ended = real ? co_await c.WithinRealSeconds(seconds) : co_await c.WithinSeconds(seconds);
    *resumedAt = eng::Time::frameCount();
}

TEST_F(CompletionTest, ABoundedWaitEndsAtItsLimitOrAtTheCallback)
{
    // Headless frames are 1/60 s: a half-second bound gives up in the 30th frame.
    for (const bool real : {false, true}) {
        PendingStep step;
        int resumedAt = -1;
        bool ended = true;
        const int start = eng::Time::frameCount();
        host->StartTask(AwaitBounded(&step, 0.5f, real, &resumedAt, &ended));
        for (int i = 0; i < 60 && resumedAt < 0; ++i)
            engine.Tick();
        EXPECT_FALSE(ended) << (real ? "real" : "game");
        EXPECT_NEAR(resumedAt - start, 30, 1) << (real ? "real" : "game");

        resumedAt = -1;
        const int second = eng::Time::frameCount();
        host->StartTask(AwaitBounded(&step, 0.5f, real, &resumedAt, &ended));
        engine.RunFrames(5);
        step.done();
        engine.Tick();
        EXPECT_TRUE(ended);
        EXPECT_EQ(resumedAt - second, 6);
    }
}

} // namespace
