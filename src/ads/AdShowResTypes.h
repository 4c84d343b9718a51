#pragma once

#include <string_view>

// The outcome of one show. Rewarded callers treat Watched and Clicked alike as an earned reward.
enum class AdShowResTypes
{
    Watched = 0,
    Canceled = 1,
    Clicked = 2,
    NotReady = 3,
};

std::string_view AdShowResTypesName(AdShowResTypes result);
