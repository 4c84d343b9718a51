/*
 * Drives the finish, life-lose and refill screens by taps in a launched game and checks what they
 * do to coins, lives, panels and reports. The fixture brings the game to a live menu first; a test
 * then sets stars, time, lives or hints, opens a screen, waits until its buttons are live, taps,
 * and waits for the outcome before reading the totals. The choices made on a screen come back
 * through callbacks into fixture members, so an empty list or optional means that the screen has
 * not answered yet. Coin checks compare with a count taken beforehand, not with fixed totals,
 * because the balance carries over between rounds.
 */
#include "GameWorld.h"

#include "ads/AdsManager.h"
#include "core/GlobalGameData.h"
#include "purchases/IPurchaseItemLocal.h"
#include "ui/CoinsPanel.h"
#include "ui/FinishScreen.h"
#include "ui/FinishScreenCloseBtn.h"
#include "ui/FinishScreenDoubleRewardBtn.h"
#include "ui/LifeHintsShopElement.h"
#include "ui/LifeLoseOnFailManager.h"
#include "ui/LifeLoseScreen.h"
#include "ui/LifePanel.h"
#include "ui/LifeRefillScreen.h"
#include "ui/UIManager.h"

#include "engine/objects/World.h"
#include "engine/sdk/ads/AdNetworkAgent.h"
#include "engine/sdk/local/ads/LocalAdNetworkControls.h"
#include "engine/sdk/local/ads/AdNetworkAutoViewer.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/TextLabel.h"

#include <optional>

using namespace scenario;

namespace {

// The screens are opened from the start screen of a player at level 2, where nothing else runs.
class RewardAndLivesTest : public GameWorld {
protected:
    // The save is written before the launch so that the game starts from it. A failed ASSERT here
    // keeps the test body from running at all.
    void SetUp() override
    {
        GameWorld::SetUp();
        SavedAtLevel(2);
        Launch();
        ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
    }

    // Stars 10 and 40 s left: 15 coins for the stars (1.5 each) and 10 for the time (0.25 each).
    void OpenFinishScreen()
    {
        // Stars and timer are set before the screen is shown, since the reward it offers is worked
        // out from them.
        GlobalGameData::SetStarsScore(10);
        GlobalGameData::SetTimer(40);
        // Taken before the screen opens, so anything paid while opening would show up as a
        // difference too.
        coinsBefore = GlobalGameData::CoinsCount();
        UIManager::FinishScreenShow([this](FinishScreen::BtnTypes b) { reports.push_back(b); }, [] {});
        finish = UIManager::instance->finishScreenUI.Get();
        ASSERT_TRUE(RunUntil([&] { return finish->ChoicesLive(); }));
    }

    // Both button helpers go through finish, so a test has to have opened the screen before it
    // calls them.
    eng::Button* CloseBtn() { return finish->closeBtn->GetComponent<eng::Button>(); }
    eng::Button* DoubleBtn() { return finish->doubleRewardBtn->button(); }

    // Holds only for 10 stars and 40 s: 10 * 1.5 + 40 * 0.25 = 25. A test that sets other values
    // has to work out its own sum.
    static constexpr int kReward = 25;
    int coinsBefore = 0;
    FinishScreen* finish = nullptr;
    // One entry for each answer the screen gives, in order, so a choice reported twice shows up as
    // a second entry. Tests that open the screen in a loop clear it between rounds.
    std::vector<FinishScreen::BtnTypes> reports;
};

TEST_F(RewardAndLivesTest, CollectPaysTheStandardRewardOnceAndReportsNoThanks)
{
    OpenFinishScreen();
    EXPECT_EQ(GlobalGameData::CoinsCount(), coinsBefore) << "nothing is paid before a choice";
    ASSERT_TRUE(Tap(CloseBtn()));
    ASSERT_TRUE(RunUntil([&] { return !reports.empty(); }));
    // The wait runs on past the first report so that a second payment or a second report would
    // have time to appear before the totals are read.
    Seconds(2.0f);
    EXPECT_EQ(GlobalGameData::CoinsCount(), coinsBefore + kReward);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], FinishScreen::BtnTypes::NoThanks);
    EXPECT_FALSE(finish->gameObject()->activeSelf());
}

