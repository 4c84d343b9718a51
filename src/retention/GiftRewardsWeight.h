#pragma once

#include "core/IGiftRewards.h"

#include <string>

// One row of the gift table: what a box gives and how likely it is.
class GiftRewardsWeight : public IGiftRewards
{
public:
    int type_id = 0;        // RewardTypes
    std::string name;       // for the table's author only
    int weight = 0;         // relative chance
    int rewardcount = 0;    // amount given

    RewardTypes RewardType() const override { return static_cast<RewardTypes>(type_id); }
    int32_t RewardCount() const override { return rewardcount; }
};
