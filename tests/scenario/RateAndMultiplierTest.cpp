// The rate prompt after a win and the win screen with the reward multiplier, on the whole main scene.
#include "GameWorld.h"

#include "ads/AdsManager.h"
#include "ui/FinishScreenDoubleRewardBtnV2.h"
#include "ui/FinishScreenMultiplyPanel.h"
#include "ui/FinishScreenMultiplyPanelCursor.h"
#include "ui/FinishScreenMultiplyPanelZone.h"
#include "ui/FinishScreenRewardCoinsCountText.h"
#include "ui/FinishScreenV2.h"
#include "ui/RateGameScreen.h"
#include "ui/RateGameScreen_StarsController.h"

#include "engine/core/LogCapture.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/sdk/ads/AdNetworkAgent.h"
#include "engine/sdk/local/ads/LocalAdNetworkControls.h"
#include "engine/sdk/local/ads/AdNetworkAutoViewer.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <optional>

namespace scenario {
namespace {

// Keeps the parameters of the rate_us events.
struct RateAnswers : IGameEventsAnalytics
{
    // One entry per rate_us event, in order of arrival. Tests check the size first, so an answer
    // reported twice fails instead of going unnoticed.
    std::vector<EventParams> answers;
    // The name is compared as a whole, so rate_us_popup_show is not kept here. The third argument,
    // the second set of parameters, is ignored.
    void SendEvent(GameEventsNames name, const EventParams& params, const EventParams&) override
    {
        if (std::string(GameEventsNamesName(name)) == "rate_us")
            answers.push_back(params);
    }
    // Gives "?" when the key is missing or its value is not a string, which keeps that case apart
    // from a real empty string. An index past the end throws from at().
    std::string Text(size_t i, const std::string& key) const
    {
        const EventValue* v = answers.at(i).Find(key);
        return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : "?";
    }
};

// Fixture for the rate prompt. OpenPrompt launches the game and shows the prompt; afterwards a
// test follows the outcome through three things: the closed counter, the recorded answers and the
// saved success key.
class RateGameScreenTest : public GameWorld
{
protected:
    // A returning player (third session) on the start screen; the prompt opened by hand.
    void OpenPrompt(int sessionsBefore = 2)
    {
        // Must be saved before Launch, which counts the new session on top: 2 gives the third
        // session, 0 gives the first.
        eng::PlayerPrefs::SetInt("quillmoss_sessions_counter", sessionsBefore);
        SavedAtLevel(9);
        Launch();
        // Replaces the receivers before Show, so that the events sent by opening the prompt
        // already reach both recorders.
        GameEventsAnalyticsManager::instance->SetupDI({&events, &answers});
        ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
        screen = UIManager::GetRateGameScreen();
        ASSERT_NE(screen, nullptr);
        // A counter rather than a flag, so a test can tell a second callback from the first.
        screen->Show([this] { ++closed; });
    }
    // Star indexes start at 0, so Fill(3) reads the fourth star.
    float Fill(int star) const { return screen->starsController->starFillImgs[star]->fillAmount; }
    void TapStar(int star) { ASSERT_TRUE(Tap(screen->starsController->starBtns[star].Get())); }