TEST_F(RewardAndLivesTest, TheTimeLineShowsMinutesAndSecondsAndNoTimeLeftEarnsNothingForIt)
{
    struct Case {
        int secondsLeft;
        const char* shown;
        int timeCoins;
    };
    // At 0.25 coins a second, 61 s come to 15.25 and are paid as 15, 0 s pay nothing and 40 s pay
    // 10. The 61 s case also makes the minutes carry over and the seconds get their leading zero.
    const Case cases[] = {{61, "1:01", 15}, {0, "0:00", 0}, {40, "0:40", 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondsLeft);
        GlobalGameData::SetStarsScore(10);
        GlobalGameData::SetTimer(c.secondsLeft);
        // Without this the last round's report would satisfy the wait after the tap at once, and
        // the coins would be read too early.
        reports.clear();
        UIManager::FinishScreenShow([this](FinishScreen::BtnTypes b) { reports.push_back(b); }, [] {});
        finish = UIManager::instance->finishScreenUI.Get();
        ASSERT_TRUE(RunUntil([&] { return finish->ChoicesLive(); }));
        EXPECT_EQ(finish->timerCountText->text(), c.shown);
        EXPECT_EQ(GlobalGameData::curRewardData.CoinsForTimer, c.timeCoins);
        // Read anew in each round, because the rounds before have already paid into the same
        // balance.
        const int coins = GlobalGameData::CoinsCount();
        ASSERT_TRUE(Tap(CloseBtn()));
        ASSERT_TRUE(RunUntil([&] { return !reports.empty(); }));
        // The 15 is the star part, the same in each round (10 * 1.5); for 61 s the total is 15 +
        // 15 = 30.
        EXPECT_EQ(GlobalGameData::CoinsCount(), coins + 15 + c.timeCoins);
        // The next round opens the same screen again, so this one has to be out of the way first.
        ASSERT_TRUE(RunUntil([] { return MenuLive() || !FinishScreen::IsActive(); }));
    }
}

TEST_F(RewardAndLivesTest, DoublePaysTheMultipliedRewardOnlyAfterAWatchedVideo)
{
    eng::AdNetworkAutoViewer::Attach(1, {0.0, 0.0}); // watches every video to its end
    // The double button needs a video to show, so the screen is opened only once the network has
    // one ready.
    ASSERT_TRUE(RunUntil([] { return eng::AdNetworkAgent::IsRewardedVideoAvailable(); }));
    OpenFinishScreen();
    ASSERT_TRUE(Tap(DoubleBtn()));
    // Catches the moment the video is running; the check that follows would prove nothing if it
    // ran before the show began.
    ASSERT_TRUE(RunUntil([] { return eng::LocalAdNetworkControls::CurrentShow().active; }));
    EXPECT_EQ(GlobalGameData::CoinsCount(), coinsBefore) << "not paid while the video runs";
    ASSERT_TRUE(RunUntil([&] { return !reports.empty(); }));
    // The multiplier is read from the game instead of written out, so a changed setting does not
    // break the test. With a multiplier of 2 the sum would be 50.
    EXPECT_EQ(GlobalGameData::CoinsCount(), coinsBefore + kReward * GlobalGameData::FinishRewardMultiplierKoeff());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], FinishScreen::BtnTypes::Double);
}

