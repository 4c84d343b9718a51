#pragma once

#include <cstdint>

// The coin reward of the level just won.
struct RewardData
{
    int32_t CoinsForStars = 0;
    int32_t CoinsForTimer = 0;
};
