/*
 * Runs one table of cases in which a fresh game is launched, a popup is opened, Back is pressed
 * twice and the outcome is checked. Each row supplies one lambda that brings the game to the
 * wanted screen and one that tells whether the outcome is right. The helpers that reach a screen
 * build on each other: life loss goes through time up, which goes through a started level. Lambdas
 * and helpers share the fixture's counters and saved values, which the loop clears after launch
 * and before the row opens its screen, so order matters there.
 */
#include "GameWorld.h"

#include "core/GlobalGameData.h"
#include "core/InternetChecker.h"
#include "game/BoosterHintBtn.h"
#include "game/HOGamePlayController.h"
#include "ui/AddTimeScreen.h"
#include "ui/AdsBoosterScreen.h"
#include "ui/BombScreen.h"
#include "ui/CheckInternetWarningScreen.h"
#include "ui/CoinsPanel.h"
#include "ui/DailyHintScreen.h"
#include "ui/FinishScreen.h"
#include "ui/FinishScreenV2.h"
#include "ui/HelpScreen.h"
#include "ui/LifeLoseScreen.h"
#include "ui/LifePanel.h"
#include "ui/LifeRefillScreen.h"
#include "ui/LoadErrorScreen.h"
#include "ui/OptionsScreen.h"
#include "ui/RateGameScreen.h"
#include "ui/RestorePurchasesScreen.h"
#include "ui/ShopScreen.h"
#include "ui/UIManager.h"
#include "retention/GiftsScreen.h"
#include "engine/ui/CanvasGroup.h"

#include "engine/sdk/local/ads/AdNetworkAutoViewer.h"

#include <functional>
#include <vector>

using namespace scenario;

namespace {

// Back / Esc on every popup of the game, each reached the way a player reaches it. Back is pressed
// twice, a frame apart, the way an impatient thumb does: it must do what the popup's own close
// button does, exactly once, and leave the game in a live state (a result reported, play going
// on, or a screen on top that takes taps).
class BackKeyTest : public GameWorld {
public:
    struct Row {
        const char* name;
        int level; // the saved level at launch
        std::function<void(BackKeyTest&)> open;
        // Polled for up to 10 seconds and evaluated once more 2 seconds later, so it must only
        // read state and has to stay true once it has become true.
        std::function<bool(BackKeyTest&)> live;
    };

    using GameWorld::events;
    using GameWorld::levelsStarted;
    using GameWorld::results;
    using GameWorld::RunUntil;
    using GameWorld::Tap;

    // The table of rows is built before its rows launch their games, so the lambdas ask for the UI
    // when they run and do not hold pointers from an earlier game.
    UIManager* ui() const { return UIManager::instance; }

