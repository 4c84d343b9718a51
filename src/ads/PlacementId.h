#pragma once

#include <string_view>

// The game moments that want an ad. The name is also the text sent in analytics events.
enum class PlacementId
{
    banner = 0,
    game_restart = 1,
    hint = 2,
    add_time = 3,
    pause_resume = 4,
    game_next_level = 5,
    game_next_level_before = 6,
    start_level_start = 7,
    no_bomb = 8,
    add_life = 9,
    victory_x3 = 10,
    add_coins = 11,
    daily_rewards = 12,
    Activity_Active = 13,
    MultiplyReward = 14,
};

constexpr int PlacementIdCount = 15;

std::string_view PlacementIdName(PlacementId placement);
