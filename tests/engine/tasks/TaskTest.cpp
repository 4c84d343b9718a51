/*
 * Checks coroutine tasks that run on a host component: when they resume, how they wait on time and
 * on conditions, how one awaits another, and what becomes of their frames when they are stopped,
 * throw or lose their host. The task functions report through pointers to the test's own
 * variables; a test starts them, ticks the engine frame by frame and then reads those variables.
 * The fixture resets the static engine state and makes a new host before each test, so frame
 * numbers count from 0. A task that loops forever has to be stopped or reset away before the
 * variables it points at go out of scope.
 */
#include "engine/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/World.h"
#include "engine/tasks/TaskRunnerHost.h"
#include "engine/tasks/TaskScheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <string>
#include <vector>

namespace {

struct Host : eng::Component {};

// Counts live instances, to see that a stopped task frees what it holds.
struct Sentinel {
    // Meant to be a local of a coroutine: its destructor runs when the coroutine frame is
    // destroyed, so the count shows how many such frames still exist.
    explicit Sentinel(int* alive) : mAlive(alive) { ++*mAlive; }
    ~Sentinel() { --*mAlive; }
    // Not owned. The counter must outlive the frame holding the sentinel, because the destructor
    // writes through this pointer.
    int* mAlive;
};

class TaskTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // The reset comes first so that the host is created in the fresh state and not wiped with
        // the old one.
        eng::StaticState::ResetAll();
        host = eng::GameObject::Create("Host")->AddComponent<Host>();
    }
    void TearDown() override { eng::StaticState::ResetAll(); }

    // Frame (Time::frameCount) at which the task got past its wait.
    int FrameAfter(eng::Task task)
    {
        // Cleared before StartTask, because the body runs up to its first wait inside that call
        // and could store a result there. The task must write to this same field, or the loop
        // cannot see that it has finished.
        result = -1;
        host->StartTask(std::move(task));
        // The cap of 600 frames keeps a task that never finishes from hanging the test; the result
        // is then still -1, which no case expects.
        for (int i = 0; i < 600 && result < 0; ++i)
            engine.Tick();
        return result;
    }

    // Built with the fixture, before SetUp runs, and kept across the resets that some tests make
    // between cases. The host, in contrast, has to be created again after each reset before it is
    // used.
    eng::Engine engine;
    Host* host = nullptr;
    // Frame numbers are never negative here, so -1 means that the task has not got past its wait
    // yet.
    int result = -1;
};

eng::Task CountFrames(std::vector<int>* frames)
{
    for (int i = 0; i < 3; ++i) {
        frames->push_back(eng::Time::frameCount());
        co_await eng::NextFrame();
    }
    // Runs after the third wait, so a full run records four numbers, one before each wait and one
    // after the last.
    frames->push_back(eng::Time::frameCount());
}

TEST_F(TaskTest, StartsAtOnceAndResumesOncePerFrame)
{
    std::vector<int> frames;
    host->StartTask(CountFrames(&frames));
    // No tick has happened yet: StartTask itself ran the body up to its first wait.
    EXPECT_EQ(frames, (std::vector<int>{0}));
    // Two frames more than the task needs, so a resume after its end or a second resume within a
    // frame would show in the list.
    engine.RunFrames(5);
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(eng::TaskScheduler::runningCount(), 0u);
}

eng::Task WaitGame(int* result, float seconds)
{
    co_await eng::WaitSeconds(seconds);
    *result = eng::Time::frameCount();
}

eng::Task WaitReal(int* result, float seconds)
{
    co_await eng::WaitRealSeconds(seconds);
    *result = eng::Time::frameCount();
}