    void StartLevel()
    {
        ASSERT_TRUE(Tap(StartPauseScreen::instance->startContinueBtn.Get()));
        // Waits for exactly one start, which works because the loop zeroes levelsStarted after
        // launch. A level started twice would run this wait into its 60 second limit.
        ASSERT_TRUE(RunUntil([&] { return levelsStarted == 1 && Playable(); }, 60.0f));
    }
    // Shortens the level's timer to 2 and waits for the offer of more time, so the level does not
    // have to be played out.
    void ReachTimeUp()
    {
        StartLevel();
        // A fatal assertion inside a helper returns from that helper alone. The caller has to look
        // for the failure itself, or it would go on with a level that never started.
        ASSERT_FALSE(HasFatalFailure());
        GlobalGameData::SetTimer(2);
        AddTimeScreen* addTime = ui()->addTimeScreenUI.Get();
        ASSERT_TRUE(RunUntil([&] { return Opened(addTime, addTime->closeBtn.Get()); }));
    }
    void ReachLifeLose()
    {
        ReachTimeUp();
        ASSERT_FALSE(HasFatalFailure());
        // Read before the offer is declined, because declining it is what costs the life.
        livesBefore = GlobalGameData::LifeCount();
        ASSERT_TRUE(Tap(ui()->addTimeScreenUI->closeBtn.Get()));
        LifeLoseScreen* lose = ui()->lifeLoseScreenUI.Get();
        // Waits for the screen and for the lower life count together, so that the loss is already
        // booked when Back is pressed and a further loss can be told apart from it.
        ASSERT_TRUE(RunUntil([&] { return Opened(lose, lose->closeBtn.Get()) && GlobalGameData::LifeCount() < livesBefore; }));
    }
    // The hint button with no hints left opens the hints shop and holds the level.
    void ReachHintShop()
    {
        StartLevel();
        ASSERT_FALSE(HasFatalFailure());
        GlobalGameData::SetBoosterHintCount(0);
        ASSERT_TRUE(Tap(UIManager::GetBoosterHintBtn()->btn.Get()));
        LifeRefillScreen* shop = ui()->lifeRefillScreenUI.Get();
        ASSERT_TRUE(RunUntil([&] { return Opened(shop, shop->closeBtn.Get()); }));
        ASSERT_TRUE(GlobalGameData::Pause);
    }
    void ReachPause()
    {
        StartLevel();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(Tap(HOGamePlayController::instance->pauseBtn.Get()));
        ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
        // MenuLive() also holds on the start screen, so the type check is what proves that this
        // menu is the pause.
        ASSERT_EQ(StartPauseScreen::CurrentType(), StartPauseScreen::ScreenType::Pause);
    }
    // Most callers tap a button inside show and drop the result of the tap. A tap that missed
    // still fails the test, because the screen then does not open before the wait ends.
    void Open(BaseScreen* screen, eng::Button* closer, const std::function<void()>& show)
    {
        show();
        ASSERT_TRUE(RunUntil([&] { return Opened(screen, closer); }));
    }
    bool Closed(const BaseScreen* screen) const { return !screen->gameObject()->activeSelf(); }
    // Asks for more than a playable level: the pause flag, the pause menu and the popup list must
    // be clear as well, so a popup that is still registered after closing fails the check.
    bool PlayGoesOn() const
    {
        return Playable() && !GlobalGameData::Pause && !StartPauseScreen::IsShowing() &&
               BaseScreen::s_ActivePopups.empty();
    }
    // The size check is what catches a second report: two equal results would fail just as a wrong
    // one does.
    bool OnlyResult(FinishResults r) const { return results.size() == 1 && results[0] == r; }

    // Only two frames run between the presses, so the second one comes right behind the first,
    // while the popup may still be closing. A close handler that answered both would show up as a
    // doubled callback, result or payment.
    void PressBackTwice()
    {
        session->script().Back();
        Frames(2);
        session->script().Back();
        Frames(1);
    }