// After a real win the standard reward is the player's before the finish screen opens (its save
// credited it). Either way out of the screen brings the total to the reward of that way, once;
// the coins panel counts the reward only when its flight has landed.
TEST_F(RewardAndLivesTest, AWinsCreditedRewardIsPaidOnceWhicheverWayTheScreenCloses)
{
    eng::AdNetworkAutoViewer::Attach(1, {0.0, 0.0}); // watches every video to its end
    ASSERT_TRUE(RunUntil([] { return eng::AdNetworkAgent::IsRewardedVideoAvailable(); }));
    for (const bool doubled : {false, true}) {
        SCOPED_TRACE(doubled ? "double" : "collect");
        GlobalGameData::SetStarsScore(10);
        GlobalGameData::SetTimer(40);
        // The baseline lies before the save, because the save itself credits the reward.
        const int before = GlobalGameData::CoinsCount();
        GlobalGameData::SaveDataFinishScreen();
        EXPECT_EQ(GlobalGameData::CoinsCount(), before + kReward) << "credited with the win";
        EXPECT_EQ(eng::PlayerPrefs::GetInt("savedata_coins_counter"), before + kReward) << "and saved with it";
        GlobalGameData::SaveDataFinishScreen(); // the session flow saves the win again: nothing more is credited
        EXPECT_EQ(GlobalGameData::CoinsCount(), before + kReward);

        reports.clear();
        UIManager::FinishScreenShow([this](FinishScreen::BtnTypes b) { reports.push_back(b); }, [] {});
        finish = UIManager::instance->finishScreenUI.Get();
        ASSERT_TRUE(RunUntil([&] { return finish->ChoicesLive(); }));
        CoinsPanel* panel = UIManager::GetCoinsPanel();
        ASSERT_NE(panel, nullptr);
        // The balance already holds the 25 coins here while the panel still shows the old number:
        // the two differ on purpose until the player has chosen.
        EXPECT_EQ(panel->countText->text(), std::to_string(before)) << "the reward has not flown in yet";
        ASSERT_TRUE(Tap(doubled ? DoubleBtn() : CloseBtn()));
        ASSERT_TRUE(RunUntil([&] { return !reports.empty(); }));
        // This is the whole sum for the win, with the 25 credited by the save included. With a
        // multiplier of 2 the total is 50, so the double button may add only the other 25.
        const int total = doubled ? kReward * GlobalGameData::FinishRewardMultiplierKoeff() : kReward;
        EXPECT_EQ(GlobalGameData::CoinsCount(), before + total);
        EXPECT_EQ(panel->countText->text(), std::to_string(before + total));
        // Saving the same win twice credits nothing more, yet the next round expects its save to
        // credit again, so the player moves on a level in between.
        GlobalGameData::LevelIncrease();
        ASSERT_TRUE(RunUntil([] { return !FinishScreen::IsActive(); }));
    }
}

TEST_F(RewardAndLivesTest, ACancelledVideoLeavesTheScreenOpenWithBothChoicesAndNothingPaid)
{
    eng::AdNetworkAutoViewer::Attach(1, {1.0, 0.0}); // closes every video early
    ASSERT_TRUE(RunUntil([] { return eng::AdNetworkAgent::IsRewardedVideoAvailable(); }));
    OpenFinishScreen();
    ASSERT_TRUE(Tap(DoubleBtn()));
    ASSERT_TRUE(RunUntil([] { return eng::LocalAdNetworkControls::CurrentShow().active; }));
    // The wait for an active show has to come first: an inactive one is also what there is before
    // the video starts, and this wait would then end at once.
    ASSERT_TRUE(RunUntil([] { return !eng::LocalAdNetworkControls::CurrentShow().active; }));
    ASSERT_TRUE(RunUntil([&] { return finish->ChoicesLive(); }, 5.0f));
    EXPECT_TRUE(finish->gameObject()->activeSelf());
    EXPECT_EQ(GlobalGameData::CoinsCount(), coinsBefore);
    EXPECT_TRUE(reports.empty());

    ASSERT_TRUE(Tap(CloseBtn())); // the standard reward is still there to take
    ASSERT_TRUE(RunUntil([&] { return !reports.empty(); }));
    EXPECT_EQ(GlobalGameData::CoinsCount(), coinsBefore + kReward);
}

