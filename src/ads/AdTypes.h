#pragma once

#include <string_view>

enum class AdTypes
{
    Rewarded = 0,
    Interstitial = 1,
    Banner = 2,
};

// "Rewarded", "Interstitial" or "Banner" (the text sent in analytics events).
std::string_view AdTypesName(AdTypes type);
