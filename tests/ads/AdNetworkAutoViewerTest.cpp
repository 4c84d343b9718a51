/*
 * Lets an automatic viewer answer simulated ads and checks the totals it leaves behind. The
 * fixture starts the ad network with a three-second reward countdown and counts rewarded, closed
 * and clicked events; closes of rewarded videos and interstitials go into the same counter. The
 * test shows forty rewarded videos one after another, then one interstitial, and runs the world
 * after each until no show is active.
 */
#include "engine/sdk/local/ads/AdNetworkAutoViewer.h"

#include "ads/AdsTestWorld.h"

#include "engine/sdk/ads/AdNetworkAgent.h"
#include "engine/sdk/local/ads/LocalAdNetworkControls.h"

using adstest::AdsWorld;
using eng::AdNetworkAgent;
using eng::LocalAdNetworkControls;

namespace {

class AdNetworkAutoViewerTest : public AdsWorld {
protected:
    void SetUp() override
    {
        AdsWorld::SetUp();
        eng::PlatformSettings::MutableAds().rewardedCountdown = 3.0;
        AdNetworkAgent::Init("0a1b2c3d", {eng::AdNetworkUnit::RewardedVideo, eng::AdNetworkUnit::Interstitial});
        AdNetworkAgent::OnRewardedVideoAdRewarded().Add(this, [this](eng::AdNetworkPlacement) { ++rewarded; });
        AdNetworkAgent::OnRewardedVideoAdClosed().Add(this, [this] { ++closed; });
        AdNetworkAgent::OnRewardedVideoAdClicked().Add(this, [this](eng::AdNetworkPlacement) { ++clicked; });
        AdNetworkAgent::OnInterstitialAdClosed().Add(this, [this] { ++closed; });
    }
    int rewarded = 0;
    int closed = 0;
    int clicked = 0;
};

}  // namespace

TEST_F(AdNetworkAutoViewerTest, AnswersEveryAdWithAMixOfOutcomes)
{
    auto* viewer = eng::AdNetworkAutoViewer::Attach(5, {0.3, 0.2});  // early closes come within 2.5 s, before the 3 s reward
    const int shows = 40;
    for (int i = 0; i < shows; ++i) {
        ASSERT_TRUE(RunUntil([] { return AdNetworkAgent::IsRewardedVideoAvailable(); }));
        AdNetworkAgent::ShowRewardedVideo("hint");
        ASSERT_TRUE(RunUntil([] { return !LocalAdNetworkControls::CurrentShow().active; })) << "show " << i << " never ended";
    }
    // Gives the callbacks of the last show time to arrive before the totals are compared.
    Run(0.1);
    EXPECT_EQ(closed, shows);
    EXPECT_EQ(viewer->showsAnswered(), shows);
    // Checks bounds instead of an exact count: more than 20 and fewer than 40 of the 40 shows must
    // earn the reward.
    EXPECT_GT(rewarded, shows / 2) << "most are watched to the end";
    EXPECT_LT(rewarded, shows) << "some are closed early";
    EXPECT_GT(clicked, 0);

    AdNetworkAgent::LoadInterstitial();
    Run(0.1);
    AdNetworkAgent::ShowInterstitial("game_restart");
    ASSERT_TRUE(RunUntil([] { return !LocalAdNetworkControls::CurrentShow().active; }));
    Run(0.1);
    // The shared counter already stands at 40, so the interstitial's close must bring it to 41.
    EXPECT_EQ(closed, shows + 1);
}
