/*
 * Keeps the time of the next free gift in two saved forms: UTC ticks, which tell when a gift may
 * be taken, and whole local seconds since 1970, from which the reminder is worked out.
 * UpdateFreeGiftNextRecieveDate writes both together. The date and the gift table are loaded on
 * first use and then held in statics, which the registered resets clear. Leaving the app turns the
 * local form into a push, if pushes are switched on.
 */
#include "retention/DailyRewardsManager.h"

#include "core/GlobalGameData.h"
#include "localization/LocalizationManager.h"
#include "retention/PushNotifyManager.h"

#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/device/Application.h"
#include "engine/storage/PlayerPrefs.h"

#include <cmath>

std::shared_ptr<GiftRewardsConfig> DailyRewardsManager::s_GiftsRewardsConfig;
eng::DateTime DailyRewardsManager::s_freeGiftNextDate;
int64_t DailyRewardsManager::s_freeGiftNextDateTicks = -1;

namespace {
const bool kResetRegistered = [] {
    eng::StaticState::Register([] {
        DailyRewardsManager::s_GiftsRewardsConfig.reset();
        DailyRewardsManager::s_freeGiftNextDate = eng::DateTime();
        DailyRewardsManager::s_freeGiftNextDateTicks = -1;
    });
    return true;
}();

// Remembers the attempt even when it gave no table, so a missing or broken one is read and logged
// once, not at every gift.
bool s_configTried = false;
const bool kConfigResetRegistered = eng::StaticState::Register([] { s_configTried = false; });

const eng::DateTime kEpoch = eng::DateTime::FromDate(1970, 1, 1);
} // namespace

eng::DateTime DailyRewardsManager::FreeGiftNextDate()
{
    if (s_freeGiftNextDateTicks < 0) {
        // With no readable date the gift counts as due ten minutes ago, so it can be taken at
        // once. This fallback is kept in memory but not saved.
        const eng::DateTime fallback = eng::Clock::UtcNow().AddMinutes(-10);
        const std::string saved = eng::PlayerPrefs::GetString(SAVEDATA_FREE_GIFT_NEXT_DATE);
        s_freeGiftNextDate = eng::DateTime::ParseTicks(saved).value_or(fallback);
        s_freeGiftNextDateTicks = s_freeGiftNextDate.Ticks();
    }
    return s_freeGiftNextDate;
}

void DailyRewardsManager::UpdateFreeGiftNextRecieveDate()
{
    const double secs = GlobalGameData::DailyRewards_NextRewardDateSecs();
    s_freeGiftNextDate = eng::Clock::UtcNow().AddSeconds(secs);
    s_freeGiftNextDateTicks = s_freeGiftNextDate.Ticks();
    eng::PlayerPrefs::SetString(SAVEDATA_FREE_GIFT_NEXT_DATE, s_freeGiftNextDate.ToTicksString());
    // The reminder rules work on the hour the player sees, so this copy is built from local time;
    // a local due time of 2 January 1970, 00:00 would be stored as 86400.
    const eng::DateTime localDue = eng::Clock::LocalNow().AddSeconds(secs);
    const double norm = std::round(eng::DateTime::TotalSecondsBetween(kEpoch, localDue));
    eng::PlayerPrefs::SetInt(SAVEDATA_FREE_GIFT_NEXT_DATE_NORM, static_cast<int>(norm));
    eng::PlayerPrefs::Save();
}

void DailyRewardsManager::LoadConfig()
{
    if (s_GiftsRewardsConfig || s_configTried)
        return;
    s_configTried = true;
    s_GiftsRewardsConfig = GiftRewardsConfig::LoadConfig();
}

std::shared_ptr<IGiftRewards> DailyRewardsManager::GetRewardForFreeGift()
{
    LoadConfig();
    return s_GiftsRewardsConfig ? s_GiftsRewardsConfig->GetRewardForFreeGift() : nullptr;
}

std::shared_ptr<IGiftRewards> DailyRewardsManager::GetRewardForAdsGift()
{
    LoadConfig();
    return s_GiftsRewardsConfig ? s_GiftsRewardsConfig->GetRewardForAdsGift() : nullptr;
}

std::optional<eng::DateTime> DailyRewardsManager::GiftReminderTime()
{
    const eng::DateTime now = eng::Clock::LocalNow();
    // With nothing saved the time is ten seconds ago: by day that gives no reminder, while at
    // night the move below puts it at 08:00.
    eng::DateTime due = eng::PlayerPrefs::HasKey(SAVEDATA_FREE_GIFT_NEXT_DATE_NORM)
                            ? kEpoch.AddSeconds(eng::PlayerPrefs::GetInt(SAVEDATA_FREE_GIFT_NEXT_DATE_NORM, 0))
                            : now.AddSeconds(-10);
    // Nobody is woken by a reminder: night-time ones move to 08:00.
    if (due.Hour() < 8)
        due = due.Date().AddHours(8);
    else if (due.Hour() == 23)
        due = due.Date().AddDays(1).AddHours(8);
    // This test has to follow the move, which can bring a past time back into the future: due at
    // 06:00 and asked at 07:00, the reminder becomes 08:00 and stands. A time of 23:40 on the 5th
    // becomes 08:00 on the 6th.
    if (due < now)
        return std::nullopt;
    return due;
}

void DailyRewardsManager::InitPush()
{
    if (!GlobalGameData::DailyRewards_ActivatePush())
        return;
    const std::optional<eng::DateTime> due = GiftReminderTime();
    if (!due)
        return;
    PushNotifyManager::SchedulePush(LocalizationManager::GetLocaByKey("key_dailyrewardpush_title"),
                                    LocalizationManager::GetLocaByKey("key_dailyrewardpush_descr"), *due);
    eng::Log::Info(eng::Format("[DailyRewardsManager::SchedulePush] dt:{0}", due->ToString()));
}

void DailyRewardsManager::OnApplicationFocus(bool hasFocus)
{
    if (!hasFocus)
        InitPush();
}

void DailyRewardsManager::OnApplicationQuit()
{
    // Closing the game from the front counts as leaving it: the reminder is set as on a focus loss.
    if (eng::Application::isFocused())
        InitPush();
}
