/*
 * Plays levels in the headless game under good and bad ad and network conditions, and checks what
 * the player gains, sees and has logged. The fixture points the internet probe at a server on this
 * machine and starts from a level 2 save. StartLevel() has to come before ReachTimeUp(), which
 * lets the clock run out and leaves addTime pointing at the popup. Outcomes are read from the
 * screens, from the recorded events and from the JSON journal in the data directory. The last test
 * runs the executable as a separate process, so it has only the exit status and that journal to go
 * by.
 */
#include "GameWorld.h"

#include "ads/AdsManager.h"
#include "core/GlobalGameData.h"
#include "core/InternetChecker.h"
#include "game/HOGamePlayController.h"
#include "game/gameplay/TutorialGameUI.h"
#include "localization/LocalizationManager.h"
#include "ui/AddTimeScreen.h"
#include "ui/UIManager.h"

#include "engine/audio/MusicPlayer.h"
#include "engine/core/LogCapture.h"
#include "engine/objects/World.h"
#include "engine/render/PixelBuffer.h"
#include "engine/sdk/ads/AdNetworkAgent.h"
#include "engine/sdk/local/ads/LocalAdNetworkControls.h"
#include "engine/sdk/local/ads/AdNetworkAutoViewer.h"
#include "engine/sdk/local/SdkHost.h"
#include "engine/sdk/local/ads/AdNetworkView.h"
#include "engine/ui/TextLabel.h"
#include "engine/net/LocalHttpServer.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>

using namespace scenario;

namespace {

// Lines of the app-metrics journal, parsed.
std::vector<nlohmann::json> Journal(const std::string& dataDir)
{
    // A journal that does not exist gives an empty list, not an error, so the tests assert that
    // the list is not empty before they look at its lines.
    std::vector<nlohmann::json> lines;
    std::ifstream in(eng::Paths::Join(dataDir, "analytics/app_metrics.jsonl"));
    // The last argument turns exceptions off: a broken or cut-off line becomes a discarded value
    // in the list. The tests find it with is_object(), which keeps one bad line from ending the
    // read.
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line, nullptr, false));
    return lines;
}

// Keeps journal order. The is_object() test has to come first, because value() throws on anything
// that is not an object.
std::vector<nlohmann::json> JournalEvents(const std::vector<nlohmann::json>& journal, const std::string& name)
{
    std::vector<nlohmann::json> found;
    for (const auto& line : journal)
        if (line.is_object() && line.value("event", "") == name)
            found.push_back(line);
    return found;
}

// A player at level 2 with a connection: the internet watch probes a server on this machine.
class AdsAndNetworkTest : public GameWorld {
protected:
    // Runs again for each case in the tests that loop, so the records are emptied here.
    // StartLevel() waits for levelsStarted to be exactly 1, which needs a count that begins at 0.
    void SetUp() override
    {
        GameWorld::SetUp();
        results.clear();
        levelsStarted = 0;
        events.names.clear();
        eng::PlatformSettings::MutableInternet().probeUrl = server.Url("/");
        // Long enough for a test to close the ad before its reward, and short enough for the
        // reward to arrive within the 5-second wait of the time-up test.
        eng::PlatformSettings::MutableAds().rewardedCountdown = 3.0;
        SavedAtLevel(2);
    }

    void StartLevel(bool withAppMetrics = false)
    {
        Launch(withAppMetrics);
        ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
        ASSERT_TRUE(Tap(StartPauseScreen::instance->startContinueBtn.Get()));
        // Both conditions are needed: the level has been counted as started, and the play field
        // accepts input.
        ASSERT_TRUE(RunUntil([&] { return levelsStarted == 1 && Playable(); }));
    }

    // The clock runs out; the time-up popup is up with its video button live.
    void ReachTimeUp()
    {
        // Two seconds are left on the clock, so the popup comes from the game's own countdown
        // reaching zero. The popup pointer is fetched after that because each launch builds a new
        // scene.
        GlobalGameData::SetTimer(2);
        addTime = UIManager::instance->addTimeScreenUI.Get();
        ASSERT_TRUE(RunUntil([&] { return Opened(addTime, addTime->AdsBtn.Get()); }));
        // A tap on the video button without a connection or a ready video shows a banner and no
        // ad, so both are made certain before a test goes on.
        ASSERT_TRUE(InternetChecker::InternetAvailable());
        ASSERT_TRUE(RunUntil([] { return eng::AdNetworkAgent::IsRewardedVideoAvailable(); }));
    }

