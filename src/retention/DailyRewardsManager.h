#pragma once

#include "retention/GiftRewardsConfig.h"

#include "engine/core/DateTime.h"
#include "engine/objects/Component.h"

#include <cstdint>
#include <memory>
#include <optional>

// The free-gift clock of the gifts screen: when the next free gift may be taken, the rewards drawn
// from the gift table, and the reminder for that moment, scheduled when the app loses focus.
class DailyRewardsManager : public eng::Component
{
public:
    static constexpr const char* SAVEDATA_FREE_GIFT_NEXT_DATE = "savedata_free_gift_next_date";
    static constexpr const char* SAVEDATA_FREE_GIFT_NEXT_DATE_NORM = "savedata_free_gift_next_date_norm";

    static std::shared_ptr<GiftRewardsConfig> s_GiftsRewardsConfig;
    static eng::DateTime s_freeGiftNextDate;     // UTC
    static int64_t s_freeGiftNextDateTicks;      // -1: not read yet

    // UTC moment from which the next free gift may be taken (read once, then kept).
    static eng::DateTime FreeGiftNextDate();
    // The free gift was taken: the next one is due after the configured interval.
    static void UpdateFreeGiftNextRecieveDate();
    static std::shared_ptr<IGiftRewards> GetRewardForFreeGift();
    static std::shared_ptr<IGiftRewards> GetRewardForAdsGift();
    static void LoadConfig();

    // When the gift reminder would go off (local time, moved into 08:00-22:59), or none when it is
    // already past.
    static std::optional<eng::DateTime> GiftReminderTime();

    void InitPush();

protected:
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;
};
