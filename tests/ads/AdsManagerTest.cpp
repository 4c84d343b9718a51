/*
 * Tests the decisions of the ads manager: whether a placement may show an ad, what a show reports
 * to analytics and how its result changes the view count. Each test starts with a fresh manager at
 * level 10 and an emptied event sink. Some tests use the simulated ad network, let time pass and
 * close the ad as a user would; others swap in a provider whose result the test hands over itself.
 * Analytics events reach the sink on a later frame, so the world has to run before they are read.
 */
#include "ads/AdsManager.h"

#include <optional>

#include "ads/IAdsProvider.h"
#include "analytics/adstargeting/AdsTargetingAnalyticsManager.h"
#include "ads/AdsTestWorld.h"
#include "core/InternetChecker.h"
#include "purchases/StorePurchaser.h"

#include "engine/sdk/ads/AdNetworkAgent.h"
#include "engine/sdk/local/ads/LocalAdNetworkControls.h"
#include "engine/ui/RectTransform.h"

using adstest::AdsWorld;
using eng::AdNetworkAgent;
using eng::LocalAdNetworkControls;

namespace {

// An ad source the test answers by hand.
class ScriptedProvider : public IAdsProvider {
public:
    void Init() override {}
    // Gives the same answer for each placement and ad type, so a test switches availability with
    // the one flag.
    bool AdIsReady(PlacementId, AdTypes) override { return ready; }
    // Keeps the callback without calling it: the show stays open until Finish, which lets a test
    // hold the manager in its showing state.
    void ShowAd(PlacementId, AdTypes, ShowCompleteCallback cb) override
    {
        ++shows;
        pending = std::move(cb);
    }
    void ShowBanner() override { ++bannerShows; }
    void HideBanner() override { ++bannerHides; }
    // Moves the callback out and clears the field before the call, so a show started from inside
    // the callback can store its own without losing it. With nothing pending it does nothing.
    void Finish(AdShowResTypes result)
    {
        auto cb = std::move(pending);
        pending = nullptr;
        if (cb)
            cb(result, "");
    }
    bool ready = true;
    int shows = 0;
    int bannerShows = 0;
    int bannerHides = 0;
    ShowCompleteCallback pending;
};

class AdsManagerTest : public AdsWorld {
protected:
    void SetUp() override
    {
        AdsWorld::SetUp();
        SetLevel(10);
        mManager = eng::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
        Run(0.1);  // the network fills its first rewarded video and interstitial
        // Drops what was delivered during start-up, so a test can count events from zero.
        mSink.events.clear();
    }
    // Events delivered on the next frame.
    std::vector<adstest::DeliveredEvent> deliveredNamed(const std::string& name)
    {
        Run(1.0 / 60.0);
        return mSink.Named(name);
    }
    // Swaps the provider the manager got at start-up for the fixture's own. The manager is given a
    // plain address, which stays valid because the member lives until the fixture itself is
    // destroyed, after TearDown.
    ScriptedProvider& useScriptedProvider()
    {
        mManager->currentAdsProvider = &mScripted;
        return mScripted;
    }
    int countOf(const std::string& name) const { return static_cast<int>(mSink.Named(name).size()); }

    AdsManager* mManager = nullptr;
    ScriptedProvider mScripted;
};

}  // namespace

