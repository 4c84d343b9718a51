/*
 * Times four engine paths apart from the game: a whole frame, a tween update, the resuming of
 * tasks and a save of preferences. Objects, tweens, tasks and preferences are reached through
 * static calls, so each benchmark resets the static state on entry, fills it, times its loop and
 * resets it again, or its load would carry over into the next one. Tweens and tasks write through
 * pointers into locals of the benchmark function, which therefore have to live until that last
 * reset.
 */
#include "engine/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/objects/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

struct Ticking : eng::Component {
    float value = 0;
    void Update() override { value += 1.0f; }
};

struct Idle : eng::Component {};

void AddComponents(int count)
{
    // Two components per object: a count of 2000 makes 1000 objects, and an odd count loses one,
    // as 5 gives 2 objects with 4 components.
    for (int i = 0; i < count / 2; ++i) {
        eng::GameObject* go = eng::GameObject::Create("Obj");
        go->AddComponent<Ticking>();
        go->AddComponent<Idle>();
    }
}

void AddTweens(int count, std::vector<float>& values)
{
    // Sized in full before any address is taken. Growing the vector later would move its storage
    // and leave the lambdas below with dangling pointers.
    values.assign(static_cast<size_t>(count), 0.0f);
    for (int i = 0; i < count; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        // Endless loops keep the number of active tweens constant however many iterations run; at
        // 1/60 s a step, one 5 s pass takes 300 updates.
        eng::Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 100.0f, 5.0f)
            .SetLoops(-1, eng::LoopType::Yoyo)
            .SetEase(eng::Ease::InOutSine);
    }
}

// One frame of the loop with 2,000 components (half of them with an Update) and 300 tweens.
void BM_FrameLoop(benchmark::State& state)
{
    eng::StaticState::ResetAll();
    eng::Engine engine;
    AddComponents(2000);
    std::vector<float> values;
    AddTweens(300, values);
    // Two untimed frames keep the first-frame work of the new objects out of the measurement.
    engine.RunFrames(2);
    for (auto _ : state)
        engine.Tick();
    eng::StaticState::ResetAll();
}
BENCHMARK(BM_FrameLoop)->Unit(benchmark::kMicrosecond);

// Cost of one tween update, per active tween.
void BM_TweenUpdate(benchmark::State& state)
{
    eng::StaticState::ResetAll();
    const int count = static_cast<int>(state.range(0));
    std::vector<float> values;
    AddTweens(count, values);
    for (auto _ : state)
        eng::Tweens::Update(1.0f / 60.0f, 1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * count);
    eng::StaticState::ResetAll();
}
BENCHMARK(BM_TweenUpdate)->Arg(300)->Arg(3000);

// Has no end of its own: each resume adds one to the counter and waits again, so the counter must
// outlive the task.
eng::Task EveryFrame(int* counter)
{
    while (true) {
        ++*counter;
        co_await eng::NextFrame();
    }
}

// Cost of resuming a waiting task, per task.
void BM_TaskResume(benchmark::State& state)
{
    eng::StaticState::ResetAll();
    eng::Engine engine;
    const int count = static_cast<int>(state.range(0));
    Idle* host = eng::GameObject::Create("Host")->AddComponent<Idle>();
    int counter = 0;
    for (int i = 0; i < count; ++i)
        host->StartTask(EveryFrame(&counter));
    for (auto _ : state) {
        // No Engine::Tick runs here, so the clock is moved on by hand to give the waiting tasks a
        // new frame.
        eng::Time::BeginFrame(1.0 / 60.0, eng::Time::realtimeSinceStartupAsDouble() + 1.0 / 60.0);
        eng::TaskScheduler::ResumeAll();
    }
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * count);
    eng::StaticState::ResetAll();
}
BENCHMARK(BM_TaskResume)->Arg(100)->Arg(1000);

// A save of a store with 200 keys (ints, floats and strings), including the flush to disk.
void BM_PrefsSave(benchmark::State& state)
{
    eng::StaticState::ResetAll();
    const std::string dir = eng::Paths::UseTemporaryDataDir();
    for (int i = 0; i < 200; ++i) {
        const std::string key = "key_" + std::to_string(i);
        if (i % 3 == 0)
            eng::PlayerPrefs::SetInt(key, i * 17);
        else if (i % 3 == 1)
            eng::PlayerPrefs::SetFloat(key, i * 0.25f);
        else
            eng::PlayerPrefs::SetString(key, "638448111300000000 value " + std::to_string(i));
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(eng::PlayerPrefs::Save());
    eng::StaticState::ResetAll();
    // Deleted after the reset, while the store is no longer in use; the error code keeps a failed
    // delete from throwing.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_PrefsSave)->Unit(benchmark::kMicrosecond);

} // namespace
