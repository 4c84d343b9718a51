/*
 * Tests the ad agent from outside: settings choose how loads and shows turn out, the local
 * controls play the viewer, and a simulated clock moves everything forward. Callbacks are recorded
 * as short texts, and each test compares the texts gathered since the last take() with an exact
 * list, so order and unexpected events count too. Settings are changed after SetUp, which begins
 * with a reset, and the clock must be run before results arrive. Table tests call TearDown and
 * SetUp by hand to give each case a fresh start within one test body.
 */
#include "engine/sdk/ads/AdNetworkAgent.h"
#include "engine/sdk/local/ads/LocalAdNetworkControls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/StaticState.h"
#include "engine/sdk/PlatformSettings.h"
#include "engine/net/LocalHttpServer.h"

using eng::AdNetworkAgent;
using eng::LocalAdNetworkControls;
using eng::AdNetworkUnit;
using eng::PlatformSettings;

namespace {

// Records every event of the network as one short text, in delivery order.
class AdNetworkAgentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        eng::StaticState::ResetAll();
        auto& s = PlatformSettings::MutableAds();
        mAppKey = "0a1b2c3d";
        s.seed = 7;
        // Every unit takes one second to load, which is why the tests run 0.9 seconds to see
        // nothing yet and 1.1 to see the result.
        for (auto* u : {&s.rewarded, &s.interstitial, &s.banner})
            u->loadLatency = 1.0;
        subscribe();
    }
    void TearDown() override { eng::StaticState::ResetAll(); }

    void subscribe()
    {
        // One generic handler serves every event: the payload picks a describe overload, so an
        // event with a new payload type needs an overload of its own. The name is captured by
        // value because the handler outlives this call.
        auto add = [this](auto& event, std::string name) {
            event.Add(this, [this, name](auto&&... args) { mEvents.push_back(name + describe(args...)); });
        };
        add(AdNetworkAgent::OnRewardedVideoAdOpened(), "rv.opened");
        add(AdNetworkAgent::OnRewardedVideoAdClicked(), "rv.clicked");
        add(AdNetworkAgent::OnRewardedVideoAdClosed(), "rv.closed");
        add(AdNetworkAgent::OnRewardedVideoAvailabilityChanged(), "rv.available");
        add(AdNetworkAgent::OnRewardedVideoAdStarted(), "rv.started");
        add(AdNetworkAgent::OnRewardedVideoAdEnded(), "rv.ended");
        add(AdNetworkAgent::OnRewardedVideoAdRewarded(), "rv.rewarded");
        add(AdNetworkAgent::OnRewardedVideoAdShowFailed(), "rv.showFailed");
        add(AdNetworkAgent::OnInterstitialAdReady(), "is.ready");
        add(AdNetworkAgent::OnInterstitialAdLoadFailed(), "is.loadFailed");
        add(AdNetworkAgent::OnInterstitialAdShowSucceeded(), "is.showSucceeded");
        add(AdNetworkAgent::OnInterstitialAdShowFailed(), "is.showFailed");
        add(AdNetworkAgent::OnInterstitialAdClicked(), "is.clicked");
        add(AdNetworkAgent::OnInterstitialAdOpened(), "is.opened");
        add(AdNetworkAgent::OnInterstitialAdClosed(), "is.closed");
        add(AdNetworkAgent::OnBannerAdLoaded(), "bn.loaded");
        add(AdNetworkAgent::OnBannerAdLoadFailed(), "bn.loadFailed");
        add(AdNetworkAgent::OnBannerAdClicked(), "bn.clicked");
        add(AdNetworkAgent::OnBannerAdLeftApplication(), "bn.leftApp");
    }

    static std::string describe() { return {}; }
    static std::string describe(bool b) { return b ? "(true)" : "(false)"; }
    static std::string describe(const eng::AdNetworkPlacement& p) { return "(" + p.placementName + ")"; }
    // Only the code is recorded, so the expectations do not depend on the wording of error
    // messages.
    static std::string describe(const eng::AdNetworkError& e) { return "(" + std::to_string(e.code) + ")"; }

    // Frames of 1/60 s of real time.
    void run(double seconds)
    {
        // The clock continues from mNow, which SetUp does not set back, so time moves only forward
        // across the cases of a table.
        const double end = mNow + seconds;
        // The small tolerance absorbs rounding in the summed steps. Without it run(0.1) could take
        // a seventh frame instead of six.
        while (mNow < end - 1e-9) {
            mNow += 1.0 / 60.0;
            LocalAdNetworkControls::Update(mNow);
        }
    }
    std::vector<std::string> take()
    {
        // Reading also empties the record, so each expectation covers only what came after the
        // previous one. The clear is needed because a moved-from vector has no guaranteed content.
        auto out = std::move(mEvents);
        mEvents.clear();
        return out;
    }
    void init(std::vector<AdNetworkUnit> units = {AdNetworkUnit::RewardedVideo, AdNetworkUnit::Interstitial,
                                                  AdNetworkUnit::Banner})
    {
        AdNetworkAgent::Init(mAppKey, units);
    }

    double mNow = 0;
    std::vector<std::string> mEvents;
    std::string mAppKey;
    using V = std::vector<std::string>;
};

}  // namespace