TEST_F(AdsManagerTest, InterstitialPacing)
{
    struct Case {
        const char* name;
        int interval;
        int byRewarded;
        double secondsAfterLaunch;
        bool eligible;
        const char* reported;  // result of video_ads_available, or nullptr for none
    };
    // Both clocks start 1000 s in the past, so an interval of 90 s has long run out and one of
    // 1200 s has 200 s left. The last row blocks on both intervals, yet a single event comes out
    // and it names the rewarded reason.
    const Case cases[] = {
        {"short_intervals_show_at_launch", 90, 90, 0, true, nullptr},
        {"interval_1200_blocks_at_launch", 1200, 90, 0, false, "min_interval_interstitital"},
        {"exactly_the_interval_still_blocks", 1200, 90, 200, false, "min_interval_interstitital"},
        {"just_above_the_interval_passes", 1200, 90, 200.5, true, nullptr},
        {"rewarded_interval_blocks", 90, 1200, 0, false, "min_interval_rewarded"},
        {"both_blocking_reports_the_rewarded_reason", 1200, 1200, 0, false, "min_interval_rewarded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlobalGameData::cfg->AdShowIntervalInterstitial = c.interval;
        GlobalGameData::cfg->AdShowIntervalInterstitialByRewarded = c.byRewarded;
        const eng::DateTime launch = eng::Clock::UtcNow();
        // Elapsed time is 1000 s plus the row's offset. An offset of 200 gives exactly 1200 s,
        // which still blocks; 200.5 gives 1200.5 s, which passes. The interval must therefore be
        // exceeded, not just reached.
        mManager->mLastInterstitialShowTime = launch.AddSeconds(-1000);
        mManager->mLastRewardedShowTime = launch.AddSeconds(-1000);
        eng::Clock::SetOverride(launch.AddSeconds(c.secondsAfterLaunch));
        mSink.events.clear();

        EXPECT_EQ(mManager->checkPlacement(PlacementId::game_restart), c.eligible);
        const auto reported = deliveredNamed("video_ads_available");
        if (!c.reported) {
            // A pass leaves no event here; the success event appears when AdIsReady is asked
            // instead of checkPlacement.
            EXPECT_TRUE(reported.empty());
        } else {
            ASSERT_EQ(reported.size(), 1u);
            EXPECT_EQ(reported[0].Text("result"), c.reported);
            EXPECT_EQ(reported[0].Text("placement"), "game_restart");
            EXPECT_EQ(reported[0].Text("ad_type"), "interstitial");
            EXPECT_EQ(reported[0].Text("level"), "10");
        }
        // Puts the clock back to the row's start, so offsets such as 200.5 s don't add up from row
        // to row.
        eng::Clock::SetOverride(launch);
    }
}

TEST_F(AdsManagerTest, StartLevelsGateInterstitialsOnly)
{
    struct Case {
        PlacementId placement;
        int level;
        bool eligible;
    };
    // The four values differ, so a placement that reads another one's setting fails in one of its
    // rows.
    auto& starts = GlobalGameData::cfg->InterstitialsLevelStart;
    starts.ADStartShowOnLevel_GameRestart = 2;
    starts.ADStartShowOnLevel_PauseResumeRestart = 3;
    starts.ADStartShowOnLevel_GameNextLevel = 4;
    starts.ADStartShowOnLevel_StartLevelStart = 5;
    // Each interstitial is tried one level below its start and exactly at it, which shows that the
    // start level itself is enough. The two next-level placements share the setting of 4. The
    // rewarded ones, hint and add_time, have no start level here and pass at level 1.
    const Case cases[] = {
        {PlacementId::game_restart, 1, false},          {PlacementId::game_restart, 2, true},
        {PlacementId::pause_resume, 2, false},          {PlacementId::pause_resume, 3, true},
        {PlacementId::game_next_level, 3, false},       {PlacementId::game_next_level, 4, true},
        {PlacementId::game_next_level_before, 3, false}, {PlacementId::game_next_level_before, 4, true},
        {PlacementId::start_level_start, 4, false},     {PlacementId::start_level_start, 5, true},
        {PlacementId::hint, 1, true},                   {PlacementId::add_time, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(PlacementIdName(c.placement)) + " at level " + std::to_string(c.level));
        SetLevel(c.level);
        mSink.events.clear();
        EXPECT_EQ(mManager->checkPlacement(c.placement), c.eligible);
        const auto reported = deliveredNamed("video_ads_available");
        if (c.eligible) {
            EXPECT_TRUE(reported.empty());
        } else {
            ASSERT_EQ(reported.size(), 1u);
            EXPECT_EQ(reported[0].Text("result"), "game_design");
        }
    }
}

TEST_F(AdsManagerTest, ActivityActiveNeedsItsFeatureFlagAndSaysNothingWithoutIt)
{
    // A switched-off feature is refused silently, unlike the refusals for level or waiting time,
    // which send a report.
    GlobalGameData::cfg->AdsInterstitial_ActivityActive_Enabled = 0;
    EXPECT_FALSE(mManager->checkPlacement(PlacementId::Activity_Active));
    EXPECT_TRUE(deliveredNamed("video_ads_available").empty());

    GlobalGameData::cfg->AdsInterstitial_ActivityActive_Enabled = 1;
    GlobalGameData::cfg->AdsInterstitial_ActivityActive_StartShowAfterHours = 0;
    EXPECT_TRUE(mManager->checkPlacement(PlacementId::Activity_Active));

    // 100000 hours are more than eleven years, so the waiting time can't be over. With the flag
    // on, this refusal is reported as game_design.
    GlobalGameData::cfg->AdsInterstitial_ActivityActive_StartShowAfterHours = 100000;
    EXPECT_FALSE(mManager->checkPlacement(PlacementId::Activity_Active));
    const auto reported = deliveredNamed("video_ads_available");
    // The sink isn't cleared after the earlier checks, so a single event also proves that the
    // passing check before it reported nothing.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].Text("result"), "game_design");
    // Analytics gets the placement in lower case, while the ad network sees it as Activity_Active.
    EXPECT_EQ(reported[0].Text("placement"), "activity_active");
}

TEST_F(AdsManagerTest, OwnedAdRemovalStopsInterstitialsAndTheBannerButNotRewardedVideos)
{
    // From here on a refused interstitial must leave no event: the owned ad removal outranks the
    // level report.
    OwnNoAds();
    EXPECT_FALSE(AdsManager::AdIsReady(PlacementId::game_restart));
    EXPECT_FALSE(AdsManager::AdIsReady(PlacementId::pause_resume));
    EXPECT_TRUE(deliveredNamed("video_ads_available").empty());

    // Below its start level an interstitial stays silent too: no game_design report once ads are removed.
    GlobalGameData::cfg->InterstitialsLevelStart.ADStartShowOnLevel_GameRestart = 5;
    SetLevel(2);
    EXPECT_FALSE(AdsManager::AdIsReady(PlacementId::game_restart));
    EXPECT_TRUE(deliveredNamed("video_ads_available").empty());
    SetLevel(10);

    // Rewarded videos are something the player asks for, so ad removal leaves them available and
    // the success event is sent as usual.
    EXPECT_TRUE(AdsManager::AdIsReady(PlacementId::add_time));
    const auto available = deliveredNamed("video_ads_available");
    ASSERT_EQ(available.size(), 1u);
    EXPECT_EQ(available[0].Text("result"), "success");

    AdsManager::ShowBannerAd();
    Run(0.5);
    EXPECT_FALSE(LocalAdNetworkControls::BannerVisible());
    // The call log is searched as well, because a banner that was loaded and then hidden would
    // pass the visibility check alone.
    for (const auto& call : LocalAdNetworkControls::Calls())
        EXPECT_EQ(call.name.find("LoadBanner"), std::string::npos);
}

TEST_F(AdsManagerTest, BannerFollowsItsStartLevelAndGoesWhenAdRemovalIsBought)
{
    // The player is at level 10, two short of the start level, so the first request shows nothing.
    // At exactly 12 the same request brings up the banner.
    GlobalGameData::cfg->BannerAdsShowAtLevel = 12;
    AdsManager::ShowBannerAd();
    Run(0.5);
    EXPECT_FALSE(LocalAdNetworkControls::BannerVisible());

    SetLevel(12);
    eng::LogCapture log(true);
    AdsManager::ShowBannerAd();
    Run(0.5);
    EXPECT_TRUE(LocalAdNetworkControls::BannerVisible());
    EXPECT_TRUE(log.Contains("[AdsManager] Show Banner"));

    StorePurchaser::OnProductPurchasedEvent.Invoke("coins_pack");  // not the ad removal: banner stays
    EXPECT_TRUE(LocalAdNetworkControls::BannerVisible());
    OwnNoAds();
    StorePurchaser::OnProductPurchasedEvent.Invoke("no_ads");
    // No frame runs between the event and this check: the banner must be gone by the time Invoke
    // returns.
    EXPECT_FALSE(LocalAdNetworkControls::BannerVisible());
}

TEST_F(AdsManagerTest, RewardedShowReportsEveryStepAndCountsTheView)
{
    int started = 0;
    int finished = 0;
    AdsManager::OnAdStartedEvent.Add(this, [&] { ++started; });
    AdsManager::OnAdFinishedEvent.Add(this, [&] { ++finished; });
    std::optional<AdShowResTypes> result;

    ASSERT_TRUE(AdsManager::AdIsReady(PlacementId::victory_x3));
    // The amount of 120 given here must come back as coins_earned in the watch event.
    AdsManager::ShowAd(PlacementId::victory_x3, [&](AdShowResTypes r) { result = r; }, 120);
    // Both checks come straight after ShowAd with no frame in between, so the showing state and
    // the start event must be set within the call.
    EXPECT_TRUE(AdsManager::NowShow());
    EXPECT_EQ(started, 1);
    // Runs past the reward moment before the close, which makes the result Watched. The cancelled
    // case below closes after 1 s instead.
    Run(5.5);
    LocalAdNetworkControls::UserClose();
    Run(0.1);

    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, AdShowResTypes::Watched);
    EXPECT_FALSE(AdsManager::NowShow());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(AdsManager::AdsViewsCount(), 1);
    // The view must also be found under its key in the preferences, not just through the manager's
    // getter.
    EXPECT_EQ(eng::PlayerPrefs::GetInt(AdsManager::kAdsViewsCountKey, 0), 1);

    // The whole list is compared in order, so an extra event or a swapped pair fails too. The
    // first entry comes from the AdIsReady call, the others from the show.
    const std::vector<std::string> expected{"video_ads_available", "video_ads_started", "ad_rewarded_start",
                                            "video_ads_watch", "ad_rewarded_show"};
    EXPECT_EQ(mSink.Names(), expected);
    const auto watch = mSink.Named("video_ads_watch");
    EXPECT_EQ(watch[0].Text("result"), "watched");
    EXPECT_EQ(watch[0].Text("coins_earned"), "120");
    EXPECT_EQ(mSink.Named("ad_rewarded_show")[0].Text("placement"), "victory_x3");
    EXPECT_EQ(mSink.Named("video_ads_started")[0].Text("result"), "start");
}

