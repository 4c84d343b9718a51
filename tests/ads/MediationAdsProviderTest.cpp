/*
 * Drives MediationAdsProvider against the local ad network and checks the order of its network
 * calls, the result an ad reports, the delays between failed loads and the rules for the banner.
 * Settings meant for the first load go in before makeProvider, because Init asks for an
 * interstitial at once. A test then runs frames until ads are loaded, calls ShowAd with a callback
 * that fills an Outcome, and plays the user's part through LocalAdNetworkControls. The network's
 * record of named, timed calls is the evidence for order, load counts and delays.
 */
#include "ads/MediationAdsProvider.h"

#include <optional>

#include "ads/AdsTestWorld.h"
#include "ads/MediationAdAbstract.h"
#include "ads/MediationAd_Interstitial.h"
#include "services/GDPRManager.h"

#include "engine/sdk/ads/AdNetworkAgent.h"
#include "engine/sdk/local/ads/LocalAdNetworkControls.h"

using adstest::AdsWorld;
using eng::AdNetworkAgent;
using eng::LocalAdNetworkControls;

namespace {

class MediationAdsProviderTest : public AdsWorld {
protected:
    MediationAdsProvider* makeProvider()
    {
        auto* provider = eng::GameObject::Create("AdsProvider")->AddComponent<MediationAdsProvider>();
        provider->Init();
        return provider;
    }
    std::vector<std::string> callNames() const
    {
        std::vector<std::string> names;
        for (const auto& c : LocalAdNetworkControls::Calls())
            names.push_back(c.name);
        return names;
    }
    // Times are in call order, so the size of the list is the number of such calls and the
    // difference between neighbours is the wait between them.
    std::vector<double> callTimes(const std::string& name) const
    {
        std::vector<double> times;
        for (const auto& c : LocalAdNetworkControls::Calls())
            if (c.name == name)
                times.push_back(c.time);
        return times;
    }
    // The result stays empty until the callback runs, which tells "no callback" apart from every
    // real result.
    struct Outcome {
        std::optional<AdShowResTypes> result;
        std::string message;
    };
    // The callback keeps a reference to out, so the Outcome must live as long as the callback can
    // still run. A second call would overwrite the first result.
    IAdsProvider::ShowCompleteCallback recordInto(Outcome& out)
    {
        return [&out](AdShowResTypes r, std::string m) {
            out.result = r;
            out.message = std::move(m);
        };
    }
};

}  // namespace

TEST_F(MediationAdsProviderTest, InitCallsTheNetworkInOrderAndBuildsTheThreeUnits)
{
    for (const bool consent : {true, false}) {
        SCOPED_TRACE(consent ? "consent given" : "consent refused");
        TearDown();
        SetUp();
        // Set after SetUp has reset the static state and before makeProvider, whose first network
        // call already carries the consent.
        GDPRManager::SetAdsAccepted(consent);
        // Capturing starts before the provider exists, so lines logged during Init are included.
        eng::LogCapture log(true);
        auto* provider = makeProvider();

        // Taken with no frame run since Init, so the calls listed here were made inside it.
        auto names = callNames();
        ASSERT_GE(names.size(), 7u);
        EXPECT_EQ(names[0], consent ? "SetConsent(true)" : "SetConsent(false)");
        // rfind with position 0 only matches at the start, so this is a prefix test; the id itself
        // varies and is not compared.
        EXPECT_EQ(names[1].rfind("SetUserId(", 0), 0u);
        // "SetUserId()" is the call with nothing between the brackets, so a longer name means the
        // id is not empty.
        EXPECT_GT(names[1].size(), std::string("SetUserId()").size()) << "a user id is sent";
        // The end is exclusive: entries 2 to 6, the five calls that follow consent and user id.
        const std::vector<std::string> rest(names.begin() + 2, names.begin() + 7);
        EXPECT_EQ(rest, (std::vector<std::string>{"ShouldTrackNetworkState(true)", "SetMetaData(do_not_sell,false)",
                                                  "Init(key,rewarded,interstitial,banner)", "SetAdaptersDebug(true)",
                                                  "ValidateIntegration"}));
        EXPECT_EQ(LocalAdNetworkControls::MetaData().at("do_not_sell"), "false");
        // The interstitial unit asks for its first ad as soon as it is set up.
        ASSERT_GE(names.size(), 8u);
        EXPECT_EQ(names[7], "LoadInterstitial");

        EXPECT_EQ(log.Count(eng::LogLevel::Warning, std::string("\"consent\":") + (consent ? "true" : "false")), 1);
        EXPECT_TRUE(log.Contains("\"do_not_sell\":false"));
        EXPECT_TRUE(log.Contains("\"advertiser_tracking\":false"));
        EXPECT_TRUE(log.Contains("\"adapters_debug\":true"));

        const eng::GameObject* go = provider->gameObject();
        // The count is asserted first because the lines below index the children, whose order is
        // the order in which the units are built.
        ASSERT_EQ(go->childCount(), 3);
        EXPECT_EQ(go->GetChild(0)->name(), "RewardedVideo");
        EXPECT_EQ(go->GetChild(1)->name(), "InterstitialVideo");
        EXPECT_EQ(go->GetChild(2)->name(), "BannerAd");
    }
}

