/*
 * Checks how the gift tables are parsed and how a reward is drawn from them by weight. The tables
 * arrive as JSON text, or from the content directory in the last test, and draws go through the
 * two list getters or straight through GetRewardFromList. The fixture resets the engine's static
 * state around every test and seeds the shared random generator.
 */
#include "retention/GiftRewardsConfig.h"

#include "engine/core/LogCapture.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/StaticState.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class GiftRewardsConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        eng::StaticState::ResetAll();
        // The fixed seed makes the drawn shares repeat from run to run.
        eng::Random::InitState(20261225);
    }
    void TearDown() override { eng::StaticState::ResetAll(); }
    eng::LogCapture log{true};
};

TEST_F(GiftRewardsConfigTest, RowsAreDrawnInProportionToTheirWeights)
{
    // Every row has its own rewardcount, so the count alone tells which row was drawn; type_id
    // could not, since two rows share 0.
    const auto config = GiftRewardsConfig::CreateFromJSON(R"({
        "FreeGiftReward": [
            {"type_id": 2, "name": "a", "weight": 1, "rewardcount": 10},
            {"type_id": 0, "name": "never", "weight": 0, "rewardcount": 99},
            {"type_id": 0, "name": "b", "weight": 1, "rewardcount": 1},
            {"type_id": 1, "name": "c", "weight": 2, "rewardcount": 2}
        ]})");
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(config->FreeGiftReward.size(), 4u);
    constexpr int kDraws = 40000;
    std::map<int, int> byCount;
    for (int i = 0; i < kDraws; ++i) {
        const std::shared_ptr<IGiftRewards> r = config->GetRewardForFreeGift();
        ASSERT_NE(r, nullptr);
        ++byCount[r->RewardCount()];
    }
    EXPECT_EQ(byCount.count(99), 0u) << "a row of weight 0 is never drawn";
    // The weights add up to 4, so the shares are 2/4 and 1/4. The tolerance of 0.015 is 600 of the
    // 40000 draws, about six standard deviations for a share of one half.
    EXPECT_NEAR(byCount[2] / double(kDraws), 0.50, 0.015) << "weights 1, 1, 2 give the third half of the draws";
    EXPECT_NEAR(byCount[10] / double(kDraws), 0.25, 0.015);
    EXPECT_NEAR(byCount[1] / double(kDraws), 0.25, 0.015);
}

TEST_F(GiftRewardsConfigTest, AnEmptyOrDamagedTableGivesNoRewardAndADamagedRowCostsOnlyItself)
{
    EXPECT_EQ(GiftRewardsConfig::CreateFromJSON("{ not json"), nullptr);
    EXPECT_TRUE(log.Contains("[GiftRewardsConfig::CreateFromJSON] Wrong json format!!!"));

    // The first four ads rows are each dropped for their own reason: a type given as text, a type
    // number of 7, a negative weight, and an entry that is no object.
    const auto config = GiftRewardsConfig::CreateFromJSON(R"({
        "FreeGiftReward": [],
        "AdsGiftReward": [
            {"type_id": "coins", "weight": 5, "rewardcount": 5},
            {"type_id": 7, "weight": 5, "rewardcount": 5},
            {"type_id": 1, "weight": -3, "rewardcount": 5},
            "a row",
            {"type_id": 1, "name": "life", "weight": 4, "rewardcount": 3}
        ]})");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->GetRewardForFreeGift(), nullptr) << "nothing to draw from an empty list";
    ASSERT_EQ(config->AdsGiftReward.size(), 1u);
    const std::shared_ptr<IGiftRewards> r = config->GetRewardForAdsGift();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->RewardType(), RewardTypes::Life);
    EXPECT_EQ(r->RewardCount(), 3);

    // This list is not empty, yet it has no weight to draw by, and that too must give null.
    const GiftRewardsConfig::List weightless{std::make_shared<GiftRewardsWeight>()};
    EXPECT_EQ(GiftRewardsConfig::GetRewardFromList(weightless), nullptr);
}

TEST_F(GiftRewardsConfigTest, TheShippedTableLoadsWithBothLists)
{
    eng::Paths::SetContentDir(SEEKCOZY_CONTENT_DIR);
    const auto config = GiftRewardsConfig::LoadConfig();
    ASSERT_NE(config, nullptr);
    EXPECT_NE(config->GetRewardForFreeGift(), nullptr);
    EXPECT_NE(config->GetRewardForAdsGift(), nullptr);
}

} // namespace
