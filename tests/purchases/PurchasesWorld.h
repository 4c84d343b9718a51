#pragma once

// A small headless world for the purchase tests: a fresh process state with a data folder that outlives
// "launches" (NewProcess keeps it, as a relaunch of the app would), the shipped store settings with an
// instant store, the engine at 1/60 s per frame and the game events captured as they are delivered.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdsTestWorld.h"
#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "purchases/StorePurchaser.h"

#include "engine/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"
#include "engine/objects/GameObject.h"
#include "engine/sdk/PlatformSettings.h"
#include "engine/sdk/store/StoreAgent.h"
#include "engine/sdk/local/store/LocalStoreControls.h"
#include "engine/storage/PlayerPrefs.h"

namespace purchasestest {

using adstest::DeliveredEvent;
using adstest::RecordingSink;

inline int CountCalls(const std::string& call)
{
    int n = 0;
    for (const auto& c : eng::LocalStoreControls::Calls())
        n += c == call ? 1 : 0;
    return n;
}

class PurchasesWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        eng::StaticState::ResetAll();
        mDataDir = eng::Paths::UseTemporaryDataDir();
        Launch();
    }

    void TearDown() override
    {
        mEngine.reset();
        eng::StaticState::ResetAll();
    }

    // The shipped settings of the local store, answering at once, plus this test's own values.
    virtual void Settings()
    {
        eng::PlatformSettings::LoadFile(std::string(SEEKCOZY_CONTENT_DIR) + "/resources/platform.json");
        // then the data folder's own, as the game reads them at start-up
        eng::PlatformSettings::LoadFile(mDataDir + "/platform.json");
        for (const auto& [key, value] : mSettings)
            eng::PlatformSettings::ApplyOverride(key, value);
        eng::PlatformSettings::ApplyOverride("store.latency", "0");
    }

    void Launch()
    {
        Settings();
        mEngine = std::make_unique<eng::Engine>();
        auto* analytics = eng::GameObject::Create("GameEventsAnalyticsManager")->AddComponent<GameEventsAnalyticsManager>();
        analytics->SetupDI({&mSink});
    }

    // The app closed and started again on the same data folder.
    void NewProcess()
    {
        mEngine.reset();
        eng::StaticState::ResetAll();
        eng::Paths::SetDataDir(mDataDir);
        eng::PlayerPrefs::Reload();
        mSink.events.clear();
        Launch();
    }

    StorePurchaser* Purchaser()
    {
        if (!StorePurchaser::Instance)
            eng::GameObject::Create("StorePurchaser")->AddComponent<StorePurchaser>();
        return StorePurchaser::Instance;
    }

    void Run(double seconds)
    {
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i)
            mEngine->Tick();
    }
    template <typename Pred>
    bool RunUntil(Pred pred, double limitSeconds = 20.0)
    {
        for (int i = 0; i < static_cast<int>(limitSeconds * 60.0); ++i) {
            if (pred())
                return true;
            mEngine->Tick();
        }
        return pred();
    }

    bool InitialisedStore()
    {
        Purchaser();
        return RunUntil([] { return StorePurchaser::IsInitialized(); });
    }

    // Asks for the product and answers the sheet with Buy; the completion's answer, or -1 while none came.
    int BuyAndAnswer(const std::string& productId, bool pressBuy = true)
    {
        auto answer = std::make_shared<int>(-1);
        Purchaser()->buyItem(productId, [answer](bool ok) { *answer = ok ? 1 : 0; });
        if (!RunUntil([] { return eng::LocalStoreControls::Sheet().phase == eng::LocalStoreControls::SheetPhase::Choose; }, 2))
            return *answer;
        if (pressBuy)
            eng::LocalStoreControls::UserBuy();
        else
            eng::LocalStoreControls::UserCancel();
        RunUntil([&] { return *answer >= 0 || eng::LocalStoreControls::Sheet().phase == eng::LocalStoreControls::SheetPhase::Message; }, 5);
        if (eng::LocalStoreControls::Sheet().phase == eng::LocalStoreControls::SheetPhase::Message) {
            eng::LocalStoreControls::UserDismiss();
            RunUntil([&] { return *answer >= 0; }, 5);
        }
        Run(0.1);  // let the events reach the sink
        return *answer;
    }

    std::string mDataDir;
    std::vector<std::pair<std::string, std::string>> mSettings;
    std::unique_ptr<eng::Engine> mEngine;
    RecordingSink mSink;
};

}  // namespace purchasestest
