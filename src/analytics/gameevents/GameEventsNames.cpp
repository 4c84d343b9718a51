/*
 * Maps an event to its wire name by using the enumerator's number as an index into a fixed table,
 * so the table must keep the order of GameEventsNames.
 */
#include "analytics/gameevents/GameEventsNames.h"

#include <array>

std::string_view GameEventsNamesName(GameEventsNames name)
{
    // Index 27, game_started, picks the 28th string. One string too many fails to compile, but one
    // too few leaves an empty name at the end. The views point at literals, so returned names stay
    // valid for the whole run.
    static constexpr std::array<std::string_view, GameEventsNamesCount> names = {
        "video_ads_available",
        "video_ads_started",
        "video_ads_watch",
        "ad_interstitial_start",
        "ad_interstitial_show",
        "ad_interstitial_fail",
        "ad_rewarded_start",
        "ad_rewarded_show",
        "ad_rewarded_fail",
        "inapp_purchase_started",
        "inapp_purchase_failed",
        "inapp_purchase_cancelled",
        "inapp_purchase_completed",
        "rate_us_popup_show",
        "rate_us",
        "level_start",
        "level_finish",
        "game_start_level",
        "game_complete_level",
        "game_complete_step",
        "game_fail_level",
        "tutorial_complete_step",
        "game_entered_pushchecker",
        "life_lose_popup",
        "level_lose_popup",
        "shop_buy",
        "chest_reward",
        "game_started",
        "popup_show",
        "daily_reward",
        "offer_show_popup",
        "shop_open",
        "shop_close",
        "game_increase_currency",
        "game_decrease_currency",
        "level_state",
        "settings",
        "activity",
        "session",
        "privacy_policy_accepted",
        "privacy_settings_saved",
        "bi_install",
        "ab_group_main",
        "app_revenue",
        "user_props_debug",
    };
    const int value = static_cast<int>(name);
    // Checked while still signed: 44 is the last valid index, 45 is refused, and a negative number
    // would turn huge in the size_t cast.
    if (value < 0 || value >= GameEventsNamesCount)
        return {};
    return names[static_cast<size_t>(value)];
}