    RateGameScreen* screen = nullptr;
    RateAnswers answers;
    int closed = 0;
};

} // namespace

TEST_F(RateGameScreenTest, FiveStarsRateByThemselvesOnceFilledFourWaitForTheButton)
{
    // Capturing starts before the prompt opens, so the store page call is in the log whenever it
    // happens.
    eng::LogCapture log(true);
    OpenPrompt();
    ASSERT_TRUE(RunUntil([&] { return Opened(screen, screen->RateBtn.Get()); }, 3.0f));
    EXPECT_EQ(events.Count("rate_us_popup_show"), 1);

    TapStar(3);
    // Far longer than four stars need to fill, so a prompt still open afterwards is really waiting
    // for the button.
    Seconds(2.0f);
    EXPECT_EQ(Fill(3), 1.0f);
    EXPECT_EQ(Fill(4), 0.0f);
    EXPECT_TRUE(screen->gameObject()->activeSelf()) << "four stars wait";
    EXPECT_TRUE(Live(screen->RateBtn.Get()));
    EXPECT_FALSE(eng::PlayerPrefs::HasKey(RateGameScreen::SAVEDATA_RATEGAME_SUCCESS));

    TapStar(4); // only the fifth is left to fill: it rates at the end of that fill
    EXPECT_FALSE(Live(screen->RateBtn.Get()));
    // RateBtn is not tapped in this test, so this callback can come only from the fifth star
    // filling.
    ASSERT_TRUE(RunUntil([&] { return closed == 1; }, 2.0f));
    EXPECT_EQ(eng::PlayerPrefs::GetInt(RateGameScreen::SAVEDATA_RATEGAME_SUCCESS, 0), 1);
    ASSERT_EQ(answers.answers.size(), 1u);
    EXPECT_EQ(answers.Text(0, "answer"), "stars");
    EXPECT_EQ(answers.Text(0, "stars"), "5");
    EXPECT_TRUE(log.Contains("[Device::OpenURL] " + RateGameScreen::StorePageUrl()));

    // rated for good: the next offer calls back at once
    screen->Show([this] { ++closed; });
    // No frame runs between Show and this check, so the count goes from 1 to 2 only if the
    // callback is made inside Show itself.
    EXPECT_EQ(closed, 2);
    EXPECT_FALSE(screen->gameObject()->activeSelf());
}

TEST_F(RateGameScreenTest, FiveStarsFromNothingTakeAboutHalfASecondBeforeRating)
{
    OpenPrompt();
    ASSERT_TRUE(RunUntil([&] { return Opened(screen, screen->RateBtn.Get()); }, 3.0f));
    TapStar(4);
    // At about 0.1 s a star, 0.3 s is enough for the third star to have begun and too little for
    // the fifth to be full.
    Seconds(0.3f); // (the tap itself took a few frames)
    EXPECT_EQ(closed, 0);
    EXPECT_GT(Fill(2), 0.0f);
    EXPECT_LT(Fill(4), 1.0f);
    EXPECT_FALSE(eng::PlayerPrefs::HasKey(RateGameScreen::SAVEDATA_RATEGAME_SUCCESS));
    // Together with the wait above this brackets the rating: not yet after 0.3 s, but done within
    // about 0.7 s of the tap.
    ASSERT_TRUE(RunUntil([&] { return eng::PlayerPrefs::HasKey(RateGameScreen::SAVEDATA_RATEGAME_SUCCESS); }, 0.4f));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Fill(i), 1.0f) << i;
}

TEST_F(RateGameScreenTest, RateWithoutAStarReportsNoStarsAndStillOpensTheStorePage)
{
    eng::LogCapture log(true);
    OpenPrompt();
    ASSERT_TRUE(RunUntil([&] { return Opened(screen, screen->RateBtn.Get()); }, 3.0f));
    ASSERT_TRUE(Tap(screen->RateBtn.Get()));
    ASSERT_TRUE(RunUntil([&] { return closed == 1; }, 2.0f));
    ASSERT_EQ(answers.answers.size(), 1u);
    EXPECT_EQ(answers.Text(0, "answer"), "stars");
    EXPECT_EQ(answers.Text(0, "stars"), "") << "no stars travel as an empty count";
    // The index stays 0 without a tap, and the event carries an empty string rather than "0".
    EXPECT_EQ(screen->mStarsIndx, 0);
    EXPECT_TRUE(log.Contains("[Device::OpenURL] https://play.google.com/store/apps/details?id=com.quillmoss.seekcozy"));
    EXPECT_EQ(eng::PlayerPrefs::GetInt(RateGameScreen::SAVEDATA_RATEGAME_SUCCESS, 0), 1);
}

