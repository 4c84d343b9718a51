/*
 * Gives each event a fixed number and declares the lookup from that number to its wire name. The
 * numbers run from 0 without gaps because GameEventsNamesName indexes its table with them.
 */
#pragma once

#include <string_view>

// The game events; the name on the wire is the enumerator's name.
enum class GameEventsNames
{
    // Add a new event at the end, with its string in the same place of the table and the count
    // raised; inserting one in the middle would shift the names of those after it.
    video_ads_available = 0,
    video_ads_started = 1,
    video_ads_watch = 2,
    ad_interstitial_start = 3,
    ad_interstitial_show = 4,
    ad_interstitial_fail = 5,
    ad_rewarded_start = 6,
    ad_rewarded_show = 7,
    ad_rewarded_fail = 8,
    inapp_purchase_started = 9,
    inapp_purchase_failed = 10,
    inapp_purchase_cancelled = 11,
    inapp_purchase_completed = 12,
    rate_us_popup_show = 13,
    rate_us = 14,
    level_start = 15,
    level_finish = 16,
    game_start_level = 17,
    game_complete_level = 18,
    game_complete_step = 19,
    game_fail_level = 20,
    tutorial_complete_step = 21,
    game_entered_pushchecker = 22,
    life_lose_popup = 23,
    level_lose_popup = 24,
    shop_buy = 25,
    chest_reward = 26,
    game_started = 27,
    popup_show = 28,
    daily_reward = 29,
    offer_show_popup = 30,
    shop_open = 31,
    shop_close = 32,
    game_increase_currency = 33,
    game_decrease_currency = 34,
    level_state = 35,
    settings = 36,
    activity = 37,
    session = 38,
    privacy_policy_accepted = 39,
    privacy_settings_saved = 40,
    bi_install = 41,
    ab_group_main = 42,
    app_revenue = 43,
    user_props_debug = 44,
};

// The last value plus one (44 + 1); it sizes the name table and bounds the lookup.
inline constexpr int GameEventsNamesCount = 45;

// The wire name; a value outside the catalogue gives an empty name.
std::string_view GameEventsNamesName(GameEventsNames name);