// The shipped config holds the collect button back for 2 s after the double button has come in.
// Double pressed in that gap, with no video to show or a video closed early, must still leave both
// choices: the collect button comes in as it would have, and takes taps. A video watched to its
// end pays the double once, and the collect button never comes back.
TEST_F(RewardAndLivesTest, DoubleDuringTheCollectDelayKeepsBothChoicesUntilAVideoPays)
{
    struct Case {
        const char* name;
        double fillRate;   // 0: the network never has a video
        double closeEarly; // the viewer closes the video before its reward
        // Picks the branch below: true expects the double reward and no collect button, false
        // expects both choices back and the standard reward still to be had.
        bool pays;
    };
    const Case cases[] = {
        {"no video at all", 0.0, 0.0, false}, {"video closed early", 1.0, 1.0, false}, {"video watched", 1.0, 0.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp has already launched a game, and later rounds leave their own behind, so the old
        // world is taken down before a new one is built. The last round's world is left to the
        // framework's own TearDown.
        TearDown();
        // The world without this fixture's launch: the fill rate has to be set before the game starts.
        GameWorld::SetUp(); // NOLINT(bugprone-parent-virtual-call)
        eng::PlatformSettings::MutableAds().rewarded.fillRate = c.fillRate;
        SavedAtLevel(2);
        Launch();
        eng::AdNetworkAutoViewer::Attach(1, {c.closeEarly, 0.0});
        ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
        // The gap under test exists only if the config asks for the delay, so a config without it
        // fails here and not in some later check.
        ASSERT_TRUE(GlobalGameData::WinpopupCloseButtonDelay());
        // With a fill rate of 0 no video ever comes, and this wait would only run out of time.
        if (c.fillRate > 0) {
            ASSERT_TRUE(RunUntil([] { return eng::AdNetworkAgent::IsRewardedVideoAvailable(); }));
        }
        reports.clear();
        GlobalGameData::SetStarsScore(10);
        GlobalGameData::SetTimer(40);
        coinsBefore = GlobalGameData::CoinsCount();
        UIManager::FinishScreenShow([this](FinishScreen::BtnTypes b) { reports.push_back(b); }, [] {});
        finish = UIManager::instance->finishScreenUI.Get();
        // Waits for the double button alone. Waiting for both choices would sit out the delay, and
        // the tap would come too late for the case.
        ASSERT_TRUE(RunUntil([&] { return Live(DoubleBtn()); }));
        ASSERT_FALSE(CloseBtn()->gameObject()->activeInHierarchy()) << "still in the delay";

        ASSERT_TRUE(Tap(DoubleBtn()));
        if (c.pays) {
            // Sticks once set: the button is looked at on each poll until the report arrives, so
            // one that came in and went again still counts.
            bool collectCameBack = false;
            ASSERT_TRUE(RunUntil([&] {
                collectCameBack = collectCameBack || Live(CloseBtn());
                return !reports.empty();
            }));
            // Longer than the 2 s delay, so a late second report or payment would have come by the
            // time the totals are checked.
            Seconds(3.0f);
            EXPECT_FALSE(collectCameBack);
            EXPECT_EQ(reports, std::vector{FinishScreen::BtnTypes::Double});
            EXPECT_EQ(GlobalGameData::CoinsCount(), coinsBefore + kReward * GlobalGameData::FinishRewardMultiplierKoeff());
            // The reward has been paid and the screen has given its answer, so there is no collect
            // button left to try.
            continue;
        }
        // The limit has to cover the rest of the 2 s delay and, in the second case, the video that
        // is closed early.
        EXPECT_TRUE(RunUntil([&] { return finish->ChoicesLive(); }, 10.0f)) << "both choices come back";
        EXPECT_EQ(GlobalGameData::CoinsCount(), coinsBefore);
        EXPECT_TRUE(reports.empty());

        ASSERT_TRUE(Tap(CloseBtn()));
        ASSERT_TRUE(RunUntil([&] { return !reports.empty(); }));
        EXPECT_EQ(reports, std::vector{FinishScreen::BtnTypes::NoThanks});
        EXPECT_EQ(GlobalGameData::CoinsCount(), coinsBefore + kReward);
    }
}

// Adds the life-loss flow to the fixture above and keeps its launch and waiting menu, so its tests
// start from the same state.
class LifeLossTest : public RewardAndLivesTest {
protected:
    // The screen is handed over in a member and not returned, because ASSERT macros that stop a
    // function work only in one that returns void.
    void StartLifeLose()
    {
        auto* manager = eng::World::FindObjectOfType<LifeLoseOnFailManager>(true);
        ASSERT_NE(manager, nullptr);
        manager->StartLifeLose(LifeLoseOnFailManagerRequestTypes::AddTime,
                               [this](LifeLoseOnFailManagerResultTypes r) { result = r; });
        screen = UIManager::instance->lifeLoseScreenUI.Get();
    }
    // Empty for as long as the flow waits for the player, which lets a test tell "not decided yet"
    // from any of the results.
    std::optional<LifeLoseOnFailManagerResultTypes> result;
    LifeLoseScreen* screen = nullptr;
};

TEST_F(LifeLossTest, TheLifeIsTakenOnlyOnceTheScreenHasOpened)
{
    const int lives = GlobalGameData::LifeCount();
    StartLifeLose();
    // the dimming takes 0.5 s to come in
    for (int i = 0; i < 24; ++i) {
        Frames(1);
        ASSERT_EQ(GlobalGameData::LifeCount(), lives) << "frame " << i;
    }
    // The frames above have to end inside the 0.5 s of dimming; this further half second takes the
    // test past its end whatever the length of a frame.
    Seconds(0.5f);
    EXPECT_EQ(GlobalGameData::LifeCount(), lives - 1);
    ASSERT_TRUE(Tap(screen->closeBtn.Get()));
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, LifeLoseOnFailManagerResultTypes::BackToStartScreen);
    // Compared again after closing, since leaving the screen must not take a second life.
    EXPECT_EQ(GlobalGameData::LifeCount(), lives - 1) << "one life per loss";
}