TEST_F(RateGameScreenTest, CancelAndBackCloseWithoutRating)
{
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "back key" : "cancel button");
        // The framework has already run SetUp for the first pass, so each pass tears that world
        // down and builds a new one. The last pass leaves its world up for the framework's own
        // TearDown.
        TearDown();
        SetUp();
        // These members belong to this fixture and outlive the restart. A count left at 1 would
        // end the wait for closing at once in the second pass.
        closed = 0;
        answers.answers.clear();
        OpenPrompt();
        ASSERT_TRUE(RunUntil([&] { return Opened(screen, screen->CancelBtn.Get()); }, 3.0f));
        TapStar(2);
        // Time for three stars to fill at about 0.1 s each.
        Seconds(0.5f);
        if (back) {
            eng::Input::FeedBack();
            // The fed key needs frames to run before the screen can react to it.
            Frames(2);
        } else {
            ASSERT_TRUE(Tap(screen->CancelBtn.Get()));
        }
        ASSERT_TRUE(RunUntil([&] { return closed == 1; }, 2.0f));
        ASSERT_EQ(answers.answers.size(), 1u);
        EXPECT_EQ(answers.Text(0, "answer"), "no");
        // Star index 2 is reported as "3": the choice travels with the refusal, though nothing is
        // saved as rated.
        EXPECT_EQ(answers.Text(0, "stars"), "3");
        EXPECT_FALSE(eng::PlayerPrefs::HasKey(RateGameScreen::SAVEDATA_RATEGAME_SUCCESS));
        EXPECT_FALSE(screen->gameObject()->activeSelf());
    }
}

TEST_F(RateGameScreenTest, TheFirstSessionSkipsThePromptWhenTheConfigurationSaysSo)
{
    // Has to be stored before OpenPrompt launches the game, so that the launch finds this
    // configuration.
    eng::PlayerPrefs::SetString("savedata_firebase_gameconfig",
                                R"({"ConfigVersion": 1, "RatePopupShowInFirstSession": 0})");
    OpenPrompt(0);
    ASSERT_EQ(GlobalGameData::SessionsCount(), 1);
    EXPECT_EQ(closed, 1) << "called back at once";
    EXPECT_FALSE(screen->gameObject()->activeSelf());
    EXPECT_EQ(events.Count("rate_us_popup_show"), 0);
}

TEST_F(RateGameScreenTest, StarTwoAfterFourEmptiesFourThenThree)
{
    OpenPrompt();
    ASSERT_TRUE(RunUntil([&] { return Opened(screen, screen->RateBtn.Get()); }, 3.0f));
    RateGameScreen_StarsController* stars = screen->starsController.Get();
    // Called directly instead of through Tap, whose frames would blur the timings measured below.
    stars->AnimateToStar(3);
    Seconds(1.0f);
    stars->AnimateToStar(1);
    struct Probe
    {
        float at;            // seconds after the tap on star 2
        float star3, star4;  // fills of the third and fourth star (indexes 2 and 3)
    };
    // 0.1 s each, the fourth first; the first two stay full
    float elapsed = 0.0f;
    // Traced at 0.1 s a star: at 0.05 s the fourth is half empty, at 0.15 s it is empty and the
    // third is half empty, at 0.3 s both are empty.
    for (const Probe p : {Probe{0.05f, 1.0f, 0.5f}, Probe{0.15f, 0.5f, 0.0f}, Probe{0.3f, 0.0f, 0.0f}}) {
        // Probe times count from the start, so only the difference is waited: 0.05, then 0.1, then
        // 0.15 s.
        Seconds(p.at - elapsed);
        elapsed = p.at;
        EXPECT_NEAR(Fill(2), p.star3, 0.1f) << p.at;
        EXPECT_NEAR(Fill(3), p.star4, 0.1f) << p.at;
        EXPECT_EQ(Fill(0), 1.0f);
        EXPECT_EQ(Fill(1), 1.0f);
    }
}