    // livesBefore and coinsBefore are not cleared between rows; a row that compares against one of
    // them has to set it while opening its screen.
    int livesBefore = 0;
    int coinsBefore = 0;
    int callbacks = 0;
    // Kept as a list so that one comparison checks both which choice was reported and that it was
    // reported once.
    std::vector<FinishScreen::BtnTypes> finishReports;
};

TEST_F(BackKeyTest, BackOnEveryPopupDoesWhatItsOwnCloseButtonDoesOnce)
{
    using T = BackKeyTest;
    const T::Row rows[] = {
        {"time up: the level is lost and the life-loss screen follows", 2, [](T& t) { t.ReachTimeUp(); },
         [](T& t) {
             LifeLoseScreen* lose = t.ui()->lifeLoseScreenUI.Get();
             // The second Back must not carry on into the life-loss screen, which has to be open
             // and waiting for the player.
             return t.OnlyResult(FinishResults::RestartByTime) && Opened(lose, lose->closeBtn.Get());
         }},
        {"bomb: the level is lost", 10,
         [](T& t) {
             t.StartLevel();
             BombScreen* bomb = t.ui()->bombScreenUI.Get();
             // Nothing is tapped after the start: the level is left alone until the bomb popup
             // opens by itself, hence the long limit of 120 seconds.
             ASSERT_TRUE(t.RunUntil([&] { return Opened(bomb, bomb->closeBtn.Get()); }, 120.0f));
         },
         [](T& t) { return t.OnlyResult(FinishResults::RestartByBomb) && t.Closed(t.ui()->bombScreenUI.Get()); }},
        {"life lose: one life gone, back to the start screen", 2, [](T& t) { t.ReachLifeLose(); },
         [](T& t) {
             // The life was already taken before Back was pressed. With 5 lives before, the count
             // is 4 when the screen opens and must still be 4 here, with one result reported in
             // total.
             return MenuLive() && StartPauseScreen::CurrentType() == StartPauseScreen::ScreenType::Start &&
                    GlobalGameData::LifeCount() == t.livesBefore - 1 && t.results.size() == 1;
         }},
        {"hints shop from the hint button: the video offer follows", 2, [](T& t) { t.ReachHintShop(); },
         [](T& t) {
             AdsBoosterScreen* offer = t.ui()->adsBoosterScreen.Get();
             return t.Closed(t.ui()->lifeRefillScreenUI.Get()) && Opened(offer, offer->closeBtn.Get());
         }},
        {"hint video offer after the shop: play resumes", 2,
         [](T& t) {
             t.ReachHintShop();
             ASSERT_FALSE(t.HasFatalFailure());
             AdsBoosterScreen* offer = t.ui()->adsBoosterScreen.Get();
             // The shop is left by its own button, so both Back presses fall on the offer. The row
             // then expects play to resume with the hint count still 0, so closing the offer
             // grants nothing.
             ASSERT_TRUE(t.Tap(t.ui()->lifeRefillScreenUI->closeBtn.Get()));
             ASSERT_TRUE(t.RunUntil([&] { return Opened(offer, offer->closeBtn.Get()); }));
         },
         [](T& t) { return t.PlayGoesOn() && GlobalGameData::BoosterHintCount() == 0; }},
        {"pause: play resumes", 2, [](T& t) { t.ReachPause(); },
         [](T& t) { return t.PlayGoesOn() && t.results.empty(); }},
        {"options over the pause: back to the pause menu", 2,
         [](T& t) {
             t.ReachPause();
             ASSERT_FALSE(t.HasFatalFailure());
             OptionsScreen* options = t.ui()->optionsScreenUI.Get();
             t.Open(options, options->okBtn.Get(), [&] { t.Tap(StartPauseScreen::instance->optionsBtn.Get()); });
         },
         [](T& t) {
             // One Back too many would close the pause menu under the options as well, so the menu
             // has to be live and still of the Pause type.
             return t.Closed(t.ui()->optionsScreenUI.Get()) && MenuLive() &&
                    StartPauseScreen::CurrentType() == StartPauseScreen::ScreenType::Pause;
         }},
        {"help over the start screen", 2,
         [](T& t) {
             HelpScreen* help = t.ui()->helpScreenUI.Get();
             t.Open(help, help->okBtn.Get(), [&] { t.Tap(StartPauseScreen::instance->helpBtn.Get()); });
         },
         [](T& t) { return t.Closed(t.ui()->helpScreenUI.Get()) && MenuLive(); }},
        {"lives shop from the lives panel", 2,
         [](T& t) {
             LifeRefillScreen* shop = t.ui()->lifeRefillScreenUI.Get();
             t.Open(shop, shop->closeBtn.Get(), [&] { t.Tap(UIManager::GetLifePanel()->plusBtn.Get()); });
         },
         [](T& t) {
             return t.Closed(t.ui()->lifeRefillScreenUI.Get()) && MenuLive() && UIManager::GetLifePanel()->InteractionEnabled();
         }},
        {"daily hint: the hint is taken", 2,
         [](T& t) {
             DailyHintScreen* daily = t.ui()->dailyHintScreen.Get();
             t.Open(daily, daily->GetBtn.Get(), [&] { UIManager::ShowDailyHintScreen([&t] { ++t.callbacks; }); });
         },
         [](T& t) { return t.callbacks == 1 && t.Closed(t.ui()->dailyHintScreen.Get()) && MenuLive(); }},
        {"finish screen: the standard reward is paid and reported", 2,
         [](T& t) {
             GlobalGameData::SetStarsScore(10);
             GlobalGameData::SetTimer(40);
             // Taken before the finish screen is shown, so that the reward counts as a gain
             // wherever in the sequence it is paid.
             t.coinsBefore = GlobalGameData::CoinsCount();
             UIManager::FinishScreenShow([&t](FinishScreen::BtnTypes b) { t.finishReports.push_back(b); }, [] {});
             ASSERT_TRUE(t.RunUntil([&] { return t.ui()->finishScreenUI->ChoicesLive(); }));
         },
         [](T& t) {
             // With these stars and this timer the reward is 25 coins. Paid once per press it
             // would come to 50, and the list would hold two reports.
             return t.finishReports == std::vector{FinishScreen::BtnTypes::NoThanks} &&
                    GlobalGameData::CoinsCount() == t.coinsBefore + 25;
         }},
        {"multiplier finish screen below its bar's level: the standard reward is paid and reported", 2,
         [](T& t) {
             // Set before FinishScreenShow, so that the same call as in the row above brings up
             // the other finish screen.
             GlobalGameData::cfg->FinishScreenWithMultiply = 1;
             GlobalGameData::SetStarsScore(10);
             GlobalGameData::SetTimer(40);
             t.coinsBefore = GlobalGameData::CoinsCount();
             UIManager::FinishScreenShow([&t](FinishScreen::BtnTypes b) { t.finishReports.push_back(b); }, [] {});
             FinishScreenV2* v2 = t.ui()->finishScreenV2UI.Get();
             ASSERT_TRUE(t.RunUntil([&] { return Opened(v2, v2->closeBtn.Get()); }));
         },
         [](T& t) {
             return t.finishReports == std::vector{FinishScreen::BtnTypes::NoThanks} &&
                    GlobalGameData::CoinsCount() == t.coinsBefore + 25 && t.Closed(t.ui()->finishScreenV2UI.Get());
         }},
        {"rate prompt: as Later, nothing rated", 2,
         [](T& t) {
             RateGameScreen* rate = t.ui()->rateGameScreenUI.Get();
             t.Open(rate, rate->CancelBtn.Get(), [&] { rate->Show([&t] { ++t.callbacks; }); });
         },
         [](T& t) {
             // The callback must run although the prompt was declined, while the key for a
             // successful rating must stay absent.
             return t.callbacks == 1 && t.Closed(t.ui()->rateGameScreenUI.Get()) && MenuLive() &&
                    !eng::PlayerPrefs::HasKey(RateGameScreen::SAVEDATA_RATEGAME_SUCCESS);
         }},
        {"no-internet lock: it has no close button, Back leaves it waiting for its check", 2,
         [](T& t) {
             GlobalGameData::cfg->LockGameIfNoInternetFeature = {1, 0, 0};
             ASSERT_TRUE(t.RunUntil([] { return InternetChecker::instance && !InternetChecker::InternetAvailable(); }));
             CheckInternetWarningScreen* lock = t.ui()->checkInternetWarningScreenUI.Get();
             t.Open(lock, lock->okBtn.Get(), [&] { UIManager::ShowCheckInternetWarningScreen([&t] { ++t.callbacks; }); });
         },
         [](T& t) {
             // Here the expected outcome is the reverse of the other popups: the screen stays
             // open, its callback has not run and it is still waiting.
             CheckInternetWarningScreen* lock = t.ui()->checkInternetWarningScreenUI.Get();
             return t.callbacks == 0 && Opened(lock, lock->okBtn.Get()) && lock->Waiting();
         }},
        {"load error: as OK, back to what was under it", 2,
         [](T& t) {
             LoadErrorScreen* error = t.ui()->loadErrorScreenUI.Get();
             t.Open(error, error->okBtn.Get(), [&] { UIManager::ShowLoadErrorScreen([&t] { ++t.callbacks; }); });
         },
         [](T& t) { return t.callbacks == 1 && t.Closed(t.ui()->loadErrorScreenUI.Get()) && MenuLive(); }},
        {"shop from the coins panel: Back is its close button, reported once", 2,
         [](T& t) {
             ShopScreen* shop = t.ui()->shopScreen.Get();
             t.Open(shop, shop->closeBtn.Get(), [&] { t.Tap(UIManager::GetCoinsPanel()->btn.Get()); });
         },
         [](T& t) {
             return t.Closed(t.ui()->shopScreen.Get()) && MenuLive() && BaseScreen::s_ActivePopups.empty() &&
                    t.events.Count("shop_close") == 1 && UIManager::GetCoinsPanel()->btn->interactable;
         }},
        {"restore purchases: Back is its OK", 2,
         [](T& t) {
             auto* restore = static_cast<RestorePurchasesScreen*>(UIManager::GetRestorePurchasesScreen());
             t.Open(restore, restore->okBtn.Get(), [&] { restore->Show(true); });
         },
         [](T& t) { return t.Closed(UIManager::GetRestorePurchasesScreen()) && MenuLive() && BaseScreen::s_ActivePopups.empty(); }},
        {"gifts screen: closes as its close button does", 2,
         [](T& t) {
             t.Tap(StartPauseScreen::instance->giftBtn.Get());
             ASSERT_TRUE(t.RunUntil([&] {
                 GiftsScreen* gifts = t.ui()->giftsScreenUI.Get();
                 // Waits for the fade to finish; the limit just below 1 leaves room for rounding
                 // in the animated value.
                 return gifts->gameObject()->activeSelf() && gifts->fadeGroup->alpha > 0.999f;
             }));
         },
         [](T& t) {
             return !t.ui()->giftsScreenUI->gameObject()->activeSelf() && MenuLive() &&
                    BaseScreen::s_ActivePopups.empty();
         }},
        {"a level in play: the first Back pauses, a quick second one (the screen still opening) resumes", 2,
         [](T& t) { t.StartLevel(); },
         [](T& t) { return t.PlayGoesOn() && t.levelsStarted == 1 && t.results.empty(); }},
        {"start screen: there is nothing to go back to", 2, [](T&) {},
         [](T& t) { return MenuLive() && t.levelsStarted == 0 && BaseScreen::s_ActivePopups.empty(); }},
    };
    for (const T::Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The framework calls SetUp before the test body and TearDown after it. Tearing down first
        // and setting up again keeps the two paired while giving each row its own game.
        TearDown();
        SetUp();
        SavedAtLevel(row.level);
        Launch();
        eng::AdNetworkAutoViewer::Attach(1, {0.0, 0.0}); // sits through every interstitial
        ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
        // Cleared only after the menu is live, so that whatever was counted during launch is not
        // taken for the row's own doing.
        results.clear();
        levelsStarted = 0;
        callbacks = 0;
        finishReports.clear();
        row.open(*this);
        // A row that cannot reach its screen ends the whole test, whereas a wrong outcome below is
        // only recorded and the remaining rows still run.
        ASSERT_FALSE(HasFatalFailure());
        PressBackTwice();
        EXPECT_TRUE(RunUntil([&] { return row.live(*this); }, 10.0f));
        Seconds(2.0f); // nothing more happens after it: no second report, nothing closes late
        EXPECT_TRUE(row.live(*this));
    }
}

} // namespace
