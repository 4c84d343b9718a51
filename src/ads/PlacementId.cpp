/*
 * Maps each placement to its text name, used in logs and in show requests.
 */
#include "ads/PlacementId.h"

// The interstitial and rewarded units pass these names to the network, so changing one changes the
// placement the network is asked for. The views point at string literals and stay valid.
std::string_view PlacementIdName(PlacementId placement)
{
    switch (placement) {
    case PlacementId::banner: return "banner";
    case PlacementId::game_restart: return "game_restart";
    case PlacementId::hint: return "hint";
    case PlacementId::add_time: return "add_time";
    case PlacementId::pause_resume: return "pause_resume";
    case PlacementId::game_next_level: return "game_next_level";
    case PlacementId::game_next_level_before: return "game_next_level_before";
    case PlacementId::start_level_start: return "start_level_start";
    case PlacementId::no_bomb: return "no_bomb";
    case PlacementId::add_life: return "add_life";
    case PlacementId::victory_x3: return "victory_x3";
    case PlacementId::add_coins: return "add_coins";
    case PlacementId::daily_rewards: return "daily_rewards";
    case PlacementId::Activity_Active: return "Activity_Active";
    case PlacementId::MultiplyReward: return "MultiplyReward";
    }
    // Reached only by a value outside the listed placements.
    return "";
}