TEST_F(LifeLossTest, ReplayWithNoLivesLeftOpensTheRefillScreenAndABoughtLifeLetsTheLevelRestart)
{
    // The loss then takes the last life, which is what makes replay lead to the refill screen
    // instead of a restart.
    GlobalGameData::SetLifeCount(1);
    StartLifeLose();
    // Both are needed: the life count must have dropped, and the replay button must be ready for a
    // tap.
    ASSERT_TRUE(RunUntil([&] { return GlobalGameData::LifeCount() == 0 && Opened(screen, screen->replayBtn.Get()); }));
    LifeRefillScreen* refill = UIManager::instance->lifeRefillScreenUI.Get();

    ASSERT_TRUE(Tap(screen->replayBtn.Get()));
    ASSERT_TRUE(RunUntil([&] { return Opened(refill, refill->closeBtn.Get()); }));
    EXPECT_FALSE(screen->gameObject()->activeSelf()) << "the refill screen sits on top of the stack";
    // Opening the refill screen is a detour, not an answer: the flow reports nothing until the
    // player restarts or leaves.
    EXPECT_FALSE(result.has_value());

    // closing without buying: back to the life-lose screen, still waiting
    ASSERT_TRUE(Tap(refill->closeBtn.Get()));
    ASSERT_TRUE(RunUntil([&] { return Opened(screen, screen->replayBtn.Get()); }));
    EXPECT_FALSE(result.has_value());

    ASSERT_TRUE(Tap(screen->replayBtn.Get()));
    ASSERT_TRUE(RunUntil([&] { return Opened(refill, refill->closeBtn.Get()); }));
    LifeHintsShopElement* oneLife = nullptr;
    // The item is found by its purchase ID and not by its place in the list, so reordering the
    // shop does not matter. Empty slots and elements without item data are skipped, and the assert
    // below catches an ID that is not there.
    for (auto& e : refill->elements)
        if (e && e->ItemData() && e->ItemData()->ID() == 4)
            oneLife = e.Get();
    ASSERT_NE(oneLife, nullptr);
    const int coins = GlobalGameData::CoinsCount();
    // Makes sure that the balance covers the price, so a failed purchase below cannot come from a
    // lack of coins.
    ASSERT_GE(coins, oneLife->ItemData()->Price());
    ASSERT_TRUE(Tap(oneLife->buyBtn.Get()));
    // Read straight after the tap with no wait between: life and coins have to change with the tap
    // itself.
    EXPECT_EQ(GlobalGameData::LifeCount(), 1);
    EXPECT_EQ(GlobalGameData::CoinsCount(), coins - oneLife->ItemData()->Price());
    // The event gets one frame to arrive before it is counted.
    Frames(1);
    EXPECT_EQ(events.Count("shop_buy"), 1);

    ASSERT_TRUE(Tap(refill->closeBtn.Get()));
    ASSERT_TRUE(RunUntil([&] { return Opened(screen, screen->replayBtn.Get()); }));
    // The same button that led to the refill screen with 0 lives now ends the flow with a restart,
    // because there is a life to play with.
    ASSERT_TRUE(Tap(screen->replayBtn.Get()));
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, LifeLoseOnFailManagerResultTypes::RestartLevel);
}

