// Memory of a long run: the whole game headless, played by the autoplay bot through the real
// session loop, with the peak resident size taken after the first level and after the twentieth in
// the same process. A level that stays in memory after it was played shows as growth between the
// two; the bar is at most 20 % above the figure after one level. Its own program, so nothing run
// before it in the process raises the first figure.
#include <benchmark/benchmark.h>

#include "AppContext.h"
#include "dev/Autoplay.h"
#include "MainSceneBuilder.h"

#include "engine/backend/headless/HeadlessSession.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"
#include "engine/sdk/PlatformSettings.h"
#include "engine/storage/PlayerPrefs.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr int kLevels = 20;
constexpr double kBar = 1.2;

// Peak resident set of this process so far, in MiB (VmHWM of /proc/self/status).
double PeakRssMiB()
{
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

void BM_PeakRssOverTwentyLevels(benchmark::State& state)
{
    eng::Log::SetStderrLevel(eng::LogLevel::Error);
    double afterFirst = 0.0;
    double afterLast = 0.0;
    for (auto _ : state) {
        eng::StaticState::ResetAll();
        eng::Paths::UseTemporaryDataDir();
        eng::Paths::SetContentDir(SEEKCOZY_CONTENT_DIR);
        eng::PlatformSettings::MutableInternet().probeUrl = "http://127.0.0.1:1/";
        eng::PlayerPrefs::Reload();

        auto session = std::make_unique<eng::HeadlessSession>();
        AppOptions options;
        AppContext context{options, session->platform(), &session->script(), [](const std::string&) {}};
        MainSceneBuilder::Build(context);
        Autoplay* bot = Autoplay::Attach(kLevels, 11);
        // 20 levels of at most a few minutes of game time each, with room for the screens between
        const int frameCap = kLevels * 60 * 60 * 6;
        for (int frame = 0; frame < frameCap && bot->played < kLevels; ++frame) {
            const int before = bot->played;
            session->RunFrames(1);
            if (before < 1 && bot->played >= 1)
                afterFirst = PeakRssMiB();
        }
        afterLast = PeakRssMiB();
        const int played = bot->played;
        eng::StaticState::ResetAll();
        session.reset();
        if (played < kLevels) {
            state.SkipWithError(("the bot played only " + std::to_string(played) + " levels").c_str());
            return;
        }
    }
    const double ratio = afterFirst > 0.0 ? afterLast / afterFirst : 0.0;
    state.counters["peak_rss_MiB_after_1"] = afterFirst;
    state.counters["peak_rss_MiB_after_20"] = afterLast;
    state.counters["ratio"] = ratio;
    state.SetLabel(ratio <= kBar ? "within the bar of 1.2" : "OVER the bar of 1.2");
}

} // namespace

BENCHMARK(BM_PeakRssOverTwentyLevels)->Unit(benchmark::kSecond)->Iterations(1);
