#pragma once

// A small headless world for the ads and internet-check tests: a fresh process state, a data folder
// of its own, the engine at 1/60 s per frame, the local ad network answering at once, and the game
// events captured as they are delivered.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "analytics/gameevents/GameEventsNames.h"
#include "analytics/gameevents/IGameEventsAnalytics.h"
#include "core/GameConfig.h"
#include "core/GlobalGameData.h"

#include "engine/Engine.h"
#include "engine/core/Clock.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"
#include "engine/objects/GameObject.h"
#include "engine/sdk/PlatformSettings.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/net/NetworkSettle.h"

namespace adstest {

struct DeliveredEvent {
    std::string name;
    EventParams params;

    std::string Text(const std::string& key) const
    {
        const EventValue* v = params.Find(key);
        return v ? EventValueToString(*v) : std::string("<none>");
    }
};

class RecordingSink : public IGameEventsAnalytics {
public:
    void SendEvent(GameEventsNames eventName, const EventParams& parameters, const EventParams&) override
    {
        events.push_back({std::string(GameEventsNamesName(eventName)), parameters});
    }
    std::vector<DeliveredEvent> Named(const std::string& name) const
    {
        std::vector<DeliveredEvent> out;
        for (const auto& e : events)
            if (e.name == name)
                out.push_back(e);
        return out;
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> out;
        for (const auto& e : events)
            out.push_back(e.name);
        return out;
    }
    std::vector<DeliveredEvent> events;
};

class AdsWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        eng::StaticState::ResetAll();
        eng::Paths::UseTemporaryDataDir();
        eng::Clock::SetOverride(eng::DateTime::FromDate(2030, 5, 1, 12, 0, 0));
        auto& ads = eng::PlatformSettings::MutableAds();
        ads.seed = 11;
        ads.trackNetwork = false;  // tests that want the network's own probe turn it on
        for (auto* unit : {&ads.rewarded, &ads.interstitial, &ads.banner})
            unit->loadLatency = 0.0;
        GlobalGameData::cfg = std::make_shared<GameConfig>();
        mEngine = std::make_unique<eng::Engine>();
        auto* analytics = eng::GameObject::Create("GameEventsAnalyticsManager")->AddComponent<GameEventsAnalyticsManager>();
        analytics->SetupDI({&mSink});
    }

    void TearDown() override
    {
        mEngine.reset();
        eng::StaticState::ResetAll();
        eng::Clock::ClearOverride();
    }

    // Runs frames of 1/60 s, moving the wall clock along with the frame clock.
    void Run(double seconds)
    {
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            eng::Clock::Advance(1.0 / 60.0);
            mEngine->Tick();
        }
    }
    // Like Run, but gives web requests on the worker thread real time to finish between frames.
    void RunWithNetwork(double seconds)
    {
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            eng::Clock::Advance(1.0 / 60.0);
            mEngine->Tick();
            testsupport::SettleNetwork();
        }
    }
    // Runs frames until the predicate holds, giving the web worker real time between frames; false when
    // it never did within the limit of simulated seconds (or ten seconds of real time on a busy machine).
    template <typename Pred>
    bool RunUntil(Pred pred, double limitSeconds = 30.0)
    {
        const auto realLimit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int i = 0; i < static_cast<int>(limitSeconds * 60.0); ++i) {
            if (pred())
                return true;
            if (std::chrono::steady_clock::now() > realLimit)
                break;
            eng::Clock::Advance(1.0 / 60.0);
            mEngine->Tick();
            testsupport::SettleNetwork();
        }
        return pred();
    }

    void SetLevel(int level) { GlobalGameData::SetLevel(level); }
    void OwnNoAds() { eng::PlayerPrefs::SetInt("seekcozy_purchased_no_ads", 1); }

    std::unique_ptr<eng::Engine> mEngine;
    RecordingSink mSink;
};

}  // namespace adstest