TEST_F(TaskTest, WaitsOfGameAndRealTime)
{
    struct Case {
        bool real;
        float timeScale;
        float seconds;
        int frame;
    };
    // With frames of 1/60 s, 1 s takes 60 frames, and at half time scale each frame adds only
    // 1/120 s of game time, so the same wait takes 120. 0.05 s is 3 frames, and a wait of 0 still
    // costs one. Real time ignores the scale, so it ends even at scale 0, where game time stands
    // still.
    const Case cases[] = {
        {false, 1.0f, 1.0f, 60}, {false, 0.5f, 1.0f, 120}, {false, 1.0f, 0.05f, 3},
        {false, 1.0f, 0.0f, 1},  {true, 0.5f, 1.0f, 60},   {true, 0.0f, 0.05f, 3},
    };
    for (const Case& c : cases) {
        // The expected values are absolute frame numbers, so each case has to start from frame 0
        // again.
        eng::StaticState::ResetAll();
        host = eng::GameObject::Create("Host")->AddComponent<Host>();
        eng::Time::SetTimeScale(c.timeScale);
        const int frame = FrameAfter(c.real ? WaitReal(&result, c.seconds) : WaitGame(&result, c.seconds));
        EXPECT_EQ(frame, c.frame) << "real=" << c.real << " scale=" << c.timeScale << " s=" << c.seconds;
    }
}

TEST_F(TaskTest, WaitUntilAndWhileAskOncePerFrame)
{
    int asked = 0;
    bool open = false;
    // The lambda captures nothing and takes its pointers as parameters, which are copied into the
    // coroutine frame; captures would stay in the closure object and not in the frame.
    auto task = [](int* asked, bool* open, int* result) -> eng::Task {
        co_await eng::WaitUntil([=] {
            ++*asked;
            return *open;
        });
        co_await eng::WaitWhile([=] { return *open; });
        *result = eng::Time::frameCount();
    };
    host->StartTask(task(&asked, &open, &result));
    engine.RunFrames(3);
    // One question for each of the three ticks, and none when the wait began.
    EXPECT_EQ(asked, 3);
    open = true;
    // Frame 4 asks once more, gets true and moves the task on to WaitWhile, which holds it through
    // frames 5 and 6 while the flag stays up.
    engine.Tick();
    EXPECT_EQ(asked, 4);
    engine.RunFrames(2);
    EXPECT_EQ(result, -1);
    open = false;
    engine.Tick();
    // The flag was lowered after frame 6, so the wait ends in frame 7.
    EXPECT_EQ(result, 7);
}

// GCC 12 destroys a lambda created inside a co_await expression twice, so a condition that owns
// something (here a shared_ptr) is refused as a temporary and accepted by name.
[[maybe_unused]] auto OwningCondition()
{
    return [p = std::make_shared<bool>(false)] { return *p; };
}
[[maybe_unused]] auto PointerCondition(bool* b)
{
    return [b] { return *b; };
}
using Owning = decltype(OwningCondition());
using NonOwning = decltype(PointerCondition(nullptr));
// is_constructible with a plain type stands for passing a temporary, and with a reference type for
// passing a named object. The refusals have to happen at compile time, since code with the double
// destruction would otherwise build and only go wrong when it runs.
static_assert(!std::is_constructible_v<eng::WaitUntil, Owning>);
static_assert(!std::is_constructible_v<eng::WaitWhile, Owning>);
static_assert(!std::is_constructible_v<eng::WaitUntil, std::function<bool()>>);
// Not callable at all, so it must be refused for that reason alone.
static_assert(!std::is_constructible_v<eng::WaitUntil, int>);
static_assert(std::is_constructible_v<eng::WaitUntil, Owning&>);
static_assert(std::is_constructible_v<eng::WaitWhile, const Owning&>);
static_assert(std::is_constructible_v<eng::WaitUntil, std::function<bool()>&>);
// A captured raw pointer owns nothing, so destroying the closure twice has no effect and the
// temporary is allowed.
static_assert(std::is_constructible_v<eng::WaitUntil, NonOwning>);
static_assert(std::is_constructible_v<eng::WaitWhile, NonOwning>);
static_assert(std::is_constructible_v<eng::WaitUntil, bool (*)()>);

// Holds `flag` in its frame and in two named conditions; reports how far it got.
eng::Task WaitOnSharedFlag(std::shared_ptr<bool> flag, int* stage)
{
    // Named, so the co_await expression creates no closure of its own. It lives in the coroutine
    // frame until the task ends and so still counts as an owner during the second wait.
    auto raised = [flag] { return *flag; };
    co_await eng::WaitUntil(raised);
    *stage = 1;
    std::function<bool()> stillRaised = [flag] { return *flag; };
    co_await eng::WaitWhile(stillRaised);
    *stage = 2;
}

