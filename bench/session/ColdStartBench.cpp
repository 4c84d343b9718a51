// From launch to the first frame in which the start screen takes taps, headless: the splash, the
// main scene built in code, player state and configuration, the fake progress, the curtain and the
// menu's fade-in. A returning player (level 2) is launched, so the start screen is what comes first.
#include <benchmark/benchmark.h>

#include "MainSceneBuilder.h"
#include "AppContext.h"

#include "ui/StartPauseScreen.h"

#include "engine/backend/headless/HeadlessSession.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"
#include "engine/sdk/PlatformSettings.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"

#include <memory>

namespace {

bool MenuLive()
{
    return StartPauseScreen::IsShowing() && StartPauseScreen::instance->startContinueBtn &&
           StartPauseScreen::instance->startContinueBtn->interactable;
}

void BM_ColdStart(benchmark::State& state)
{
    eng::Log::SetStderrLevel(eng::LogLevel::Error);
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        eng::StaticState::ResetAll();
        eng::Paths::UseTemporaryDataDir();
        eng::Paths::SetContentDir(SEEKCOZY_CONTENT_DIR);
        eng::PlatformSettings::MutableInternet().probeUrl = "http://127.0.0.1:1/";
        eng::PlayerPrefs::Reload();
        eng::PlayerPrefs::SetInt("qiullmoss_seekcozy_game_state", 1);
        eng::PlayerPrefs::SetInt("qiullmoss_seekcozy_level", 2);
        eng::PlayerPrefs::Save();
        state.ResumeTiming();

        auto session = std::make_unique<eng::HeadlessSession>();
        AppOptions options;
        AppContext context{options, session->platform(), &session->script(), [](const std::string&) {}};
        MainSceneBuilder::Build(context);
        frames = 0;
        while (!MenuLive() && frames < 60 * 30) {
            session->RunFrames(1);
            ++frames;
        }
        // the first interactive frame is drawn as well
        benchmark::DoNotOptimize(session->Capture());

        state.PauseTiming();
        if (!MenuLive())
            state.SkipWithError("the start screen never took taps");
        eng::StaticState::ResetAll();
        session.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}

} // namespace

BENCHMARK(BM_ColdStart)->Unit(benchmark::kMillisecond)->Iterations(5);
