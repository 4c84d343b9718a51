/*
 * Checks tweens and sequences by advancing a real engine in frames of 1/60 s and comparing the
 * animated values with the positions expected at that time. Values are mostly plain floats reached
 * through a getter and a setter, with linear easing, so the expected value is simply the elapsed
 * share of the range. Callback counters show that events fire the right number of times and stop
 * after a kill. Tweens live in static state shared by all tests, which is why the fixture clears
 * it before and after each one.
 */
#include "engine/Engine.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/objects/GameObject.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using eng::Ease;
using eng::Sequence;
using eng::Tween;
using eng::Tweens;

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { eng::StaticState::ResetAll(); }
    void TearDown() override { eng::StaticState::ResetAll(); }

    // Frames of 1/60 s, so `seconds` must be a multiple of 1/60.
    void Run(double seconds) { engine.RunFrames(static_cast<int>(std::lround(seconds * 60))); }

    // Both lambdas keep the raw pointer, so the float must stay alive for as long as the tween can
    // still be updated.
    Tween FloatTween(float* v, float end, float duration)
    {
        return Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, end, duration).SetEase(Ease::Linear);
    }

    eng::Engine engine;
};

TEST_F(TweenTest, ValueMovesFromItsStartToItsEnd)
{
    float v = 10;
    int updates = 0, completes = 0;
    Tween t = FloatTween(&v, 20, 1.0f).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; });
    Run(0.5);
    EXPECT_NEAR(v, 15, 1e-3f);
    EXPECT_TRUE(t.IsPlaying());
    Run(0.5);
    EXPECT_FLOAT_EQ(v, 20);
    EXPECT_EQ(completes, 1);
    // One update for each of the 60 frames, the completing one included.
    EXPECT_EQ(updates, 60);
    // A completed tween is released by default, so its handle turns inactive and the extra half
    // second below brings no second completion.
    EXPECT_FALSE(t.IsActive());
    Run(0.5);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, StartIsReadWhenTheDelayEnds)
{
    float v = 0;
    FloatTween(&v, 100, 1.0f).SetDelay(0.5f);
    Run(0.25);
    v = 50; // changed while the tween waits
    Run(0.25);
    EXPECT_FLOAT_EQ(v, 50);
    Run(0.5);
    // Halfway from 50 to 100. Had the start been read at creation, the value would be 50 here.
    EXPECT_NEAR(v, 75, 1e-3f);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad)
{
    float v = 0;
    Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
    Run(0.5);
    // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75, where a linear tween would give 0.5.
    EXPECT_NEAR(v, 0.75f, 1e-3f);
}