namespace {

// Fixture for the win screen. OpenAtLevel records the unmultiplied reward and the coin count once
// the screen is open; the tests then compare the final coins with coinsBefore plus Sum(), times
// the multiplier where one applies.
class FinishScreenV2Test : public GameWorld
{
protected:
    // A won level with 75 stars and 100 seconds left, the multiplier screen opened on the start screen.
    void OpenAtLevel(int level)
    {
        // Set before Launch; the assertion after the launch confirms that this group has the
        // multiplier screen turned on.
        GlobalGameData::SetCohortOverride(ParamGroupTypes::FinishScreenWithMultiply_group, 0);
        SavedAtLevel(level);
        Launch();
        ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
        ASSERT_TRUE(GlobalGameData::FinishScreenWithMultiply());
        // Stars and timer must be in place before the screen is shown, because the reward is
        // worked out from them.
        GlobalGameData::SetStarsScore(75);
        GlobalGameData::SetTimer(100);
        screen = FinishScreenV2::s_instance;
        ASSERT_NE(screen, nullptr);
        UIManager::FinishScreenShow([this](FinishScreen::BtnTypes b) { reported.push_back(b); }, nullptr);
        ASSERT_TRUE(RunUntil([&] { return Opened(screen, screen->closeBtn.Get()); }, 5.0f));
        reward = GlobalGameData::CalculateRewardData();
        // The baseline for every coin check, read before the close button is tapped.
        coinsBefore = GlobalGameData::CoinsCount();
    }
    FinishScreenMultiplyPanel* Bar() const { return screen->mMultiplyPanel.Get(); }
    eng::Button* MultiplyBtn() const { return screen->doubleRewardBtn->GetComponent<eng::Button>(); }
    std::string Label() const { return screen->doubleRewardBtn->rewardCountText->text(); }
    int Sum() const { return reward.CoinsForStars + reward.CoinsForTimer; }
    // The screen point in the middle of zone i, at height fraction fy of the zone.
    eng::Vector2 ZoneCentre(int i, float fx = 0.5f) const
    {
        eng::Vector3 c[4];
        // Corners 0 and 2 are diagonal opposites. fx runs along the width from corner 0: for a
        // zone from 100 to 200, 0.5 gives 150 and 1.01 gives 201, just outside.
        Bar()->mZones[static_cast<size_t>(i)]->RT()->GetWorldCorners(c);
        const eng::Vector3 w{c[0].x + (c[2].x - c[0].x) * fx, (c[0].y + c[2].y) * 0.5f, 0};
        const eng::Vector3 s = eng::Camera::main()->WorldToScreenPoint(w);
        return {s.x, s.y};
    }
    // Counts all logged calls whose name starts with ShowInterstitial. The log accumulates, so
    // tests take a count beforehand and compare the difference.
    int InterstitialShows() const
    {
        return static_cast<int>(std::count_if(eng::LocalAdNetworkControls::Calls().begin(), eng::LocalAdNetworkControls::Calls().end(),
                                              [](const auto& c) { return c.name.rfind("ShowInterstitial", 0) == 0; }));
    }
    void CloseAndWaitForTheReport()
    {
        ASSERT_TRUE(RunUntil([&] { return Live(screen->closeBtn.Get()); }, 5.0f));
        ASSERT_TRUE(Tap(screen->closeBtn.Get()));
        // The long limit leaves room for an interstitial to run between the tap and the report.
        // Expects reported to be empty on entry, otherwise the wait ends at once.
        ASSERT_TRUE(RunUntil([&] { return !reported.empty(); }, 20.0f));
    }

    FinishScreenV2* screen = nullptr;
    RewardData reward;
    int coinsBefore = 0;
    std::vector<FinishScreen::BtnTypes> reported;
};

} // namespace

TEST_F(FinishScreenV2Test, BelowTheShowLevelOnlyTheCollectButtonAndTheStandardRewardThenTheInterstitial)
{
    OpenAtLevel(4);
    eng::AdNetworkAutoViewer::Attach(1, {0.0, 0.0});
    // Without a ready interstitial the count could not rise after closing.
    ASSERT_TRUE(RunUntil([] { return AdsManager::AdIsReady(PlacementId::game_next_level); }, 5.0f));
    const int interstitials = InterstitialShows();
    EXPECT_FALSE(Bar()->gameObject()->activeSelf());
    EXPECT_FALSE(screen->doubleRewardBtn->gameObject()->activeSelf());
    EXPECT_EQ(screen->windowRt->sizeDelta(), screen->m_DefSize);
    // Shows that the two sizes differ, so the size check above does tell the layouts apart.
    EXPECT_LT(screen->m_DefSize.y, screen->m_MultiplierSize.y);
    CloseAndWaitForTheReport();
    EXPECT_EQ(reported, (std::vector<FinishScreen::BtnTypes>{FinishScreen::BtnTypes::NoThanks}));
    EXPECT_EQ(GlobalGameData::CoinsCount(), coinsBefore + Sum());
    EXPECT_EQ(InterstitialShows(), interstitials + 1) << "no video ran, so the next-level interstitial does";
}