TEST_F(AdsManagerTest, CancelledRewardedVideoEarnsNothingButRestartsTheRewardedClock)
{
    GlobalGameData::cfg->AdShowIntervalInterstitial = 90;
    GlobalGameData::cfg->AdShowIntervalInterstitialByRewarded = 90;
    // Proves that the restart placement passes before the video is shown, so the refusal further
    // down can be put down to the cancelled show.
    ASSERT_TRUE(mManager->checkPlacement(PlacementId::game_restart));

    std::optional<AdShowResTypes> result;
    ASSERT_TRUE(AdsManager::AdIsReady(PlacementId::add_time));
    AdsManager::ShowAd(PlacementId::add_time, [&](AdShowResTypes r) { result = r; }, -1);
    Run(1.0);
    LocalAdNetworkControls::UserClose();
    Run(0.1);

    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, AdShowResTypes::Canceled);
    EXPECT_EQ(AdsManager::AdsViewsCount(), 0);
    const auto watch = mSink.Named("video_ads_watch");
    ASSERT_EQ(watch.size(), 1u);
    EXPECT_EQ(watch[0].Text("result"), "canceled");
    // The field is left out altogether for a cancelled video, not sent as zero.
    EXPECT_FALSE(watch[0].params.Contains("coins_earned"));
    // The show event is sent for a cancelled video as well; the watch result and the unchanged
    // view count tell that nothing was earned.
    EXPECT_EQ(mSink.Named("ad_rewarded_show").size(), 1u);

    mSink.events.clear();
    EXPECT_FALSE(mManager->checkPlacement(PlacementId::game_restart));
    EXPECT_EQ(deliveredNamed("video_ads_available")[0].Text("result"), "min_interval_rewarded");
    // 91 s is longer than the 90 s interval, so the placement passes again.
    eng::Clock::Advance(91);
    EXPECT_TRUE(mManager->checkPlacement(PlacementId::game_restart));
}

