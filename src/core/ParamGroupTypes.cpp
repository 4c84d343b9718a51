/*
 * Looks up a group's name by number and falls back to the number as text.
 */
#include "core/ParamGroupTypes.h"

#include <array>
#include <string_view>

std::string ParamGroupTypesName(int value)
{
    // The position here is the enumeration value, so this order must follow ParamGroupTypes.
    static constexpr std::array<std::string_view, 18> names = {
        "not_in_cohort_group",
        "ParamsOnStart_group",
        "ADStartShowOnLevelParams_group",
        "RatePopupShowLevel_group",
        "RatePopupShowInFirstSession_group",
        "AdShowIntervalInterstitial_group",
        "BannerAdsShowAtLevel_group",
        "ModesTime_group",
        "TutorEnabled_group",
        "LevelsConfig_group",
        "WinpopupCloseButtonDelay_group",
        "ComboScale_group",
        "AdShowIntervalInterstitialByRewarded_group",
        "DailyRewards_NextRewardDateSecs_group",
        "DailyRewardsActive_group",
        "FreeHintEveryDay_group",
        "SavesDisabled_group",
        "FinishScreenWithMultiply_group",
    };
    // Both bounds are tested before the cast, as a negative value would become a huge index: 7
    // gives "ModesTime_group", while -1 and 18 come back as "-1" and "18".
    if (value >= 0 && value < static_cast<int>(names.size()))
        return std::string(names[static_cast<size_t>(value)]);
    return std::to_string(value);
}
