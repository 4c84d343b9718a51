#pragma once

// The whole game headless with the wall clock pinned (local time = UTC, so times read plainly) and
// helpers for the gifts screen, the daily hint popup and the scheduled reminders.

#include "scenario/GameWorld.h"

#include "core/GlobalGameData.h"
#include "core/GameConfig.h"
#include "localization/LocalizationManager.h"
#include "retention/DailyRewardsManager.h"
#include "retention/GiftsScreen.h"
#include "retention/GiftsScreenGiftBtn.h"
#include "retention/PushNotifyManager.h"
#include "ui/DailyHintScreen.h"

#include "engine/core/Clock.h"
#include "engine/core/LogCapture.h"
#include "engine/objects/World.h"
#include "engine/sdk/notifications/LocalNotifications.h"
#include "engine/ui/CanvasGroup.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace retention_test {

class RetentionWorld : public scenario::GameWorld {
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        eng::Clock::SetOverride(start);
        eng::Clock::SetLocalOffsetOverride(0.0);
    }
    void TearDown() override
    {
        GameWorld::TearDown();
        eng::Clock::ClearOverride();
        eng::Clock::ClearLocalOffsetOverride();
    }

    // A returning player at level 2 on the start screen, with the focus interstitial out of the way.
    void LaunchToMenu(const eng::LocaleInfo& device = {"en", "US", ""})
    {
        SavedAtLevel(2);
        // as GameWorld::Launch, with the device's language
        session = std::make_unique<eng::HeadlessSession>();
        session->platform().SetLocale(device);
        root = MainSceneBuilder::BuildMainScene();
        if (GameEventsAnalyticsManager::instance)
            GameEventsAnalyticsManager::instance->SetupDI({&events});
        ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
        ASSERT_TRUE(RunUntil([] { return PushNotifyManager::s_instance && PushNotifyManager::s_instance->mNotifyCenterInited; }));
        if (GlobalGameData::cfg)
            GlobalGameData::cfg->AdsInterstitial_ActivityActive_Enabled = 0;
    }

    static void Focus(bool focused)
    {
        eng::World::BroadcastApplicationFocus(focused);
    }

    static GiftsScreen* Gifts() { return UIManager::instance->giftsScreenUI.Get(); }
    static GiftsScreenGiftBtn* Box(int i) { return Gifts()->giftBtns.at(static_cast<size_t>(i)).Get(); }
    static std::vector<GiftsScreenBtnStates> States()
    {
        std::vector<GiftsScreenBtnStates> out;
        for (const auto& b : Gifts()->giftBtns)
            out.push_back(b->CurrentState());
        return out;
    }
    static bool GiftsOpen()
    {
        GiftsScreen* g = Gifts();
        return g->gameObject()->activeInHierarchy() && g->fadeGroup && g->fadeGroup->alpha > 0.999f;
    }

    // Hints, lives and coins of the player, in RewardTypes order.
    static std::vector<int> Wallet()
    {
        return {GlobalGameData::BoosterHintCount(), GlobalGameData::LifeCount(), GlobalGameData::CoinsCount()};
    }

    // Reminders the game has handed to the notifications module; withCustom keeps the one-off ones.
    static std::vector<eng::LocalNotification> Reminders(bool withCustom = true)
    {
        std::vector<eng::LocalNotification> out;
        for (const eng::LocalNotification& n : eng::LocalNotifications::Scheduled())
            if (withCustom || n.intentData.rfind("custom_", 0) != 0)
                out.push_back(n);
        return out;
    }
    static const eng::LocalNotification* ReminderTitled(const std::vector<eng::LocalNotification>& list,
                                                        const std::string& key)
    {
        const std::string title = LocalizationManager::GetLocaByKey(key);
        for (const eng::LocalNotification& n : list)
            if (n.title == title)
                return &n;
        return nullptr;
    }

    void Save(const std::string& name)
    {
        if (const char* dir = std::getenv("SEEKCOZY_SCREEN_TOUR_DIR"))
            session->SaveScreenshot(std::string(dir) + "/" + name + ".png");
    }

    const eng::DateTime start = eng::DateTime::FromDate(2026, 5, 4, 18, 0, 0);
    eng::LogCapture log{true};
};

} // namespace retention_test