TEST_F(TaskTest, ConditionsOwningASharedPtrKeepItsCountRight)
{
    // The count of `flag` must come back to the test's own reference whether the task ends or is
    // stopped in either wait; a capture destroyed twice shows as a count that falls too low (and
    // as a use after free under a sanitizer).
    struct Case {
        const char* name;
        // The stage in which to stop: 0 is the first wait, 1 the second. The task itself never
        // reports 0; its stage stays at -1 until the first wait is over.
        int stopAtStage; // -1: run to the end
    };
    const Case cases[] = {{"stopped in WaitUntil", 0}, {"stopped in WaitWhile", 1}, {"runs to the end", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::StaticState::ResetAll();
        host = eng::GameObject::Create("Host")->AddComponent<Host>();
        auto flag = std::make_shared<bool>(false);
        int stage = -1;
        const eng::TaskHandle h = host->StartTask(WaitOnSharedFlag(flag, &stage));
        engine.RunFrames(2);
        // the frame's copy, `raised` and the scheduler's copy of it
        EXPECT_EQ(flag.use_count(), 4);
        if (c.stopAtStage == 0) {
            host->StopTask(h);
            // Only the test's own reference is left, so the frame, its named condition and the
            // scheduler's copy were each released exactly once.
            EXPECT_EQ(flag.use_count(), 1);
            continue;
        }
        *flag = true;
        engine.RunFrames(2);
        EXPECT_EQ(stage, 1);
        // the frame's copy, `raised`, `stillRaised` and the scheduler's copy of that
        EXPECT_EQ(flag.use_count(), 5);
        if (c.stopAtStage == 1) {
            host->StopTask(h);
            EXPECT_EQ(flag.use_count(), 1);
            continue;
        }
        *flag = false;
        engine.RunFrames(2);
        EXPECT_EQ(stage, 2);
        EXPECT_EQ(flag.use_count(), 1);
        EXPECT_EQ(eng::TaskScheduler::runningCount(), 0u);
    }
}

eng::Task Child(std::vector<std::string>* log)
{
    log->push_back("child start");
    co_await eng::NextFrame();
    log->push_back("child end");
}

eng::Task Parent(std::vector<std::string>* log)
{
    log->push_back("parent start");
    // The child runs at once up to its own first wait. When it ends, the parent goes on in the
    // same frame, so awaiting a task adds no frame of its own.
    co_await Child(log);
    log->push_back("parent after child " + std::to_string(eng::Time::frameCount()));
    co_await Child(log);
    log->push_back("parent end");
}

TEST_F(TaskTest, AwaitingAnotherTaskRunsItAndContinuesWhenItEnds)
{
    std::vector<std::string> log;
    host->StartTask(Parent(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    // Frame 1 ends the first child, resumes the parent and starts the second child; frame 2 ends
    // that one and the parent. The third frame must add nothing.
    engine.RunFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end", "parent after child 1",
                                             "child start", "child end", "parent end"}));
}

eng::Task Holding(int* alive, int* steps)
{
    Sentinel held(alive);
    // Never ends by itself, so the sentinel goes away only when the frame is destroyed from
    // outside.
    while (true) {
        ++*steps;
        co_await eng::WaitSeconds(0.1f);
    }
}

eng::Task NestedHolding(int* alive, int* steps)
{
    Sentinel outer(alive);
    co_await Holding(alive, steps);
}

