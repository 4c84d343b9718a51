#pragma once

// The whole game headless, as the app builds it: a fresh process state, a data folder of its own
// (saved keys can be written before the launch), the local ad network answering at once, the
// simulated clock at 1/60 s per frame, and taps sent through the real pointer dispatch.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MainSceneBuilder.h"

#include "analytics/AppMetricsManager.h"
#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "analytics/gameevents/GameEventsNames.h"
#include "analytics/gameevents/IGameEventsAnalytics.h"
#include "core/GlobalGameData.h"
#include "core/MainController.h"
#include "game/HOGameSceneManager.h"
#include "ui/BaseScreen.h"
#include "ui/PreloaderScreen.h"
#include "ui/StartPauseScreen.h"
#include "ui/UIManager.h"

#include "engine/backend/headless/HeadlessSession.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"
#include "engine/objects/GameObject.h"
#include "engine/sdk/PlatformSettings.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace scenario {

class RecordingSink : public IGameEventsAnalytics {
public:
    void SendEvent(GameEventsNames eventName, const EventParams&, const EventParams&) override
    {
        names.push_back(std::string(GameEventsNamesName(eventName)));
    }
    int Count(const std::string& name) const
    {
        int n = 0;
        for (const auto& e : names)
            n += e == name ? 1 : 0;
        return n;
    }
    std::vector<std::string> names;
};

class GameWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        eng::StaticState::ResetAll();
        dataDir = eng::Paths::UseTemporaryDataDir();
        eng::Paths::SetContentDir(SEEKCOZY_CONTENT_DIR);
        PrepareSettings();
        eng::PlayerPrefs::Reload();
    }
    void TearDown() override
    {
        eng::StaticState::ResetAll();
        session.reset();
    }

    static void PrepareSettings()
    {
        auto& ads = eng::PlatformSettings::MutableAds();
        ads.seed = 5;
        ads.trackNetwork = false;
        ads.rewardedCountdown = 1.0;
        for (auto* unit : {&ads.rewarded, &ads.interstitial, &ads.banner})
            unit->loadLatency = 0.0;
        // no probe leaves the machine
        eng::PlatformSettings::MutableInternet().probeUrl = "http://127.0.0.1:1/";
    }

    // A player who already played: level n, no level in progress.
    static void SavedAtLevel(int level)
    {
        eng::PlayerPrefs::SetInt("qiullmoss_seekcozy_game_state", 1);
        eng::PlayerPrefs::SetInt("qiullmoss_seekcozy_level", level);
        eng::PlayerPrefs::SetString("quillmoss_seekcozy_app_ver", GlobalGameData::AppVersion());
        eng::PlayerPrefs::Save();
    }

    // The recorder takes the game events; with withAppMetrics the scene's app-metrics sink keeps
    // getting them too, so they reach <data dir>/analytics/app_metrics.jsonl.
    void Launch(bool withAppMetrics = false, const eng::HeadlessPlatform::Options& screen = {})
    {
        session = std::make_unique<eng::HeadlessSession>(screen);
        MainController::OnLevelStartedEvent.Add(this, [this] { ++levelsStarted; });
        MainController::OnLevelFinishedEvent.Add(this, [this](FinishResults r) { results.push_back(r); });
        root = MainSceneBuilder::BuildMainScene();
        std::vector<IGameEventsAnalytics*> sinks{&events};
        if (auto* appMetrics = root->GetComponentInChildren<AppMetricsManager>(true); appMetrics && withAppMetrics)
            sinks.push_back(appMetrics);
        if (GameEventsAnalyticsManager::instance)
            GameEventsAnalyticsManager::instance->SetupDI(sinks);
    }

    void Frames(int n) { session->RunFrames(n); }
    void Seconds(float s) { session->RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }
    bool RunUntil(const std::function<bool()>& done, float maxSeconds = 30.0f)
    {
        const int frames = static_cast<int>(maxSeconds * 60.0f);
        for (int i = 0; i < frames; ++i) {
            if (done())
                return true;
            session->RunFrames(1);
        }
        return done();
    }

    // A tap on the middle of a button, through the screen and the pointer dispatch.
    bool Tap(eng::Button* button)
    {
        if (!button || !button->gameObject()->activeInHierarchy())
            return false;
        auto* rt = dynamic_cast<eng::RectTransform*>(button->transform());
        const eng::Canvas* canvas = button->gameObject()->GetComponentInParent<eng::Canvas>();
        if (!rt || !canvas)
            return false;
        eng::Vector3 c[4];
        rt->GetWorldCorners(c);
        const eng::Vector2 screen = canvas->CanvasToScreen({(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f});
        session->Tap(screen.x, screen.y);
        Frames(3);
        return true;
    }

    static bool Live(const eng::Button* b) { return b && b->gameObject()->activeInHierarchy() && b->IsInteractable(); }

    // The level takes taps: input open and the busy indicator gone.
    static bool Playable()
    {
        PreloaderScreen* busy = UIManager::GetPreloaderScreen();
        return HOGameSceneManager::CanInput() && busy && !busy->gameObject()->activeSelf();
    }

    // A popup whose window has finished opening, with this button taking taps.
    static bool Opened(const BaseScreen* screen, const eng::Button* button)
    {
        return screen->gameObject()->activeSelf() && screen->windowRt &&
               screen->windowRt->localScale().x > 0.999f && screen->windowRt->localScale().x < 1.001f && Live(button);
    }

    static bool MenuLive()
    {
        return StartPauseScreen::IsShowing() && Live(StartPauseScreen::instance->startContinueBtn.Get());
    }

    std::string dataDir;
    std::unique_ptr<eng::HeadlessSession> session;
    eng::GameObject* root = nullptr;
    RecordingSink events;
    int levelsStarted = 0;
    std::vector<FinishResults> results;
};

} // namespace scenario