TEST_F(AdNetworkAgentTest, RewardedVideoSequencesFollowWhatTheViewerDoes)
{
    struct Case {
        const char* name;
        bool rewardAfterClose;
        bool clickAtStart;
        double closeAfter;  // seconds after the show began
        V expected;
    };
    const Case cases[] = {
        {"watched_to_the_end", false, false, 6.0,
         {"rv.available(false)", "rv.opened", "rv.started", "rv.ended", "rv.rewarded(hint)", "rv.closed"}},
        {"closed_early", false, false, 2.0, {"rv.available(false)", "rv.opened", "rv.started", "rv.closed"}},
        {"learn_more_then_watched", false, true, 6.0,
         {"rv.available(false)", "rv.opened", "rv.started", "rv.clicked(hint)", "rv.ended", "rv.rewarded(hint)",
          "rv.closed"}},
        {"network_that_rewards_after_close", true, false, 6.0,
         {"rv.available(false)", "rv.opened", "rv.started", "rv.ended", "rv.closed", "rv.rewarded(hint)"}},
    };
    // Each pass plays a full cycle: load, show, optional click, close, and the automatic load of
    // the next video.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        PlatformSettings::MutableAds().rewardAfterClose = c.rewardAfterClose;
        init();
        // Nothing can be ready yet, as no frame has run since init and the load takes a second.
        EXPECT_FALSE(AdNetworkAgent::IsRewardedVideoAvailable());
        run(1.1);
        EXPECT_EQ(take(), V{"rv.available(true)"});
        ASSERT_TRUE(AdNetworkAgent::IsRewardedVideoAvailable());

        AdNetworkAgent::ShowRewardedVideo("hint");
        EXPECT_TRUE(take().empty()) << "events arrive from Update, never inside a call";
        // Availability drops within the call itself, although the event that reports it waits for
        // the next Update.
        EXPECT_FALSE(AdNetworkAgent::IsRewardedVideoAvailable());
        if (c.clickAtStart) {
            run(0.1);
            LocalAdNetworkControls::UserLearnMore();
        }
        // The 0.1 seconds already spent before the click are taken off, so the close comes at
        // closeAfter in every case: 0.1 + 5.9 for the clicked one, 6.0 for the others.
        run(c.closeAfter - (c.clickAtStart ? 0.1 : 0.0));
        // The reward is earned at five seconds, so closing at 6.0 finds it granted and closing at
        // 2.0 does not.
        EXPECT_EQ(LocalAdNetworkControls::CurrentShow().rewardGranted, c.closeAfter > 5.0);
        LocalAdNetworkControls::UserClose();
        // A single frame is enough to deliver the events that follow the close.
        run(1.0 / 60.0);
        EXPECT_EQ(take(), c.expected);
        EXPECT_FALSE(LocalAdNetworkControls::CurrentShow().active);

        run(1.1);  // the network loads the next video by itself
        EXPECT_EQ(take(), V{"rv.available(true)"});
    }
}