TEST_F(TweenTest, YoyoLoopsPlayForwardThenBack)
{
    float v = 0;
    int steps = 0, completes = 0;
    FloatTween(&v, 10, 1.0f).SetLoops(3, eng::LoopType::Yoyo).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
    Run(0.5);
    EXPECT_NEAR(v, 5, 1e-3f);
    // Now at 1.25 s, a quarter into the second loop, which runs from 10 down to 0.
    Run(0.75);
    EXPECT_NEAR(v, 7.5f, 1e-3f); // on its way back
    EXPECT_EQ(steps, 1);
    Run(1.0);
    EXPECT_NEAR(v, 2.5f, 1e-3f); // third loop, forward again
    Run(0.75);
    // An odd number of loops finishes on a forward pass, so the value rests at the end and not at
    // the start.
    EXPECT_FLOAT_EQ(v, 10);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, EndlessRestartLoops)
{
    float v = 0;
    int completes = 0;
    Tween t = FloatTween(&v, 4, 1.0f).SetLoops(-1).OnComplete([&] { ++completes; });
    Run(10.25);
    // 10.25 s is a quarter into the eleventh loop, and a quarter of 4 is 1. Had the loops added
    // up, the value would be far higher.
    EXPECT_NEAR(v, 1, 1e-3f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, SequenceTimeline)
{
    float a = 0, b = 0, c = 0, d = 0;
    std::vector<std::string> marks;
    Sequence s = Sequence::Create();
    // Append places a tween at the current end of the timeline, while Join starts it together with
    // the tween appended last.
    s.Append(FloatTween(&a, 1, 1.0f));                         // 0 .. 1
    s.Join(FloatTween(&b, 1, 0.5f));                           // 0 .. 0.5
    s.AppendInterval(0.5f);                                    // 1 .. 1.5
    s.AppendCallback([&] { marks.push_back("cb@" + std::to_string(eng::Time::frameCount())); });
    s.Append(FloatTween(&c, 1, 1.0f));                         // 1.5 .. 2.5
    s.Join(FloatTween(&d, 1, 0.5f).SetDelay(0.5f));            // 2.0 .. 2.5 (its delay offsets it)
    // Insert takes an absolute time and leaves the end of the timeline where it is, so the call
    // made last fires first.
    s.Insert(0.25f, Tweens::DelayedCall(0, [&] { marks.push_back("insert"); }));
    s.OnComplete([&] { marks.push_back("done"); });
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);

    struct Probe {
        double at;
        float a, b, c, d;
    };
    const Probe probes[] = {
        {0.25, 0.25f, 0.5f, 0, 0}, {0.75, 0.75f, 1, 0, 0}, {1.25, 1, 1, 0, 0},
        {1.75, 1, 1, 0.25f, 0},    {2.25, 1, 1, 0.75f, 0.5f}, {2.5, 1, 1, 1, 1},
    };
    double now = 0;
    for (const Probe& p : probes) {
        // Probe times are absolute but Run moves forward by a difference, so the probes must be in
        // rising order.
        Run(p.at - now);
        now = p.at;
        EXPECT_NEAR(a, p.a, 1e-3f) << p.at;
        EXPECT_NEAR(b, p.b, 1e-3f) << p.at;
        EXPECT_NEAR(c, p.c, 1e-3f) << p.at;
        EXPECT_NEAR(d, p.d, 1e-3f) << p.at;
    }
    // The callback stands at 1.5 s, which is frame 90.
    EXPECT_EQ(marks, (std::vector<std::string>{"insert", "cb@90", "done"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, SequenceRestartLoopsReplayFromTheStart)
{
    float a = 0;
    int callbacks = 0;
    Sequence s = Sequence::Create();
    s.Append(FloatTween(&a, 1, 1.0f)).AppendCallback([&] { ++callbacks; }).SetLoops(-1);
    Run(1.5);
    // Half a second into the second loop: the nested tween was put back to its start and played
    // again.
    EXPECT_NEAR(a, 0.5f, 1e-3f);
    Run(2.0);
    EXPECT_NEAR(a, 0.5f, 1e-3f);
    // The callback sits at the very end of the timeline, so it must fire before each loop wraps.
    // After 3.5 s that has happened at 1, 2 and 3 s.
    EXPECT_EQ(callbacks, 3);
}

TEST_F(TweenTest, SequenceYoyoPlaysItsTimelineBackwards)
{
    float a = 0, b = 0;
    Sequence s = Sequence::Create();
    s.Append(FloatTween(&a, 1, 1.0f)).Append(FloatTween(&b, 1, 1.0f)).SetLoops(2, eng::LoopType::Yoyo);
    Run(2.5); // half a second back from the end
    // On the way back b unwinds first, from 2 s to 1 s of the timeline, and a keeps its end value
    // until b has returned to 0.
    EXPECT_NEAR(a, 1, 1e-3f);
    EXPECT_NEAR(b, 0.5f, 1e-3f);
    Run(1.0);
    EXPECT_NEAR(a, 0.5f, 1e-3f);
    EXPECT_NEAR(b, 0, 1e-3f);
    Run(0.5);
    EXPECT_NEAR(a, 0, 1e-3f);
    EXPECT_FALSE(s.IsActive());
}

// Only its address matters: it is the key by which KillTarget finds tweens and sequences.
int g_target;

TEST_F(TweenTest, KilledTweensNeverCallBack)
{
    struct Killer {
        const char* name;
        std::function<void(Tween&, Sequence&)> kill;
    };
    const Killer killers[] = {
        {"tween", [](Tween& t, Sequence&) { t.Kill(); }},
        {"sequence", [](Tween&, Sequence& s) { s.Kill(); }},
        {"target", [](Tween&, Sequence&) { Tweens::KillTarget(&g_target); }},
        {"all", [](Tween&, Sequence&) { Tweens::KillAll(); }},
    };
    for (const Killer& k : killers) {
        eng::StaticState::ResetAll();
        float v = 0, w = 0;
        int calls = 0;
        Tween t = FloatTween(&v, 1, 1.0f).SetTarget(&g_target).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
        Sequence s = Sequence::Create();
        // The nested tween has a completion callback of its own, so a sequence left running adds
        // two calls.
        s.Append(FloatTween(&w, 1, 1.0f).OnComplete([&] { ++calls; })).SetTarget(&g_target).OnComplete([&] { ++calls; });
        Run(0.5);
        const int before = calls;
        // Snapshot taken before the kill; a value that still equals it a second later shows that
        // its tween stopped where it was.
        const float vAt = v, wAt = w;
        k.kill(t, s);
        Run(1.0);
        // Made a std::string so that the comparisons below look at the text and not at pointers.
        const std::string name = k.name;
        if (name != "sequence") {
            EXPECT_FLOAT_EQ(v, vAt) << name;
        }
        if (name != "tween") {
            EXPECT_FLOAT_EQ(w, wAt) << name;
        }
        // What keeps running: the sequence's two completions, or the tween's last 30 updates and its completion.
        const int expectedAfter = name == "tween" ? 2 : name == "sequence" ? 30 + 1 : 0;
        EXPECT_EQ(calls - before, expectedAfter) << k.name;
    }
}

// A sequence killed in the frame it was made, before the pool has run an update: its tweens must go
// back to the pool once, so the tweens made next each get a slot of their own.
TEST_F(TweenTest, SequenceKilledInItsFirstFrameFreesItsTweensOnce)
{
    struct Killer {
        const char* name;
        std::function<void(Sequence&)> kill;
    };
    const Killer killers[] = {
        {"sequence", [](Sequence& s) { s.Kill(); }},
        {"target", [](Sequence&) { Tweens::KillTarget(&g_target); }},
        {"all", [](Sequence&) { Tweens::KillAll(); }},
        {"kill then reset", [](Sequence& s) {
             s.Kill();
             // The reset comes after the kill has freed the tweens, and must not free them again.
             eng::StaticState::ResetAll();
         }},
    };
    for (const Killer& k : killers) {
        eng::StaticState::ResetAll();
        float w = 0;
        Sequence s = Sequence::Create();
        // No frame runs between this line and the kill, so the sequence and its two nested tweens
        // are still as they were created.
        s.Append(FloatTween(&w, 1, 1.0f)).Append(FloatTween(&w, 0, 1.0f)).SetTarget(&g_target);
        k.kill(s);
        EXPECT_EQ(Tweens::activeCount(), 0) << k.name;

        // Two rounds: the first reuses the freed slots, the second the slots the first gave back.
        for (int round = 0; round < 2; ++round) {
            // Three tweens at once would expose a slot handed out twice: two handles would then
            // drive one tween, and a value, the active count or the completions would come out
            // wrong.
            float a = 0, b = 0, c = 0;
            int completes = 0;
            Tween ta = FloatTween(&a, 1, 1.0f).OnComplete([&] { ++completes; });
            Tween tb = FloatTween(&b, 1, 1.0f).OnComplete([&] { ++completes; });
            Tween tc = FloatTween(&c, 1, 1.0f).OnComplete([&] { ++completes; });
            EXPECT_EQ(Tweens::activeCount(), 3) << k.name << " round " << round;
            Run(0.5);
            EXPECT_NEAR(a, 0.5f, 1e-3f) << k.name << " round " << round;
            EXPECT_NEAR(b, 0.5f, 1e-3f) << k.name << " round " << round;
            EXPECT_NEAR(c, 0.5f, 1e-3f) << k.name << " round " << round;
            EXPECT_TRUE(ta.IsPlaying() && tb.IsPlaying() && tc.IsPlaying()) << k.name << " round " << round;
            Run(0.5);
            EXPECT_EQ(completes, 3) << k.name << " round " << round;
            EXPECT_EQ(Tweens::activeCount(), 0) << k.name << " round " << round;
        }
        EXPECT_FLOAT_EQ(w, 0) << k.name; // the killed sequence never played
    }
}

TEST_F(TweenTest, KillFromItsOwnCallbackStopsAtOnce)
{
    float v = 0;
    int updates = 0, completes = 0;
    // Declared first and assigned afterwards because the callback captures it by reference and
    // needs the finished handle when it runs.
    Tween t;
    t = FloatTween(&v, 1, 1.0f)
            .OnUpdate([&] {
                if (++updates == 10)
                    t.Kill();
            })
            .OnComplete([&] { ++completes; });
    Run(2.0);
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd)
{
    float v = 0;
    int completes = 0;
    Tween t = FloatTween(&v, 8, 1.0f).OnComplete([&] { ++completes; });
    Run(0.25);
    // No tick follows: the end value is written and OnComplete is called inside Kill.
    t.Kill(true);
    EXPECT_FLOAT_EQ(v, 8);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, IndependentTweensIgnoreTimeScale)
{
    float scaled = 0, independent = 0;
    FloatTween(&scaled, 1, 1.0f);
    // With SetUpdate(true) the tween advances by real time, so it reaches half its range although
    // a time scale of 0 holds the other one still.
    FloatTween(&independent, 1, 1.0f).SetUpdate(true);
    eng::Time::SetTimeScale(0);
    Run(0.5);
    EXPECT_FLOAT_EQ(scaled, 0);
    EXPECT_NEAR(independent, 0.5f, 1e-3f);
}

TEST_F(TweenTest, TransformTweensDieWithTheirObject)
{
    eng::GameObject* go = eng::GameObject::Create("Moving");
    int completes = 0;
    Tween t = Tweens::LocalMove(go->transform(), {10, 0, 0}, 1.0f).OnComplete([&] { ++completes; });
    Run(0.5);
    // The transform itself is the target of the tween, though SetTarget was not called.
    EXPECT_TRUE(Tweens::IsTweening(go->transform()));
    eng::Object::DestroyImmediate(go);
    Run(1.0); // must not touch the freed transform
    EXPECT_FALSE(t.IsActive());
    // Dying with the object is a kill and not a completion, so OnComplete stays silent.
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, ShakeStaysWithinStrengthFadesAndReturns)
{
    eng::GameObject* go = eng::GameObject::Create("Item");
    const eng::Vector3 origin{100, 200, 5};
    go->transform()->SetLocalPosition(origin);
    bool done = false;
    Tweens::ShakePosition(go->transform(), 3.0f, 10.0f, 10, 90.0f, false, true).OnComplete([&] { done = true; });
    float firstThird = 0, lastThird = 0;
    // 180 frames are the full 3 s. The largest offsets of the first and last 60 frames are
    // compared, because a single frame may lie close to the origin at any time.
    for (int f = 0; f < 180; ++f) {
        engine.Tick();
        const eng::Vector3 p = go->transform()->localPosition();
        const float off = eng::Vector2::Distance({p.x, p.y}, {origin.x, origin.y});
        ASSERT_LE(off, 10.0f + 1e-3f);
        // The shake moves x and y only.
        ASSERT_FLOAT_EQ(p.z, origin.z);
        if (f < 60)
            firstThird = std::max(firstThird, off);
        else if (f >= 120)
            lastThird = std::max(lastThird, off);
    }
    EXPECT_TRUE(done);
    EXPECT_GT(firstThird, 5.0f);
    EXPECT_LT(lastThird, firstThird * 0.6f);
    const eng::Vector3 end = go->transform()->localPosition();
    EXPECT_FLOAT_EQ(end.x, origin.x);
    EXPECT_FLOAT_EQ(end.y, origin.y);
}

TEST_F(TweenTest, PathPassesItsWaypoints)
{
    eng::GameObject* go = eng::GameObject::Create("Flyer");
    go->transform()->SetPosition({0, 0, 0});
    const std::vector<eng::Vector3> waypoints{{100, 300, 0}, {400, 350, 0}, {600, 0, 0}};
    Tweens::Path(go->transform(), waypoints, 2.0f).SetEase(Ease::Linear);
    // Starts at a huge distance, so that the first frame always replaces it.
    std::vector<float> closest(waypoints.size(), 1e9f);
    eng::Vector3 last;
    float maxStep = 0;
    for (int f = 0; f < 120; ++f) {
        const eng::Vector3 before = go->transform()->position();
        engine.Tick();
        last = go->transform()->position();
        // The longest move in one frame serves twice: as tolerance for the waypoints, which
        // usually fall between two frames, and as the measure of even speed.
        maxStep = std::max(maxStep, eng::Vector3::Distance(before, last));
        for (size_t i = 0; i < waypoints.size(); ++i)
            closest[i] = std::min(closest[i], eng::Vector3::Distance(last, waypoints[i]));
    }
    for (size_t i = 0; i < waypoints.size(); ++i)
        EXPECT_LT(closest[i], maxStep) << "waypoint " << i; // within one frame's travel
    EXPECT_FLOAT_EQ(last.x, 600);
    EXPECT_FLOAT_EQ(last.y, 0);
    // Even speed: no frame moves much more than the average.
    const float average = (eng::Vector3::Distance({0, 0, 0}, waypoints[0]) + eng::Vector3::Distance(waypoints[0], waypoints[1])
                           + eng::Vector3::Distance(waypoints[1], waypoints[2]))
                        / 120.0f;
    // The straight legs add up to about 1023, or 8.5 per frame, so a step may be at most about
    // 13.6. The slack leaves room for a route longer than the straight legs.
    EXPECT_LT(maxStep, average * 1.6f);
}

TEST_F(TweenTest, PauseAndRestart)
{
    float v = 0;
    // Without this the tween would be released on completion and could not be restarted below.
    Tween t = FloatTween(&v, 1, 1.0f).SetAutoKill(false);
    Run(0.5);
    t.Pause();
    Run(0.5);
    EXPECT_NEAR(v, 0.5f, 1e-3f);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    // The paused half second did not count: 0.5 s before and 0.5 s after make up the full
    // duration.
    Run(0.5);
    EXPECT_FLOAT_EQ(v, 1);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive()); // kept: auto-kill is off
    t.Restart();
    // Restart writes the start value at once, before any tick, and the tween then plays without a
    // call to Play.
    EXPECT_FLOAT_EQ(v, 0);
    Run(0.25);
    EXPECT_NEAR(v, 0.25f, 1e-3f);
}

TEST_F(TweenTest, PrependShiftsWhatIsAlreadyThere)
{
    float a = 0, b = 0;
    std::vector<double> marks;
    Sequence s = Sequence::Create();
    s.Append(FloatTween(&a, 1, 0.5f));
    s.InsertCallback(0.5f, [&] { marks.push_back(eng::Time::timeAsDouble()); });
    s.Prepend(FloatTween(&b, 1, 1.0f));
    // Each prepend moves everything already placed: b ends up at 0.5 .. 1.5, a at 1.5 .. 2.0 and
    // the callback at 2.0.
    s.PrependInterval(0.5f);
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    Run(1.0);
    EXPECT_NEAR(b, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(a, 0);
    Run(0.75);
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_NEAR(a, 0.5f, 1e-3f);
    EXPECT_TRUE(marks.empty());
    Run(0.25);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_NEAR(marks[0], 2.0, 1e-3); // its 0.5 s moved behind 1.5 s of prepended time
}

TEST_F(TweenTest, HandlesOutliveResetsAsInactive)
{
    eng::Tween::SetCapacity(200, 125);
    float v = 0;
    Tween t = FloatTween(&v, 1, 1.0f);
    Sequence s = Sequence::Create();
    eng::StaticState::ResetAll();
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(s.IsActive());
    t.Kill(); // harmless
    // Appending to a dead sequence is ignored, so the new tween is not taken over and stays a
    // tween of its own.
    s.Append(FloatTween(&v, 1, 1.0f));
    EXPECT_EQ(Tweens::activeCount(), 1); // the new tween runs alone; the dead sequence took nothing
}

} // namespace
