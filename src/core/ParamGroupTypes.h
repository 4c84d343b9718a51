#pragma once

#include <string>

// The parameter groups of the configuration that a cohort test can switch to their _B/_C variants.
enum class ParamGroupTypes
{
    not_in_cohort_group = 0,
    ParamsOnStart_group = 1,
    ADStartShowOnLevelParams_group = 2,
    RatePopupShowLevel_group = 3,
    RatePopupShowInFirstSession_group = 4,
    AdShowIntervalInterstitial_group = 5,
    BannerAdsShowAtLevel_group = 6,
    ModesTime_group = 7,
    TutorEnabled_group = 8,
    LevelsConfig_group = 9,
    WinpopupCloseButtonDelay_group = 10,
    ComboScale_group = 11,
    AdShowIntervalInterstitialByRewarded_group = 12,
    DailyRewards_NextRewardDateSecs_group = 13,
    DailyRewardsActive_group = 14,
    FreeHintEveryDay_group = 15,
    SavesDisabled_group = 16,
    FinishScreenWithMultiply_group = 17,
};

// The enumeration name; a value without a name prints as its number.
std::string ParamGroupTypesName(int value);