// The application key is the build's: a data folder's settings file that names another (here one the
// network refuses) changes nothing, and ads still fill.
TEST_F(MediationAdsProviderTest, TheNetworkGetsTheBuildsKeyWhateverTheDataFolderSays)
{
    // The load has to succeed, otherwise a key that was never read would make the test pass for
    // nothing. It also has to come before the provider is initialised.
    ASSERT_TRUE(eng::PlatformSettings::LoadText(R"({"ads":{"app_key":"NOT-A-KEY"}})", "data folder"));
    makeProvider();
    EXPECT_TRUE(RunUntil([] { return eng::AdNetworkAgent::IsRewardedVideoAvailable(); }));
}

TEST_F(MediationAdsProviderTest, RewardedResultTable)
{
    struct Case {
        const char* name;
        bool learnMore;
        // The reward falls somewhere between the two times used: closing at 2.0 s is too early for
        // it, closing at 5.5 s is late enough.
        double closeAfter;  // seconds after the show began
        bool rewardAfterClose;
        // A rate of 1.0 makes every show fail and 0 none, so the outcome does not depend on
        // chance.
        double showFailure;
        AdShowResTypes result;
        const char* message;
    };
    const Case cases[] = {
        {"closed_before_the_reward", false, 2.0, false, 0, AdShowResTypes::Canceled, "Canceled"},
        {"closed_after_the_reward", false, 5.5, false, 0, AdShowResTypes::Watched, "Watched"},
        {"clicked_then_closed_early", true, 2.0, false, 0, AdShowResTypes::Clicked, "Clicked"},
        {"clicked_and_rewarded_stays_clicked", true, 5.5, false, 0, AdShowResTypes::Clicked, "Clicked"},
        // The reward arrives after the close but in the same frame: it still counts, the message keeps
        // the name given at close.
        {"reward_after_close_counts", false, 5.5, true, 0, AdShowResTypes::Watched, "Canceled"},
        {"show_failed", false, 1.0, false, 1.0, AdShowResTypes::NotReady, "code: 510; descr: show failed (test network)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto& ads = eng::PlatformSettings::MutableAds();
        ads.rewardAfterClose = c.rewardAfterClose;
        ads.rewarded.showFailureRate = c.showFailure;
        auto* provider = makeProvider();
        // Six frames are enough for a load, because the fixture sets the load latency of the units
        // to zero.
        Run(0.1);
        ASSERT_TRUE(provider->AdIsReady(PlacementId::add_time, AdTypes::Rewarded));

        Outcome out;
        provider->ShowAd(PlacementId::add_time, AdTypes::Rewarded, recordInto(out));
        Run(0.1);
        if (c.learnMore)
            LocalAdNetworkControls::UserLearnMore();
        // The 0.1 s already run is taken off, so the close comes closeAfter seconds after the
        // show: 6 + 324 frames make 5.5 s.
        Run(c.closeAfter - 0.1);
        // Also called when the show has failed; the result must then still be the failure.
        LocalAdNetworkControls::UserClose();
        Run(0.1);
        ASSERT_TRUE(out.result.has_value());
        EXPECT_EQ(*out.result, c.result);
        EXPECT_EQ(out.message, c.message);
    }
}

TEST_F(MediationAdsProviderTest, InterstitialResultTable)
{
    struct Case {
        const char* name;
        bool learnMore;
        double showFailure;
        AdShowResTypes result;
        // Unlike a rewarded ad, an interstitial that closes normally gives an empty message; only
        // a failure carries text.
        const char* message;
    };
    const Case cases[] = {
        {"closed", false, 0, AdShowResTypes::Watched, ""},
        {"clicked_then_closed", true, 0, AdShowResTypes::Clicked, ""},
        {"show_failed", false, 1.0, AdShowResTypes::NotReady, "code: 510; descr: show failed (test network)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        eng::PlatformSettings::MutableAds().interstitial.showFailureRate = c.showFailure;
        auto* provider = makeProvider();
        Run(0.1);
        ASSERT_TRUE(provider->AdIsReady(PlacementId::game_restart, AdTypes::Interstitial));
        // Counted after the first load, so the later check sees only the load that the show brings
        // about.
        const size_t loadsBefore = callTimes("LoadInterstitial").size();

        Outcome out;
        provider->ShowAd(PlacementId::game_restart, AdTypes::Interstitial, recordInto(out));
        // Checked before any frame runs: the ad is used up by the ShowAd call itself, not when it
        // closes.
        EXPECT_FALSE(provider->AdIsReady(PlacementId::game_restart, AdTypes::Interstitial));
        Run(0.5);
        if (c.learnMore)
            LocalAdNetworkControls::UserLearnMore();
        Run(2.0);
        LocalAdNetworkControls::UserClose();
        Run(0.1);
        ASSERT_TRUE(out.result.has_value());
        EXPECT_EQ(*out.result, c.result);
        EXPECT_EQ(out.message, c.message);
        // Every show, failed or not, loads the next interstitial at once.
        EXPECT_EQ(callTimes("LoadInterstitial").size(), loadsBefore + 1);
        // Holds for the failed show too, since only showing fails in that case and loading still
        // fills.
        Run(0.1);
        EXPECT_TRUE(provider->AdIsReady(PlacementId::game_restart, AdTypes::Interstitial));
    }
}

TEST_F(MediationAdsProviderTest, SevenLoadFailuresWaitTheCappedDoublingDelays)
{
    // Has to precede makeProvider, so that the very first load, made during Init, already fails.
    eng::PlatformSettings::MutableAds().interstitial.fillRate = 0;
    makeProvider();
    // The waits add up to 190 s, and the extra second leaves room for the eighth load.
    Run(2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);
    const auto times = callTimes("LoadInterstitial");
    // Seven waits lie between eight loads, and times[i + 1] below reads up to index 7.
    ASSERT_GE(times.size(), 8u);
    // Each wait doubles the one before until 64 s; the seventh would be 128 s without the cap. The
    // tolerance of 0.1 s is six frames.
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(times[i + 1] - times[i], expected[i], 0.1) << "after failure " << i + 1;
}

TEST_F(MediationAdsProviderTest, ASuccessfulLoadResetsTheRetrySequence)
{
    auto& ads = eng::PlatformSettings::MutableAds();
    ads.interstitial.fillRate = 0;
    auto* provider = makeProvider();
    // Loads fail at about 0, 2 and 6 s, so after 7 s the attempt count is 3 and the next try is
    // due 8 s after the last, at about 14 s.
    Run(2 + 4 + 1);
    auto* unit = static_cast<MediationAd_Interstitial*>(provider->InterstitialUnit());
    EXPECT_EQ(unit->RetryAttempt(), 3);
    ads.interstitial.fillRate = 1;
    // Brings the total to 15.5 s, past the retry at about 14 s, which now fills and sets the count
    // back to 0.
    Run(8.5);
    EXPECT_EQ(unit->RetryAttempt(), 0);
    EXPECT_TRUE(provider->AdIsReady(PlacementId::game_restart, AdTypes::Interstitial));
}

TEST_F(MediationAdsProviderTest, BannerLoadsOnlyWithoutAdRemovalAndHideCancelsARetry)
{
    auto* provider = makeProvider();
    provider->ShowBanner();
    Run(0.1);
    EXPECT_TRUE(LocalAdNetworkControls::BannerVisible());
    provider->HideBanner();
    EXPECT_FALSE(LocalAdNetworkControls::BannerVisible());

    eng::PlatformSettings::MutableAds().banner.fillRate = 0;
    provider->ShowBanner();
    Run(0.1);  // failed; a retry waits 2 s
    // One load for each ShowBanner so far: the first filled, the second failed and left a retry
    // pending.
    EXPECT_EQ(callTimes("LoadBanner(bottom)").size(), 2u);
    provider->HideBanner();
    // Filling is switched on again so that a retry that survived HideBanner would succeed and put
    // the banner on screen, where the checks below would see it.
    eng::PlatformSettings::MutableAds().banner.fillRate = 1;
    Run(5);
    EXPECT_EQ(callTimes("LoadBanner(bottom)").size(), 2u) << "a hidden banner does not come back by itself";
    EXPECT_FALSE(LocalAdNetworkControls::BannerVisible());

    // From here the count must stay at 2: with ad removal owned, ShowBanner does not even request
    // a load.
    OwnNoAds();
    provider->ShowBanner();
    Run(1);
    EXPECT_EQ(callTimes("LoadBanner(bottom)").size(), 2u);
    EXPECT_FALSE(LocalAdNetworkControls::BannerVisible());
}

TEST_F(MediationAdsProviderTest, BannerPlacementsAreNeverShownAsFullScreenAds)
{
    auto* provider = makeProvider();
    Run(0.1);
    EXPECT_FALSE(provider->AdIsReady(PlacementId::banner, AdTypes::Banner));
    bool called = false;
    // The request is dropped without any callback, so a caller must not wait for a result from a
    // banner placement.
    provider->ShowAd(PlacementId::banner, AdTypes::Banner, [&](AdShowResTypes, std::string) { called = true; });
    Run(1);
    EXPECT_FALSE(called);
    EXPECT_FALSE(LocalAdNetworkControls::CurrentShow().active);
}