TEST_F(AdsManagerTest, ASecondShowWhileOneRunsIsCanceledAtOnce)
{
    ScriptedProvider& provider = useScriptedProvider();
    // Lists instead of single values, so a callback that runs twice is caught.
    std::vector<AdShowResTypes> first, second;
    AdsManager::ShowAd(PlacementId::add_time, [&](AdShowResTypes r) { first.push_back(r); }, -1);
    AdsManager::ShowAd(PlacementId::game_restart, [&](AdShowResTypes r) { second.push_back(r); }, -1);
    // The second callback has already run when ShowAd returns. The provider has seen one show, and
    // the first one is still open.
    EXPECT_EQ(second, std::vector<AdShowResTypes>{AdShowResTypes::Canceled});
    EXPECT_EQ(provider.shows, 1);
    EXPECT_TRUE(AdsManager::NowShow());

    provider.Finish(AdShowResTypes::Clicked);
    Run(0.05);
    EXPECT_EQ(first, std::vector<AdShowResTypes>{AdShowResTypes::Clicked});
    // The refused show leaves no start or watch event of its own; the single pair belongs to the
    // first show.
    EXPECT_EQ(mSink.Named("video_ads_started").size(), 1u);
    EXPECT_EQ(mSink.Named("video_ads_watch").size(), 1u);
}