TEST_F(FinishScreenV2Test, TheZoneLastEnteredIsTheMultiplierAndTheEarlierOfTwoOverlappingZonesWins)
{
    OpenAtLevel(9);
    ASSERT_TRUE(Bar()->gameObject()->activeSelf());
    EXPECT_EQ(screen->windowRt->sizeDelta(), screen->m_MultiplierSize);
    FinishScreenMultiplyPanel* bar = Bar();
    // The bar may have picked a zone while the screen was opening. Starting again clears that
    // choice, and stopping at once keeps the sweep from making a new one between the calls below.
    bar->StartPlay();
    bar->Stop();
    EXPECT_EQ(bar->SelectedMultiplier(), 1) << "no zone entered yet";

    const int m0 = bar->mZones[0]->Multiplier();
    const int m1 = bar->mZones[1]->Multiplier();
    // With equal multipliers the checks below could not tell which zone was chosen.
    ASSERT_NE(m0, m1);
    bar->OnCursorScreenPos(ZoneCentre(1));
    EXPECT_EQ(bar->SelectedMultiplier(), m1);
    EXPECT_EQ(Label(), "X" + std::to_string(m1)) << "the button follows the bar";
    // just past the right edge of zone 1, in the gap before zone 2: the selection stays
    bar->OnCursorScreenPos(ZoneCentre(1, 1.01f));
    EXPECT_EQ(bar->SelectedMultiplier(), m1);
    bar->OnCursorScreenPos(ZoneCentre(0));
    EXPECT_EQ(bar->SelectedMultiplier(), m0);

    // zone 1 moved over zone 0: a point in both picks zone 0, the earlier one
    eng::RectTransform* second = bar->mZones[1]->RT();
    second->SetAnchoredPosition(bar->mZones[0]->RT()->anchoredPosition());
    bar->OnCursorScreenPos(ZoneCentre(1));
    bar->OnCursorScreenPos(ZoneCentre(0));
    EXPECT_EQ(bar->SelectedMultiplier(), m0);
}

TEST_F(FinishScreenV2Test, TheButtonBeforeAnyZoneMultipliesByOneAndAWatchedVideoLeavesOutTheInterstitial)
{
    OpenAtLevel(9);
    eng::AdNetworkAutoViewer::Attach(1, {0.0, 0.0}); // watches to the end
    // Clears the choice and halts the sweep before the wait for the video, during which a moving
    // cursor would enter a zone.
    Bar()->StartPlay();
    Bar()->Stop();
    ASSERT_TRUE(RunUntil([] { return AdsManager::AdIsReady(PlacementId::MultiplyReward); }, 5.0f));
    const int interstitials = InterstitialShows();
    ASSERT_TRUE(Tap(MultiplyBtn()));
    ASSERT_TRUE(RunUntil([&] { return screen->mMultiplierClicked; }, 20.0f));
    EXPECT_FALSE(screen->doubleRewardBtn->gameObject()->activeSelf());
    CloseAndWaitForTheReport();
    EXPECT_EQ(GlobalGameData::CoinsCount(), coinsBefore + Sum()) << "x1";
    EXPECT_EQ(InterstitialShows(), interstitials);
}

