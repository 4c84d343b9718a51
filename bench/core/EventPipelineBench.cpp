// Game events built by their builders, queued with the common parameters and delivered to one sink.

#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "core/GlobalGameData.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"
#include "engine/objects/GameObject.h"
#include "engine/storage/PlayerPrefs.h"

#include <benchmark/benchmark.h>

namespace {

using M = GameEventsAnalyticsManager;

// Tallies what the manager hands over in DeliverQueued. It lives on the benchmark's stack and the
// manager is given its address, so it has to outlive the last delivery.
struct CountingSink : IGameEventsAnalytics
{
    size_t delivered = 0;
    size_t parameters = 0;
    void SendEvent(GameEventsNames, const EventParams& p, const EventParams& common) override
    {
        ++delivered;
        parameters += p.size() + common.size();
    }
};

void BM_EventPipeline(benchmark::State& state)
{
    eng::StaticState::ResetAll();
    // The directory is switched before the reload, so that the reload and the SetInt below work on
    // temporary data and not on a player's own.
    eng::Paths::UseTemporaryDataDir();
    eng::PlayerPrefs::Reload();
    eng::Log::SetStderrLevel(eng::LogLevel::Error);
    eng::Engine engine;
    eng::PlayerPrefs::SetInt("savedata_gameplay_showed", 1);
    GlobalGameData::SetLifeCount(3);
    GlobalGameData::SetCoinsCount(250);

    CountingSink sink;
    auto* manager = eng::GameObject::Create("Events")->AddComponent<M>();
    manager->SetupDI({&sink});
    manager->SetInited(true);

    const int perFrame = static_cast<int>(state.range(0));
    const M::TopWrongTaps top = {{"Lamp", 3}, {"Cup", 2}};
    int n = 0; // rotates through three builders of different weight
    for (auto _ : state) {
        // n runs on across frames while i restarts at 0, which keeps the mix of builders even for
        // any perFrame. With 16 events a frame the second one starts at n = 16, and 16 % 3 = 1
        // picks level_finish first.
        for (int i = 0; i < perFrame; ++i, ++n) {
            switch (n % 3) {
            case 0: M::SendEvent__game_complete_step("Teapot", i); break;
            case 1:
                M::SendEvent__level_finish(12, M::LevelFinishResultTypes::win, 74, 100, 1, 20, "Kitchen",
                                           ModeTypes::standart, 2, M::LevelFinishReasonTypes::win, 30, 45,
                                           M::LevelFinishVideAdsLevelSaveTypes::time_up, top);
                break;
            default: M::SendEvent__video_ads_watch(AdTypes::Rewarded, PlacementId::add_time, 12, AdShowResTypes::Watched,
                                                   true, 50);
            }
        }
        // Inside the timed loop, so a frame's time covers building, queueing and delivering its
        // events.
        manager->DeliverQueued();
    }
    benchmark::DoNotOptimize(sink.parameters);
    // Counted at the sink and not at the senders, so an event lost on the way lowers the reported
    // rate.
    state.SetItemsProcessed(static_cast<int64_t>(sink.delivered));
    state.counters["delivered"] = static_cast<double>(sink.delivered);
    eng::StaticState::ResetAll();
}

} // namespace

BENCHMARK(BM_EventPipeline)->Arg(1)->Arg(16)->Arg(256);