TEST_F(AdsManagerTest, ViewMilestones)
{
    struct Case {
        int before;
        AdShowResTypes result;
        PlacementId placement;
        int after;
        // Operation expected in the targeting queue, or empty if the new count hits no milestone.
        std::optional<AdsTargetingAnalyticsManager::Operation> milestone;
    };
    using Op = AdsTargetingAnalyticsManager::Operation;
    // A milestone belongs to reaching the exact count: going from 4 to 5 queues one, from 5 to 6
    // none, and from 100 to 101 none. Watched and Clicked both add a view, for rewarded videos and
    // interstitials alike, while Canceled and NotReady leave the count at 4.
    const Case cases[] = {
        {4, AdShowResTypes::Watched, PlacementId::add_time, 5, Op::ADS_VIEWS_COUNT_5},
        {5, AdShowResTypes::Watched, PlacementId::add_time, 6, std::nullopt},
        {9, AdShowResTypes::Clicked, PlacementId::game_restart, 10, Op::ADS_VIEWS_COUNT_10},
        {19, AdShowResTypes::Watched, PlacementId::game_restart, 20, Op::ADS_VIEWS_COUNT_20},
        {29, AdShowResTypes::Watched, PlacementId::hint, 30, Op::ADS_VIEWS_COUNT_30},
        {49, AdShowResTypes::Watched, PlacementId::hint, 50, Op::ADS_VIEWS_COUNT_50},
        {99, AdShowResTypes::Watched, PlacementId::hint, 100, Op::ADS_VIEWS_COUNT_100},
        {100, AdShowResTypes::Watched, PlacementId::hint, 101, std::nullopt},
        {4, AdShowResTypes::Canceled, PlacementId::add_time, 4, std::nullopt},
        {4, AdShowResTypes::NotReady, PlacementId::game_restart, 4, std::nullopt},
        {4, AdShowResTypes::Watched, PlacementId::banner, 4, std::nullopt},  // a banner is never a view
    };
    ScriptedProvider& provider = useScriptedProvider();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " " + std::string(AdShowResTypesName(c.result)) + " " +
                     std::string(PlacementIdName(c.placement)));
        // Empties the queue first, so an operation found after the show belongs to this row and
        // not to an earlier one.
        while (AdsTargetingAnalyticsManager::TakeQueued()) {
        }
        // Sets the count right below the mark, so one show is enough to reach even 100.
        AdsManager::SetAdsViewsCount(c.before);
        // Passes no callback, so the row also requires that the manager can finish a show without
        // one. The outcome is read from the count and the queue.
        AdsManager::ShowAd(c.placement, nullptr, -1);
        provider.Finish(c.result);
        Run(0.05);
        EXPECT_EQ(AdsManager::AdsViewsCount(), c.after);
        const auto queued = AdsTargetingAnalyticsManager::TakeQueued();
        // Compares presence first; the operations themselves are compared only if both sides have
        // one.
        EXPECT_EQ(queued.has_value(), c.milestone.has_value());
        if (queued && c.milestone) {
            EXPECT_EQ(queued->operation, *c.milestone);
        }
    }
}