    static eng::AdNetworkView* AdView()
    {
        return eng::SdkHost::Find("AdNetworkAgent") ? eng::SdkHost::Find("AdNetworkAgent")->GetComponentInChildren<eng::AdNetworkView>(true)
                                            : nullptr;
    }

    void Save(const std::string& name)
    {
        if (const char* dir = std::getenv("SEEKCOZY_SCREEN_TOUR_DIR"))
            session->SaveScreenshot(std::string(dir) + "/" + name + ".png");
    }

    // A member of the fixture, so it keeps running, with the same address, through the TearDown
    // and SetUp calls of the looped cases.
    testsupport::LocalHttpServer server{200};
    AddTimeScreen* addTime = nullptr;
};

TEST_F(AdsAndNetworkTest, TheTimeUpVideoRescuesOnlyWhenItRunsToItsReward)
{
    enum class Answer { WatchToEnd, CloseEarly, ShowFails };
    struct Case {
        const char* name;
        Answer answer;
        bool rescued;
    };
    const Case cases[] = {
        {"watched to the end", Answer::WatchToEnd, true},
        {"closed before the reward", Answer::CloseEarly, false},
        {"the network fails to show it", Answer::ShowFails, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Stored before the launch so that music is playing when the ad begins. If it were muted
        // already, the check for silence under the video would prove nothing.
        eng::PlayerPrefs::SetInt("quillmoss_music_on", 1);
        StartLevel();
        ReachTimeUp();
        // Set only after ReachTimeUp() has seen a ready video, so the failing case is one where an
        // ad is available and then cannot be shown, not one where none was on offer.
        eng::PlatformSettings::MutableAds().rewarded.showFailureRate = c.answer == Answer::ShowFails ? 1.0 : 0.0;
        if (c.answer == Answer::WatchToEnd)
            Save("time_up_popup");
        const int hints = GlobalGameData::BoosterHintCount();
        const bool musicMutedBefore = eng::MusicPlayer::muted();
        ASSERT_FALSE(musicMutedBefore) << "the player has the music on";

        ASSERT_TRUE(Tap(addTime->AdsBtn.Get()));
        // A show that fails does not become active and has no view to close, so that case goes
        // straight to the wait for NowShow() to end.
        if (c.answer != Answer::ShowFails) {
            ASSERT_TRUE(RunUntil([] { return eng::LocalAdNetworkControls::CurrentShow().active; }, 5.0f));
            EXPECT_TRUE(AdsManager::NowShow());
            EXPECT_TRUE(eng::MusicPlayer::muted()) << "no music under the video";
            if (c.answer == Answer::WatchToEnd) {
                Seconds(1.0f);
                Save("time_up_rewarded_ad");
                ASSERT_TRUE(RunUntil([] { return eng::LocalAdNetworkControls::CurrentShow().rewardGranted; }, 5.0f));
            }
            ASSERT_TRUE(Tap(AdView()->closeBtn.Get())) << "the player closes the ad";
        }
        ASSERT_TRUE(RunUntil([] { return !AdsManager::NowShow(); }, 5.0f));
        EXPECT_FALSE(eng::MusicPlayer::muted()) << "the music is back once the ad has ended";
        Frames(2);
        // The event is counted once in all three cases, so it tells that the attempt ended and not
        // that a reward was earned.
        EXPECT_EQ(events.Count("video_ads_watch"), 1);

        if (c.rescued) {
            ASSERT_TRUE(RunUntil([&] { return !addTime->gameObject()->activeSelf() && HOGameSceneManager::CanInput(); }));
            // The clock stood at 0 when the popup came up, so it now holds just the added seconds.
            // One less is accepted because it may have ticked since play resumed.
            EXPECT_GE(GlobalGameData::Timer(), GlobalGameData::RewardTimeStandartMode() - 1) << "the seconds were added";
            // the rescue's hints, one of them spent at once on a hint
            EXPECT_EQ(GlobalGameData::BoosterHintCount(), hints + GlobalGameData::RewardHintStandartMode() - 1);
            // Longer than the 2 seconds that led to the popup, so a level still on its old clock
            // would have finished by now.
            Seconds(3.0f);
            EXPECT_TRUE(results.empty()) << "the level goes on";
            EXPECT_EQ(GlobalGameData::CurrentGameState, GameStates::InGame);
        } else {
            Seconds(1.0f);
            EXPECT_TRUE(addTime->gameObject()->activeSelf()) << "nothing earned: the popup stays";
            EXPECT_EQ(GlobalGameData::Timer(), 0);
            EXPECT_EQ(GlobalGameData::BoosterHintCount(), hints);
            EXPECT_TRUE(results.empty());
            // Refusing the rescue is what ends the level: no result exists while the popup is up,
            // and closing it brings RestartByTime.
            ASSERT_TRUE(Tap(addTime->closeBtn.Get()));
            ASSERT_TRUE(RunUntil([&] { return !results.empty(); }));
            EXPECT_EQ(results.front(), FinishResults::RestartByTime);
        }
    }
}

TEST_F(AdsAndNetworkTest, OfflineTheBannerSlidesInTheVideoButtonIsOffAndATouchExplainsWhy)
{
    // Comes before the launch so that the very first probe fails, although the local server is
    // running.
    eng::PlatformSettings::SetOffline(true);  // what --offline does
    StartLevel();
    InternetChecker* checker = InternetChecker::instance;
    ASSERT_NE(checker, nullptr);
    ASSERT_TRUE(checker->banner && checker->bannerText) << "the scene hands the watch its banner";
    eng::RectTransform* banner = checker->banner.Get();

    // the first failed probe, then its 5-second wait, then the banner
    ASSERT_TRUE(RunUntil([&] { return checker->PanelVisible(); }, 15.0f));
    EXPECT_FALSE(InternetChecker::InternetAvailable());
    EXPECT_EQ(checker->bannerText->text(), LocalizationManager::GetLocaByKey("key_no_internet_panel"));
    // Read as soon as the panel counts as visible, while it is still near the start of its slide;
    // the second reading a second later gives the resting place.
    const float firstY = banner->anchoredPosition().y;
    Seconds(1.0f);
    const float shownY = banner->anchoredPosition().y;
    EXPECT_FLOAT_EQ(shownY, -24.0f) << "at its place under the top edge";
    // With a banner 100 units high that rests at -24, the first reading would have to be above
    // 156, which is well off the top edge.
    EXPECT_GT(firstY - shownY, 1.8f * banner->rect().height) << "it came down from above the screen";
    Save("offline_banner");
    {
        // the strip is drawn at the top of the screen, in its warning colour
        eng::PixelBuffer frame = session->Capture();
        eng::Vector3 corners[4];
        banner->GetWorldCorners(corners);
        const eng::Canvas* canvas = banner->gameObject()->GetComponentInParent<eng::Canvas>();
        // Corners 0 and 2 lie diagonally, so their mean is the centre of the strip; the sample is
        // taken 300 canvas units to the left of it.
        const eng::Vector2 p = canvas->CanvasToScreen({(corners[0].x + corners[2].x) * 0.5f - 300.0f,
                                                       (corners[0].y + corners[2].y) * 0.5f});
        // Screen y counts from the bottom and the buffer's rows from the top, so the row is
        // flipped: at a height of 1080, y = 1050 is row 29.
        const std::uint8_t* px = frame.At(static_cast<int>(p.x), frame.height - 1 - static_cast<int>(p.y));
        // Compares red with green instead of asking for an exact colour; the margin of 40 keeps a
        // grey or white pixel from passing.
        EXPECT_GT(px[0], px[1] + 40) << "red strip under " << p.x << "," << p.y;
    }
    ASSERT_TRUE(RunUntil([&] { return !checker->PanelVisible(); }, 6.0f)) << "and leaves after its 4 seconds";
    EXPECT_EQ(checker->PanelShowCount(), 1);

    // no rewarded video without a network; the time-up popup's video button is off
    EXPECT_FALSE(eng::AdNetworkAgent::IsRewardedVideoAvailable());
    GlobalGameData::SetTimer(2);
    addTime = UIManager::instance->addTimeScreenUI.Get();
    // ReachTimeUp() cannot be used offline, since it waits for a live video button. The close
    // button is the one that shows the popup is ready here.
    ASSERT_TRUE(RunUntil([&] { return Opened(addTime, addTime->closeBtn.Get()); }));
    EXPECT_FALSE(addTime->AdsBtn->IsInteractable());
    EXPECT_FALSE(AdsManager::AdIsReady(PlacementId::add_time));

    // well within 20 s of the last showing, a touch on the dead button brings the banner back
    ASSERT_TRUE(Tap(addTime->AdsBtn.Get()));
    EXPECT_TRUE(checker->PanelVisible());
    EXPECT_EQ(checker->PanelShowCount(), 2);
    EXPECT_FALSE(AdsManager::NowShow());

    // closing the popup gives the button back to the screen
    ASSERT_TRUE(Tap(addTime->closeBtn.Get()));
    ASSERT_TRUE(RunUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results.front(), FinishResults::RestartByTime);
    EXPECT_TRUE(addTime->AdsBtn->interactable);
}

TEST_F(AdsAndNetworkTest, OnlineWithNoVideoToShowTheBannerSaysSoAndThePopupStays)
{
    // The connection stays good in this test, so the missing video is the only reason for the
    // banner, and its text is a different one from the offline text.
    eng::PlatformSettings::MutableAds().rewarded.fillRate = 0.0;  // the network has nothing to offer
    StartLevel();
    GlobalGameData::SetTimer(2);
    addTime = UIManager::instance->addTimeScreenUI.Get();
    ASSERT_TRUE(RunUntil([&] { return Opened(addTime, addTime->AdsBtn.Get()); }));
    InternetChecker* checker = InternetChecker::instance;
    ASSERT_TRUE(InternetChecker::InternetAvailable());
    ASSERT_FALSE(checker->PanelVisible());

    ASSERT_TRUE(Tap(addTime->AdsBtn.Get()));
    EXPECT_TRUE(checker->PanelVisible());
    EXPECT_EQ(checker->bannerText->text(), LocalizationManager::GetLocaByKey("key_no_internet_panel_no_ads"));
    EXPECT_FALSE(AdsManager::NowShow());
    Frames(2);
    // The attempt is logged as one failure and no start, which separates a video that was never
    // offered from one that was begun and given up.
    EXPECT_EQ(events.Count("ad_rewarded_fail"), 1);
    EXPECT_EQ(events.Count("video_ads_started"), 0);
    Seconds(1.0f);
    EXPECT_TRUE(addTime->gameObject()->activeSelf());
    EXPECT_TRUE(results.empty());
}

TEST_F(AdsAndNetworkTest, AWatchedRescueReachesTheAppMetricsJournal)
{
    StartLevel(true);
    ReachTimeUp();
    ASSERT_TRUE(Tap(addTime->AdsBtn.Get()));
    ASSERT_TRUE(RunUntil([] { return eng::LocalAdNetworkControls::CurrentShow().rewardGranted; }, 10.0f));
    ASSERT_TRUE(Tap(AdView()->closeBtn.Get()));
    ASSERT_TRUE(RunUntil([] { return !AdsManager::NowShow(); }, 5.0f));
    Frames(2);
    eng::World::BroadcastApplicationQuit();  // what the app does when its loop ends

    const auto journal = Journal(dataDir);
    ASSERT_FALSE(journal.empty());
    for (const auto& line : journal)
        ASSERT_TRUE(line.is_object()) << "every line is whole";
    for (const char* name : {"video_ads_available", "video_ads_started", "video_ads_watch"}) {
        SCOPED_TRACE(name);
        bool seen = false;
        // Other placements may log the same event, so only the entries for add_time are checked,
        // and seen makes the test fail when there is none. The defaults passed to value() are
        // wrong answers on purpose: a missing field fails the comparison.
        for (const auto& e : JournalEvents(journal, name)) {
            const auto& params = e["params"];
            if (params.value("placement", "") != "add_time")
                continue;
            seen = true;
            EXPECT_EQ(params.value("ad_type", ""), "rewarded");
            EXPECT_EQ(params.value("connection", false), true);
        }
        EXPECT_TRUE(seen);
    }
    const auto watched = JournalEvents(journal, "video_ads_watch");
    ASSERT_EQ(watched.size(), 1u);
    EXPECT_EQ(watched[0]["params"].value("result", ""), "watched");
    EXPECT_EQ(JournalEvents(journal, "ad_rewarded_show").size(), 1u);
}

TEST_F(AdsAndNetworkTest, TheBannerComesWithTheFirstPlayFromItsConfiguredLevel)
{
    struct Case {
        int level;
        bool banner;
    };
    const int from = 6;  // BannerAdsShowAtLevel of the shipped configuration
    // The two cases stand on either side of the limit: level 5 must stay without a banner and
    // level 6 must get one.
    for (const Case c : {Case{from - 1, false}, Case{from, true}}) {
        SCOPED_TRACE(c.level);
        TearDown();
        SetUp();
        // Replaces the level 2 save that SetUp() has just made, and so has to come after it and
        // before the launch.
        SavedAtLevel(c.level);
        // level 5 teaches the silhouettes; this player has been taught, so play starts at once
        eng::PlayerPrefs::SetInt(TutorialGameUI::kSilhouetteShowedKey, 1);
        // Created inside the loop and before the launch, so each case searches only the log of its
        // own run.
        eng::LogCapture log(true);
        Launch();
        ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
        ASSERT_EQ(GlobalGameData::CanShowBanner(), c.banner);
        // Attached before Play is tapped because no step here closes an interstitial by hand, and
        // the wait for a playable level comes right after it.
        eng::AdNetworkAutoViewer::Attach(1, {0.0, 0.0});  // from level 5 Play brings an interstitial
        Seconds(2.0f);
        EXPECT_FALSE(eng::LocalAdNetworkControls::BannerVisible()) << "not before Play";
        ASSERT_TRUE(Tap(StartPauseScreen::instance->startContinueBtn.Get()));
        ASSERT_TRUE(RunUntil([&] { return levelsStarted == 1 && Playable(); }));
        Seconds(2.0f);
        EXPECT_EQ(eng::LocalAdNetworkControls::BannerVisible(), c.banner);
        // Checks the request as well as the result: below the limit the game must not even ask for
        // a banner, not just fail to have one visible.
        EXPECT_EQ(log.Contains("[AdsManager] Show Banner"), c.banner);
        if (c.banner)
            Save("banner_after_play");
    }
}

// The executable, offline, as a person would run it: the ad and network outcomes of the run are in
// its app-metrics journal once it has ended. At level 6 the first Play asks for an interstitial.
class AdsJournalProcessTest : public GameWorld {};

TEST_F(AdsJournalProcessTest, AnOfflineRunLogsItsAdChecksAsNoInternet)
{
    // The save goes with the data directory that is handed to the process below, which is how the
    // executable comes to start at level 6.
    SavedAtLevel(6);
    const std::string cmd = std::string(SEEKCOZY_APP_EXE) + " --headless --autoplay 2 --seed 7 --offline" +
                            " --ads-latency 0 --platform ads.rewarded_countdown=2 --data-dir " + dataDir +
                            " --content " + SEEKCOZY_CONTENT_DIR + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    // std::system() returns a wait status, not the exit code. The code can be read from it only if
    // the process ended normally and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the ad options are accepted";

    const auto journal = Journal(dataDir);
    // Numbers begin at 1 and rise by one per line, so a lost, repeated or reordered line is
    // caught: after 4, a line with 6 fails against the expected 5. A line without the field reads
    // as 0 and fails too.
    int64_t seq = 0;
    for (const auto& line : journal) {
        ASSERT_TRUE(line.is_object()) << "every line is whole";
        EXPECT_EQ(line.value("seq", int64_t{0}), ++seq);
    }
    const auto checks = JournalEvents(journal, "video_ads_available");
    ASSERT_FALSE(checks.empty());
    bool startChecked = false;
    for (const auto& e : checks) {
        const auto& params = e["params"];
        // The default is true, the opposite of what is expected, so an entry that lacks the field
        // fails instead of passing as offline.
        EXPECT_EQ(params.value("connection", true), false);
        if (params.value("placement", "") == "start_level_start") {
            startChecked = true;
            EXPECT_EQ(params.value("ad_type", ""), "interstitial");
            EXPECT_EQ(params.value("result", ""), "no_internet");
        }
    }
    EXPECT_TRUE(startChecked);
    const auto fails = JournalEvents(journal, "ad_interstitial_fail");
    // Without this an empty list would skip the loop below and the fail reason would pass
    // unchecked.
    ASSERT_FALSE(fails.empty());
    for (const auto& e : fails)
        EXPECT_EQ(e["params"].value("fail_reason", ""), "no_internet");
    EXPECT_TRUE(JournalEvents(journal, "video_ads_watch").empty()) << "nothing can be shown offline";
}

} // namespace