TEST_F(TaskTest, StoppingFreesWhatTheTaskHolds)
{
    struct Stopper {
        const char* name;
        std::function<void(TaskTest&, Host*, eng::TaskHandle)> stop;
    };
    const Stopper stoppers[] = {
        {"StopTask", [](TaskTest&, Host* h, eng::TaskHandle t) { h->StopTask(t); }},
        {"StopAllTasks", [](TaskTest&, Host* h, eng::TaskHandle) { h->StopAllTasks(); }},
        {"deactivate", [](TaskTest&, Host* h, eng::TaskHandle) { h->gameObject()->SetActive(false); }},
        {"deactivate parent",
         [](TaskTest&, Host* h, eng::TaskHandle) { h->gameObject()->parent()->SetActive(false); }},
        {"DestroyImmediate", [](TaskTest&, Host* h, eng::TaskHandle) { eng::Object::DestroyImmediate(h->gameObject()); }},
        {"Destroy", [](TaskTest& t, Host* h, eng::TaskHandle) {
             // Destroy takes effect later, so this case needs a tick before the task can be
             // expected to be gone. It also removes only the component, where the case before it
             // destroys the whole object.
             eng::Object::Destroy(h);
             t.engine.Tick();
         }},
    };
    for (const Stopper& s : stoppers) {
        eng::StaticState::ResetAll();
        eng::GameObject* parent = eng::GameObject::Create("Parent");
        Host* h = eng::GameObject::Create("Host", parent)->AddComponent<Host>();
        int alive = 0, steps = 0;
        const eng::TaskHandle handle = h->StartTask(NestedHolding(&alive, &steps));
        engine.RunFrames(10);
        // One sentinel in the outer frame and one in the awaited frame. Stopping the outer task
        // has to free both, as the inner frame belongs to the wait of the outer one.
        ASSERT_EQ(alive, 2) << s.name;
        EXPECT_TRUE(h->IsTaskRunning(handle));
        s.stop(*this, h, handle);
        EXPECT_EQ(alive, 0) << s.name;
        const int stepsAtStop = steps;
        // The steps are 0.1 s or about 6 frames apart, so 20 frames would show any task that still
        // ran. The host may already be destroyed here and is not touched again.
        engine.RunFrames(20);
        EXPECT_EQ(steps, stepsAtStop) << s.name;
        EXPECT_EQ(eng::TaskScheduler::runningCount(), 0u) << s.name;
    }
}

TEST_F(TaskTest, DisablingOnlyTheComponentKeepsItsTasks)
{
    int alive = 0, steps = 0;
    host->StartTask(Holding(&alive, &steps));
    host->SetEnabled(false);
    engine.RunFrames(12);
    EXPECT_EQ(alive, 1);
    // One step is taken at the start and the next after about 6 frames, so a task that had stopped
    // with the component would have stayed at 1.
    EXPECT_GE(steps, 2);
    eng::StaticState::ResetAll(); // the task points at this test's locals
    EXPECT_EQ(alive, 0);
}

TEST_F(TaskTest, StopAllTasksTouchesOnlyThatHost)
{
    Host* other = eng::GameObject::Create("Other")->AddComponent<Host>();
    int alive = 0, steps = 0;
    host->StartTask(Holding(&alive, &steps));
    host->StartTask(Holding(&alive, &steps));
    other->StartTask(Holding(&alive, &steps));
    EXPECT_EQ(alive, 3);
    host->StopAllTasks();
    EXPECT_EQ(alive, 1);
    other->StopTask(eng::TaskHandle{12345}); // unknown handle: nothing happens
    EXPECT_EQ(alive, 1);
    eng::StaticState::ResetAll(); // the task points at this test's locals
    EXPECT_EQ(alive, 0);
}

eng::Task DestroysItsHost(Host* host, int* alive, bool* reached)
{
    Sentinel s(alive);
    co_await eng::NextFrame();
    // The host goes away while this very coroutine is executing. Its frame cannot be destroyed
    // before it suspends again, because the lines below still use it.
    eng::Object::DestroyImmediate(host->gameObject());
    *reached = true; // the code after the call runs up to the next wait
    co_await eng::NextFrame();
    *reached = false;
}

TEST_F(TaskTest, ATaskMayDestroyItsOwnHost)
{
    int alive = 0;
    bool reached = false;
    host->StartTask(DestroysItsHost(host, &alive, &reached));
    engine.RunFrames(3);
    EXPECT_TRUE(reached);
    // The frame was freed after its next wait. Had it been resumed instead, reached would be false
    // again.
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(eng::World::roots().size(), 0u);
}

eng::Task Throws(bool* after)
{
    co_await eng::NextFrame();
    throw std::runtime_error("bad data");
    *after = true;
}