TEST_F(RewardAndLivesTest, TheLivesPanelStaysUpWhileAnyScreenStillAsksForIt)
{
    LifePanel* lives = UIManager::GetLifePanel();
    ASSERT_EQ(lives->mShowState, LifePanel::State::Showed) << "the start screen asked for it";
    // The panel counts the requests to show it. The test compares with this starting count, so it
    // does not depend on how many the menu made.
    const int requests = lives->mShowReqs;

    ASSERT_TRUE(Tap(lives->plusBtn.Get()));
    LifeRefillScreen* refill = UIManager::instance->lifeRefillScreenUI.Get();
    ASSERT_TRUE(RunUntil([&] { return Opened(refill, refill->closeBtn.Get()); }));
    // The count goes up by one while the refill screen is open and falls back when it closes; the
    // panel leaves only when the count reaches 0, as the end of the test shows.
    EXPECT_EQ(lives->mShowReqs, requests + 1);
    EXPECT_FALSE(lives->InteractionEnabled()) << "its buttons are locked while the refill screen is up";

    ASSERT_TRUE(Tap(refill->closeBtn.Get()));
    ASSERT_TRUE(RunUntil([&] { return !refill->gameObject()->activeSelf(); }));
    EXPECT_EQ(lives->mShowState, LifePanel::State::Showed) << "the start screen still holds it";
    EXPECT_EQ(lives->mShowReqs, requests);
    EXPECT_TRUE(lives->InteractionEnabled());

    ASSERT_TRUE(Tap(StartPauseScreen::instance->startContinueBtn.Get()));
    ASSERT_TRUE(RunUntil([&] { return !lives->gameObject()->activeSelf(); }));
    EXPECT_EQ(lives->mShowState, LifePanel::State::Hided);
    EXPECT_EQ(lives->mShowReqs, 0);
}

TEST_F(RewardAndLivesTest, WithNoLivesThePlayButtonOpensTheRefillScreenAndLeavesTheMenuAsItIs)
{
    GlobalGameData::SetLifeCount(0);
    ASSERT_TRUE(Tap(StartPauseScreen::instance->startContinueBtn.Get()));
    LifeRefillScreen* refill = UIManager::instance->lifeRefillScreenUI.Get();
    ASSERT_TRUE(RunUntil([&] { return Opened(refill, refill->closeBtn.Get()); }));
    EXPECT_TRUE(StartPauseScreen::IsShowing());
    // The tap must not start a level behind the refill screen either.
    EXPECT_EQ(levelsStarted, 0);
}

// The window says which tab is open: the title, the status line and the lit tab follow the tabs.
TEST_F(RewardAndLivesTest, TheRefillWindowShowsWhichTabIsOpen)
{
    GlobalGameData::SetBoosterHintCount(4);
    // Having no lives is only the way in here: the play button then opens the refill window.
    GlobalGameData::SetLifeCount(0);
    ASSERT_TRUE(Tap(StartPauseScreen::instance->startContinueBtn.Get()));
    LifeRefillScreen* refill = UIManager::instance->lifeRefillScreenUI.Get();
    ASSERT_TRUE(RunUntil([&] { return Opened(refill, refill->closeBtn.Get()); }));
    // A tab counts as lit by the red part of its colour alone, above 0.9; the unlit tab has to
    // stay at or below that.
    auto lit = [](eng::Button* tab) { return tab->targetGraphic->color.r > 0.9f; };

    struct Case {
        eng::Button* tab;
        const char* title;
        bool timerShown;
        bool hintsShown;
    };
    // Lives comes second, so its tap has to switch away from the Hints tab opened in the round
    // before.
    const Case cases[] = {
        {refill->hintsPanelToggleBtn.Get(), "Hints", false, true},
        {refill->lifesPanelToggleBtn.Get(), "Lives", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_TRUE(Tap(c.tab));
        Frames(2);
        EXPECT_EQ(refill->titleText->text(), c.title);
        EXPECT_EQ(refill->timerText->gameObject()->activeSelf(), c.timerShown);
        EXPECT_EQ(refill->hintCountText->gameObject()->activeSelf(), c.hintsShown);
        EXPECT_TRUE(lit(c.tab));
        // The tab that was not tapped, checked as well so that two lit tabs cannot pass.
        eng::Button* other = c.tab == refill->lifesPanelToggleBtn.Get() ? refill->hintsPanelToggleBtn.Get()
                                                                       : refill->lifesPanelToggleBtn.Get();
        EXPECT_FALSE(lit(other));
    }
    // The Lives tab is open by now and this label is hidden, but its text still holds the count
    // set at the start.
    EXPECT_EQ(refill->hintCountText->text(), "Hints: 4");
}

} // namespace