TEST_F(AdsManagerTest, AvailabilityResultsAndTheNoAdsWarning)
{
    struct Case {
        const char* name;
        PlacementId placement;
        bool ready;
        bool online;
        const char* result;
        const char* failEvent;  // nullptr: none
        bool warningShown;
    };
    // The warning is expected in just one combination: a rewarded video that is missing while the
    // player is online. Offline the reason changes to no_internet and this warning stays away, and
    // a missing interstitial doesn't raise it either.
    const Case cases[] = {
        {"rewarded_ready", PlacementId::hint, true, true, "success", nullptr, false},
        {"rewarded_missing_online", PlacementId::hint, false, true, "not_available", "ad_rewarded_fail", true},
        {"rewarded_missing_offline", PlacementId::hint, false, false, "no_internet", "ad_rewarded_fail", false},
        {"interstitial_missing_online", PlacementId::game_restart, false, true, "not_available",
         "ad_interstitial_fail", false},
    };
    // A watcher that does not probe: the test sets the connection state itself.
    eng::PlatformSettings::MutableInternet().probeUrl = "http://127.0.0.1:9/";
    auto* checker = eng::GameObject::Create("InternetChecker")->AddComponent<InternetChecker>();
    checker->SetEnabled(false);
    eng::GameObject* bannerObject = eng::GameObject::Create("NoInternetBanner");
    checker->banner = bannerObject->AddComponent<eng::RectTransform>();
    bannerObject->SetActive(false);
    ScriptedProvider& provider = useScriptedProvider();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        provider.ready = c.ready;
        checker->internetAvailable = c.online;
        // The counter runs on through the rows, so each row compares with its own starting value.
        const int shownBefore = checker->PanelShowCount();
        mSink.events.clear();
        EXPECT_EQ(AdsManager::AdIsReady(c.placement), c.ready);
        Run(1.0 / 60.0);
        const auto available = mSink.Named("video_ads_available");
        ASSERT_EQ(available.size(), 1u);
        EXPECT_EQ(available[0].Text("result"), c.result);
        EXPECT_EQ(available[0].Text("connection"), c.online ? "true" : "false");
        if (c.failEvent) {
            const auto fail = mSink.Named(c.failEvent);
            ASSERT_EQ(fail.size(), 1u);
            // The two events word the same cause differently: online, not_available in the
            // availability event goes with no_fill here, while offline both say no_internet.
            EXPECT_EQ(fail[0].Text("fail_reason"), c.online ? "no_fill" : "no_internet");
        }
        EXPECT_EQ(checker->PanelShowCount() > shownBefore, c.warningShown);
        Run(6);  // let the banner go away again
    }
}