TEST_F(FinishScreenV2Test, AWatchedVideoMultipliesBothCoinLinesByTheChosenZone)
{
    OpenAtLevel(9);
    eng::AdNetworkAutoViewer::Attach(1, {0.0, 0.0});
    ASSERT_TRUE(RunUntil([] { return AdsManager::AdIsReady(PlacementId::MultiplyReward); }, 5.0f));
    FinishScreenMultiplyPanel* bar = Bar();
    // The sweep is halted first, or it would overwrite the zone picked by hand on the next line.
    bar->Stop();
    bar->OnCursorScreenPos(ZoneCentre(2));
    const int m = bar->SelectedMultiplier();
    // A multiplier of 1 would make the multiplied reward equal to the plain one and prove nothing.
    ASSERT_GT(m, 1);
    ASSERT_TRUE(Tap(MultiplyBtn()));
    ASSERT_TRUE(RunUntil([&] { return screen->mMultiplierClicked && Live(screen->closeBtn.Get()); }, 20.0f));
    EXPECT_EQ(screen->starsRewardCoinsText->text->text(), "+" + std::to_string(reward.CoinsForStars * m));
    EXPECT_EQ(screen->timerRewardCoinsText->text->text(), "+" + std::to_string(reward.CoinsForTimer * m));
    CloseAndWaitForTheReport();
    // Both lines are multiplied, so the total is too: with 30 and 20 coins at x3 the lines read
    // +90 and +60, and 150 coins are added.
    EXPECT_EQ(GlobalGameData::CoinsCount(), coinsBefore + Sum() * m);
    EXPECT_EQ(reported, (std::vector<FinishScreen::BtnTypes>{FinishScreen::BtnTypes::NoThanks}));
}

TEST_F(FinishScreenV2Test, ACancelledOrMissingVideoRestartsTheSweepFromTheLeftAndLeavesBothWaysOut)
{
    for (const bool missing : {false, true}) {
        SCOPED_TRACE(missing ? "no video ready" : "video closed early");
        TearDown();
        SetUp();
        // A report left from the first pass would satisfy the wait at the end of the second before
        // Back had any effect.
        reported.clear();
        // Changed after SetUp and before the launch in OpenAtLevel, so no rewarded video gets
        // loaded in this pass.
        if (missing)
            eng::PlatformSettings::MutableAds().rewarded.fillRate = 0.0;
        OpenAtLevel(9);
        eng::AdNetworkAutoViewer::Attach(1, {1.0, 0.0}); // closes rewarded videos before their reward
        if (!missing) {
            ASSERT_TRUE(RunUntil([] { return AdsManager::AdIsReady(PlacementId::MultiplyReward); }, 5.0f));
        }
        Seconds(1.0f); // the cursor well into the bar
        // The choice must have left the first zone, otherwise a restart would look the same as no
        // change.
        ASSERT_NE(Bar()->SelectedZone(), Bar()->mZones[0].Get());
        ASSERT_TRUE(Tap(MultiplyBtn()));
        // Both buttons being live again marks the end of the failed attempt, with or without a
        // video.
        ASSERT_TRUE(RunUntil([&] { return Live(MultiplyBtn()) && Live(screen->closeBtn.Get()); }, 20.0f));
        EXPECT_FALSE(screen->mMultiplierClicked);
        // Either result fits a fresh sweep: null before the cursor enters a zone, or the first
        // zone if it already has.
        const FinishScreenMultiplyPanelZone* chosen = Bar()->SelectedZone();
        EXPECT_TRUE(!chosen || chosen == Bar()->mZones[0].Get()) << "the choice starts over";
        eng::RectTransform* cursor = Bar()->mCursor->RT();
        EXPECT_LT(cursor->anchoredPosition().x, 40.0f) << "from the left end";
        Seconds(0.5f);
        EXPECT_GT(cursor->anchoredPosition().x, 40.0f) << "and sweeping";
        // Back answers as the close button does
        eng::Input::FeedBack();
        ASSERT_TRUE(RunUntil([&] { return !reported.empty(); }, 20.0f));
        // The failed attempt costs nothing: the plain reward is still paid, unmultiplied.
        EXPECT_EQ(GlobalGameData::CoinsCount(), coinsBefore + Sum());
    }
}

} // namespace scenario