TEST_F(TaskTest, AnExceptionEndsTheTaskWithALogLine)
{
    eng::LogCapture log(true);
    bool after = false;
    auto outer = [](bool* after) -> eng::Task {
        co_await Throws(after);
        *after = true; // not reached either: the whole task stops
    };
    // Started without a fault handler, so the log line is the only trace of the exception.
    host->StartTask(outer(&after));
    engine.RunFrames(3);
    EXPECT_FALSE(after);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "bad data"), 1);
    EXPECT_EQ(eng::TaskScheduler::runningCount(), 0u);
}

// A fault inside an awaited task reaches the awaiting one, which may catch it and go on along
// its failure path; one that leaves the outermost task ends it with one log line and one call of
// its fault handler (a handler that throws in turn is contained as well).
TEST_F(TaskTest, AFaultReachesTheAwaitingTaskAndThenTheFaultHandler)
{
    struct Case {
        const char* what;
        bool catchInParent;
        bool handlerThrows;
    };
    for (const Case c : {Case{"caught by the parent", true, false}, Case{"left the outermost task", false, false},
                         Case{"the handler throws too", false, true}}) {
        SCOPED_TRACE(c.what);
        eng::LogCapture log(true);
        int alive = 0;
        bool after = false;
        std::string caught;
        auto outer = [](bool catchIt, bool* after, std::string* caught, int* alive) -> eng::Task {
            Sentinel held(alive);
            try {
                // An exception that ends the awaited task is thrown again here, in the parent, and
                // can be caught like one from a plain call.
                co_await Throws(after);
            } catch (const std::runtime_error& e) {
                if (!catchIt)
                    throw;
                *caught = e.what();
            }
            // Stands outside the handler because co_await is not allowed in a catch block. It also
            // shows that a parent that caught a fault can still be suspended and resumed.
            co_await eng::NextFrame();
            *after = true;
        };
        int faults = 0;
        std::string faultWhat;
        host->StartTask(outer(c.catchInParent, &after, &caught, &alive), [&, c](std::exception_ptr fault) {
            ++faults;
            try {
                std::rethrow_exception(fault);
            } catch (const std::exception& e) {
                faultWhat = e.what();
            }
            if (c.handlerThrows)
                throw std::logic_error("handler fault");
        });
        engine.RunFrames(4);
        EXPECT_EQ(alive, 0) << "the frames are freed either way";
        EXPECT_EQ(eng::TaskScheduler::runningCount(), 0u);
        if (c.catchInParent) {
            EXPECT_EQ(caught, "bad data");
            EXPECT_TRUE(after) << "the parent goes on after catching";
            EXPECT_EQ(faults, 0);
            EXPECT_EQ(log.Count(eng::LogLevel::Error, "bad data"), 0);
        } else {
            EXPECT_FALSE(after);
            EXPECT_EQ(faults, 1);
            EXPECT_EQ(faultWhat, "bad data");
            EXPECT_EQ(log.Count(eng::LogLevel::Error, "[Task] stopped by an exception: bad data"), 1);
            EXPECT_EQ(log.Count(eng::LogLevel::Error, "handler fault"), c.handlerThrows ? 1 : 0);
        }
    }
}

TEST_F(TaskTest, InactiveHostsRefuseTasks)
{
    eng::LogCapture log(true);
    int alive = 0, steps = 0;
    host->gameObject()->SetActive(false);
    // A refused start gives back a handle that tests as false.
    EXPECT_FALSE(host->StartTask(Holding(&alive, &steps)));
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "inactive"), 1);
}

TEST_F(TaskTest, RunnerHostOutlivesSceneChanges)
{
    int alive = 0, steps = 0;
    eng::TaskRunnerHost::Run(Holding(&alive, &steps));
    eng::World::LoadEmptyScene();
    engine.RunFrames(12);
    EXPECT_EQ(alive, 1);
    EXPECT_GE(steps, 2);
    // TearDown would reset too late: it runs after this function has returned, when the counters
    // the task points at are gone.
    eng::StaticState::ResetAll();
    EXPECT_EQ(alive, 0);
}

} // namespace