TEST_F(AdNetworkAgentTest, RewardedCountdownIsFiveSecondsAndShownToTheView)
{
    init();
    run(1.1);
    AdNetworkAgent::ShowRewardedVideo("add_time");
    run(1.0);
    auto show = LocalAdNetworkControls::CurrentShow();
    ASSERT_TRUE(show.active);
    EXPECT_EQ(show.unit, AdNetworkUnit::RewardedVideo);
    EXPECT_EQ(show.placement, "add_time");
    // One of the five seconds has passed. The tolerance of 0.05 allows for about three frames.
    EXPECT_NEAR(show.secondsLeft, 4.0, 0.05);
    EXPECT_TRUE(show.closable);
    // The two checks sit on either side of the limit: 1.0 + 3.9 gives 4.9 seconds, with no reward
    // yet, and 0.2 more gives 5.1.
    run(3.9);
    EXPECT_FALSE(LocalAdNetworkControls::CurrentShow().rewardGranted);
    run(0.2);
    EXPECT_TRUE(LocalAdNetworkControls::CurrentShow().rewardGranted);
}

TEST_F(AdNetworkAgentTest, RewardedVideoIsNeverAvailableWithoutFillOrNetwork)
{
    struct Case {
        const char* name;
        double fill;
        double loadFailure;
        bool offline;
        const char* appKey;
    };
    // Each row spoils one condition and leaves the others good; the bad key differs from the good
    // one only in the case of its letters.
    const Case cases[] = {{"no_fill", 0.0, 0.0, false, "0a1b2c3d"},
                          {"load_failures", 1.0, 1.0, false, "0a1b2c3d"},
                          {"offline", 1.0, 0.0, true, "0a1b2c3d"},
                          {"bad_key", 1.0, 0.0, false, "0A1B2C3D"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        eng::LogCapture log(true);
        auto& s = PlatformSettings::MutableAds();
        s.rewarded.fillRate = c.fill;
        s.rewarded.loadFailureRate = c.loadFailure;
        mAppKey = c.appKey;
        PlatformSettings::SetOffline(c.offline);
        init();
        // A minute is many times the one-second load, so a video that was merely late would be
        // noticed.
        run(60);
        EXPECT_FALSE(AdNetworkAgent::IsRewardedVideoAvailable());
        AdNetworkAgent::ShowRewardedVideo("hint");
        run(0.1);
        // The record has not been read since init, so this also proves that no availability event
        // came during the whole minute.
        EXPECT_EQ(take(), V{"rv.showFailed(509)"});
        PlatformSettings::SetOffline(false);
    }
}

TEST_F(AdNetworkAgentTest, RewardedShowFailureRateFailsTheShow)
{
    PlatformSettings::MutableAds().rewarded.showFailureRate = 1.0;
    init();
    run(1.1);
    // Drops the event for the loaded video, leaving only what the failed show causes.
    take();
    AdNetworkAgent::ShowRewardedVideo("hint");
    run(0.1);
    // The video is given up before the failure is reported. The code differs from the 509 seen
    // when there was no video to show.
    EXPECT_EQ(take(), (V{"rv.available(false)", "rv.showFailed(510)"}));
    EXPECT_FALSE(LocalAdNetworkControls::CurrentShow().active);
}

TEST_F(AdNetworkAgentTest, InterstitialLoadResults)
{
    struct Case {
        const char* name;
        double fill;
        double loadFailure;
        bool offline;
        bool initFirst;
        V expected;
    };
    const Case cases[] = {
        {"filled", 1.0, 0.0, false, true, {"is.ready"}},
        {"no_fill", 0.0, 0.0, false, true, {"is.loadFailed(509)"}},
        {"load_failure", 1.0, 1.0, false, true, {"is.loadFailed(1158)"}},
        {"offline", 1.0, 0.0, true, true, {"is.loadFailed(520)"}},
        {"not_initialised", 1.0, 0.0, false, false, {"is.loadFailed(508)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto& s = PlatformSettings::MutableAds();
        s.interstitial.fillRate = c.fill;
        s.interstitial.loadFailureRate = c.loadFailure;
        PlatformSettings::SetOffline(c.offline);
        if (c.initFirst)
            init({AdNetworkUnit::Interstitial});
        run(0.1);
        // Clears whatever initialisation reported, so the list below holds the result of the load
        // alone.
        take();
        AdNetworkAgent::LoadInterstitial();
        // Failures keep to the latency as well: even the offline and uninitialised cases must stay
        // silent at 0.9 seconds and answer by 1.1.
        run(0.9);
        EXPECT_TRUE(take().empty()) << "a load takes its latency";
        run(0.2);
        EXPECT_EQ(take(), c.expected);
        EXPECT_EQ(AdNetworkAgent::IsInterstitialReady(), c.expected == V{"is.ready"});
        PlatformSettings::SetOffline(false);
    }
}

TEST_F(AdNetworkAgentTest, InterstitialShowClosableAfterTwoSeconds)
{
    init();
    AdNetworkAgent::LoadInterstitial();
    run(1.1);
    // Drops is.ready and also rv.available(true), since init() without arguments starts the
    // rewarded unit too.
    take();
    AdNetworkAgent::ShowInterstitial("game_restart");
    EXPECT_FALSE(AdNetworkAgent::IsInterstitialReady());
    run(0.5);
    LocalAdNetworkControls::UserLearnMore();
    LocalAdNetworkControls::UserClose();  // too early: ignored
    // The show is now 1.5 seconds old, still short of the limit; the next 0.6 bring it to 2.1. Had
    // the early close counted, is.closed would have come before this point.
    run(1.0);
    EXPECT_FALSE(LocalAdNetworkControls::CurrentShow().closable);
    run(0.6);
    EXPECT_TRUE(LocalAdNetworkControls::CurrentShow().closable);
    LocalAdNetworkControls::UserClose();
    run(0.1);
    EXPECT_EQ(take(), (V{"is.opened", "is.showSucceeded", "is.clicked", "is.closed"}));

    // One load serves one show, so a second show without a new load fails with 509.
    AdNetworkAgent::ShowInterstitial("game_restart");  // nothing loaded any more
    run(0.1);
    EXPECT_EQ(take(), V{"is.showFailed(509)"});

    // Changed after init on purpose: the rate applies to the next show. The load itself still
    // succeeds, so is.ready precedes the failure.
    PlatformSettings::MutableAds().interstitial.showFailureRate = 1.0;
    AdNetworkAgent::LoadInterstitial();
    run(1.1);
    AdNetworkAgent::ShowInterstitial("game_restart");
    run(0.1);
    EXPECT_EQ(take(), (V{"is.ready", "is.showFailed(510)"}));
}

TEST_F(AdNetworkAgentTest, BannerShowsWhenLoadedAndGoesWhenDestroyed)
{
    init({AdNetworkUnit::Banner});
    AdNetworkAgent::LoadBanner(eng::BannerSize::Standard, eng::BannerPosition::Bottom);
    run(1.1);
    EXPECT_EQ(take(), V{"bn.loaded"});
    EXPECT_TRUE(LocalAdNetworkControls::BannerVisible());
    LocalAdNetworkControls::UserClickBanner();
    run(0.1);
    EXPECT_EQ(take(), (V{"bn.clicked", "bn.leftApp"}));
    AdNetworkAgent::DestroyBanner();
    // Checked with no frame in between: destroying the banner takes effect within the call.
    EXPECT_FALSE(LocalAdNetworkControls::BannerVisible());

    // Destroyed while loading: the late answer is dropped.
    AdNetworkAgent::LoadBanner(eng::BannerSize::Standard, eng::BannerPosition::Bottom);
    // Half of the one-second load has passed when the banner is destroyed. The second after that
    // goes beyond the moment at which the answer was due.
    run(0.5);
    AdNetworkAgent::DestroyBanner();
    run(1.0);
    EXPECT_TRUE(take().empty());
    EXPECT_FALSE(LocalAdNetworkControls::BannerVisible());

    PlatformSettings::MutableAds().banner.fillRate = 0;
    AdNetworkAgent::LoadBanner(eng::BannerSize::Standard, eng::BannerPosition::Bottom);
    run(1.1);
    EXPECT_EQ(take(), V{"bn.loadFailed(509)"});
}

TEST_F(AdNetworkAgentTest, TrackedNetworkStateDecidesWhetherAnythingFills)
{
    testsupport::LocalHttpServer server(200);
    struct Case {
        const char* name;
        bool reachable;
        bool appAddress;  // the address comes from the app, internet.probe_url is empty
    };
    for (const Case c : {Case{"probe_answers", true, false}, Case{"probe_refused", false, false},
                         Case{"app_address_answers", true, true}, Case{"app_address_refused", false, true}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        PlatformSettings::MutableAds().trackNetwork = true;
        const std::string url = c.reachable ? server.Url() : testsupport::LocalHttpServer::RefusingUrl();
        PlatformSettings::MutableInternet().probeUrl = c.appAddress ? "" : url;
        if (c.appAddress)
            LocalAdNetworkControls::SetProbeAddress(url);
        AdNetworkAgent::ShouldTrackNetworkState(true);
        init();
        // Frames with real time in between, so the probe on the web worker can answer.
        for (int i = 0; i < 400 && LocalAdNetworkControls::NetworkReachable() != c.reachable; ++i) {
            // Both clocks must advance: the simulated one drives Update, the sleep gives the
            // worker real time. The limit of 400 passes is about 6.7 simulated seconds, so a probe
            // that never answers ends in a failed expectation and not in a hang.
            run(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(LocalAdNetworkControls::NetworkReachable(), c.reachable);
        // Leaves time for a rewarded load to finish once the network state is known.
        run(2);
        EXPECT_EQ(AdNetworkAgent::IsRewardedVideoAvailable(), c.reachable);
        take();
        AdNetworkAgent::LoadInterstitial();
        run(1.1);
        EXPECT_EQ(take(), c.reachable ? V{"is.ready"} : V{"is.loadFailed(520)"});
    }
}

TEST_F(AdNetworkAgentTest, TheSameSeedGivesTheSameFills)
{
    // Replays a whole session from a fresh setup, so two calls can differ only through the seed
    // and any state that outlives the reset.
    auto outcomes = [this](std::uint32_t seed) {
        TearDown();
        SetUp();
        PlatformSettings::MutableAds().interstitial.fillRate = 0.5;
        LocalAdNetworkControls::SetSeed(seed);
        init({AdNetworkUnit::Interstitial});
        std::vector<std::string> all;
        for (int i = 0; i < 24; ++i) {
            AdNetworkAgent::LoadInterstitial();
            run(1.1);
            for (auto& e : take())
                all.push_back(e);
            // A filled ad is shown and closed so that the next load starts with none held. The 2.1
            // seconds pass the two-second limit before which a close is ignored.
            if (AdNetworkAgent::IsInterstitialReady()) {
                AdNetworkAgent::ShowInterstitial();
                run(2.1);
                LocalAdNetworkControls::UserClose();
                run(0.1);
                // Discards the events of the show, so the returned list contains load results
                // only.
                take();
            }
        }
        return all;
    };
    const auto first = outcomes(42);
    EXPECT_EQ(outcomes(42), first);
    // Both outcomes must occur among the 24 loads; otherwise a network that always fills, or never
    // does, would pass the comparison above.
    EXPECT_NE(std::count(first.begin(), first.end(), "is.ready"), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), "is.loadFailed(509)"), 0);
}