TEST_F(AdsManagerTest, FocusRegainedShowsTheActivityInterstitialOnceThePlayerStateIsReady)
{
    struct Case {
        const char* name;
        bool initPlayerState;
        int featureFlag;
        bool focus;
        bool adOnScreen;  // a rewarded video is playing when the focus comes back
        bool shows;
    };
    const Case cases[] = {
        {"ready_and_enabled", true, 1, true, false, true},
        {"feature_off", true, 0, true, false, false},
        {"focus_lost", true, 1, false, false, false},
        {"player_state_not_ready", false, 1, true, false, false},
        // The ad's own focus change: no availability check, so no "success" that is then refused.
        {"ad_on_screen", true, 1, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Called by hand to give each row a fresh world and manager. The calls stay paired,
        // because the test framework's own SetUp comes before the first row and its TearDown after
        // the last.
        TearDown();
        SetUp();
        if (c.initPlayerState) {
            eng::Paths::SetContentDir(std::string(SEEKCOZY_SOURCE_DIR) + "/content");
            bool ready = false;
            // Loading answers through a callback, so the row waits for it. The level is set again
            // afterwards, because the one from SetUp was set before loading.
            GlobalGameData::Init([&] { ready = true; });
            ASSERT_TRUE(RunUntil([&] { return ready; }));
            SetLevel(10);
        }
        // Written after loading, so the row's own values are the ones in force when the focus
        // changes.
        GlobalGameData::cfg->AdsInterstitial_ActivityActive_Enabled = c.featureFlag;
        GlobalGameData::cfg->AdsInterstitial_ActivityActive_StartShowAfterHours = 0;
        Run(0.1);
        if (c.adOnScreen) {
            ASSERT_TRUE(RunUntil([] { return AdsManager::AdIsReady(PlacementId::add_time); }));
            AdsManager::ShowAd(PlacementId::add_time, nullptr, -1);
            Run(0.1);
            ASSERT_TRUE(AdsManager::NowShow());
        }
        // Clears the events of the preparation too, since waiting for the rewarded video and
        // showing it send their own.
        mSink.events.clear();

        // Sends the opposite state first, so that the second call is a real change: lost then
        // regained for true, regained then lost for false.
        mEngine->SetApplicationFocus(!c.focus);
        mEngine->SetApplicationFocus(c.focus);
        Run(0.1);
        if (!c.shows) {
            // Goes through the events of any name, because even an availability report for this
            // placement would be wrong if no ad is due.
            for (const auto& e : mSink.events)
                EXPECT_NE(e.Text("placement"), "activity_active") << e.name;
        }
        EXPECT_EQ(AdsManager::NowShow(), c.shows || c.adOnScreen);
        EXPECT_EQ(LocalAdNetworkControls::CurrentShow().active, c.shows || c.adOnScreen);
        if (c.adOnScreen) {
            // A running ad makes the two checks above true in any case, so the placement shows
            // that it is still the old video and not a new interstitial.
            EXPECT_EQ(LocalAdNetworkControls::CurrentShow().placement, "add_time");
        }
        if (!c.shows)
            continue;
        EXPECT_EQ(LocalAdNetworkControls::CurrentShow().placement, "Activity_Active");
        // Runs past the two seconds for which an interstitial's close button stays locked.
        Run(2.1);
        LocalAdNetworkControls::UserClose();
        Run(0.1);
        const auto watch = mSink.Named("video_ads_watch");
        ASSERT_EQ(watch.size(), 1u);
        EXPECT_EQ(watch[0].Text("placement"), "activity_active");
        // This interstitial reports its earnings as 0, whereas the cancelled rewarded video above
        // leaves the field out.
        EXPECT_EQ(watch[0].Text("coins_earned"), "0");
    }
}

TEST_F(AdsManagerTest, ASecondManagerRemovesItselfAndTheFirstKeepsWorking)
{
    eng::GameObject* second = eng::GameObject::Create("AdsManager2");
    // The raw pointer can't tell that its object is gone, but the reference tests false after the
    // destruction. It has to be taken before AddComponent, which already destroys the object.
    eng::Ref<eng::GameObject> secondRef(second);
    second->AddComponent<AdsManager>();
    EXPECT_FALSE(secondRef) << "its object is destroyed at once";
    EXPECT_EQ(AdsManager::instance, mManager);
    // Lets any later clean-up of the second manager happen before the first one is asked for an
    // ad.
    Run(0.1);
    EXPECT_TRUE(AdsManager::AdIsReady(PlacementId::hint));
}

TEST_F(AdsManagerTest, WithoutAManagerAdsAreNeverReadyAndShowsDoNothing)
{
    eng::Object::DestroyImmediate(mManager->gameObject());
    // Destroying the object must also reset the static instance, or the static calls below would
    // reach a dead manager.
    ASSERT_EQ(AdsManager::instance, nullptr);
    EXPECT_FALSE(AdsManager::AdIsReady(PlacementId::hint));
    bool called = false;
    AdsManager::ShowAd(PlacementId::hint, [&](AdShowResTypes) { called = true; }, -1);
    AdsManager::ShowBannerAd();
    AdsManager::HideBannerAd();
    Run(0.1);
    // With no manager the callback isn't called at all, unlike a second show during a running one,
    // which is answered with Canceled. A caller can't count on an answer here.
    EXPECT_FALSE(called);
    EXPECT_FALSE(AdsManager::NowShow());
    // The refused AdIsReady call counts as well: without a manager it sends no availability event.
    EXPECT_TRUE(mSink.events.empty());
}
