#pragma once

#include "retention/GiftRewardsWeight.h"

#include <memory>
#include <string>
#include <vector>

// The weighted gift table "rewards/gifts_rewards": one list for the free box, one for the boxes
// opened by an advertisement.
class GiftRewardsConfig
{
public:
    using List = std::vector<std::shared_ptr<GiftRewardsWeight>>;

    static constexpr const char* kResourcePath = "rewards/gifts_rewards";

    List FreeGiftReward;
    List AdsGiftReward;

    // The table from the built-in resources, or none (logged) when it does not parse.
    static std::shared_ptr<GiftRewardsConfig> LoadConfig();
    // A table from text. A row that is not a valid reward (wrong kinds, unknown type, negative
    // weight or count) is dropped with a log line; the rest of the table stays.
    static std::shared_ptr<GiftRewardsConfig> CreateFromJSON(const std::string& text);

    // A row drawn with chances in proportion to the weights; none for an empty or weightless list.
    static std::shared_ptr<IGiftRewards> GetRewardFromList(const List& list);
    std::shared_ptr<IGiftRewards> GetRewardForFreeGift() const { return GetRewardFromList(FreeGiftReward); }
    std::shared_ptr<IGiftRewards> GetRewardForAdsGift() const { return GetRewardFromList(AdsGiftReward); }
};
