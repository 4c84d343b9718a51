/*
 * Plays whole sessions through launches, pauses, wins, losses and focus changes, and checks the
 * session count, level, lives, timer and saved progress that come out of them. The tests prepare
 * saved values before Launch, then act through button taps, the Autoplay bot or application focus
 * broadcasts. Progress is followed through levelsStarted, results and the recorded events, which
 * the waits poll along with the state of the screens. Tests that loop over cases either rebuild
 * the whole world for each case or deliberately carry one session through all of them, so the
 * order of cases matters only in the latter.
 */
#include "GameWorld.h"

#include "dev/Autoplay.h"

#include "core/GlobalGameData.h"
#include "game/HOGamePlayController.h"
#include "game/HOGameSceneManager.h"
#include "ui/AddTimeScreen.h"
#include "ui/BackCurtainAnimation.h"
#include "ui/LifeLoseScreen.h"
#include "ui/OptionsScreen.h"
#include "ui/ToggleBtn.h"
#include "ui/UIManager.h"

#include "engine/core/Clock.h"
#include "engine/core/LogCapture.h"
#include "engine/objects/World.h"

#include <nlohmann/json.hpp>

#include <fstream>

using namespace scenario;

namespace {

class SessionFlowTest : public GameWorld {};

// Launches without calling SavedAtLevel, so the game starts with no progress prepared by the test.
TEST_F(SessionFlowTest, FirstLaunchCountsTheFirstSessionAndPlaysLevelOneWithoutTheStartScreen)
{
    // Created before Launch so that the session message logged on the way to the first level is
    // caught.
    eng::LogCapture log(true);
    Launch();
    bool menuSeen = false;
    ASSERT_TRUE(RunUntil([&] {
        // Latched on every poll, because a menu that appeared and went away again before the level
        // started would be missed by a single check afterwards.
        menuSeen = menuSeen || StartPauseScreen::IsShowing();
        return levelsStarted > 0;
    }));
    EXPECT_FALSE(menuSeen);
    EXPECT_EQ(GlobalGameData::Level(), 1);
    EXPECT_EQ(GlobalGameData::SessionsCount(), 1);
    // The message carries 0 while the count read above is already 1.
    EXPECT_TRUE(log.Contains("new Session!!! SessionCounts:0"));
    Frames(2);
    EXPECT_EQ(events.Count("user_props_debug"), 1);
    EXPECT_EQ(events.Count("game_started"), 1);
    EXPECT_EQ(events.Count("game_start_level"), 1);
    EXPECT_EQ(events.Count("level_start"), 1);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("savedata_gameplay_showed"), 1);
}

TEST_F(SessionFlowTest, ALaunchAtLevelTwoShowsTheStartScreenBeforeTheLevel)
{
    SavedAtLevel(2);
    Launch();
    ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
    EXPECT_EQ(levelsStarted, 0);
    EXPECT_TRUE(BackCurtainAnimation::IsShowed()) << "the menu closes the curtain over the level";
    EXPECT_EQ(events.Count("user_props_debug"), 0) << "not the install session";
    ASSERT_TRUE(Tap(StartPauseScreen::instance->startContinueBtn.Get()));
    ASSERT_TRUE(RunUntil([&] { return levelsStarted == 1; }));
    EXPECT_EQ(GlobalGameData::Level(), 2);
    EXPECT_FALSE(BackCurtainAnimation::IsShowed());
}

// A level started without the timer restarts when the timer is on at the end of the pause, however
// many times the options were opened during it; a level that had its timer goes on.
TEST_F(SessionFlowTest, TheTimerSwitchedOnDuringAPauseRestartsALevelStartedWithoutIt)
{
    // Lies outside 0 and 1, so an opening that changes nothing can be told from one that sets the
    // timer.
    constexpr int kLeave = -1;
    struct Case {
        const char* name;
        bool timerAtStart;
        std::vector<int> openings; // per opening of the options: the timer set to 0 or 1, or left
        bool restarts;
    };
    // What counts is how the level started and the timer's state when the pause ends. In the
    // second case the last opening changes nothing, yet the switch made in the first must still
    // lead to a restart; in the third, {1, 0} ends with the timer off, so the level goes on.
    const Case cases[] = {
        {"switched on", false, {1}, true},
        {"switched on, options opened again", false, {1, kLeave}, true},
        {"switched on, then off again in a second opening", false, {1, 0}, false},
        {"a timed level: off, then on again in a second opening", true, {0, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a fresh world inside one test. The calls stay paired, since gtest has
        // already run SetUp before the body and runs TearDown after it. The counters are reset
        // here too, as the waits below compare them with absolute values.
        TearDown();
        SetUp();
        results.clear();
        levelsStarted = 0;
        SavedAtLevel(2);
        // Set before Launch so that the level starts with or without its timer; the Timer() check
        // further down confirms that it did.
        eng::PlayerPrefs::SetInt("quillmoss_timer_on", c.timerAtStart ? 1 : 0);
        Launch();
        ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
        Tap(StartPauseScreen::instance->startContinueBtn.Get());
        ASSERT_TRUE(RunUntil([&] { return levelsStarted == 1 && Playable(); }));
        EXPECT_EQ(GlobalGameData::Timer() > 0, c.timerAtStart);

        ASSERT_TRUE(Tap(HOGamePlayController::instance->pauseBtn.Get()));
        ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
        EXPECT_EQ(StartPauseScreen::CurrentType(), StartPauseScreen::ScreenType::Pause);
        OptionsScreen* options = UIManager::GetOptionsScreen();
        for (int setTo : c.openings) {
            Tap(StartPauseScreen::instance->optionsBtn.Get());
            ASSERT_TRUE(RunUntil([&] { return Live(options->okBtn.Get()) && options->windowRt->localScale().x > 0.99f; }));
            ToggleBtn* timer = options->timerToggle.Get();
            // The buttons are named after the state they show, not the one they lead to: switching
            // on means tapping OffBtn. Nothing is tapped when the toggle already has the wanted
            // state, since a tap would be aimed at the wrong button.
            if (setTo != kLeave && timer->IsOn() != (setTo == 1))
                Tap(setTo == 1 ? timer->OffBtn.Get() : timer->OnBtn.Get());
            if (setTo != kLeave) {
                EXPECT_EQ(GlobalGameData::TimerEnabled(), setTo == 1);
            }
            Tap(options->okBtn.Get());
            ASSERT_TRUE(RunUntil([&] { return !options->gameObject()->activeSelf(); }));
            // The menu must take input again before the next opening, or the final continue, is
            // tapped.
            ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
        }
        Tap(StartPauseScreen::instance->startContinueBtn.Get());
        if (!c.restarts) {
            ASSERT_TRUE(RunUntil([] { return Playable() && !StartPauseScreen::IsShowing(); }));
            // Gives a late restart a second to show up before the absence of any result is
            // checked.
            Seconds(1.0f);
            EXPECT_TRUE(results.empty()) << "the level goes on";
            EXPECT_EQ(levelsStarted, 1);
            continue;
        }
        // The result is awaited first, so the curtain and the lives are checked between the end of
        // the old run and the start of the new one.
        ASSERT_TRUE(RunUntil([&] { return !results.empty(); }));
        EXPECT_EQ(results.front(), FinishResults::RestartByPause);
        EXPECT_TRUE(BackCurtainAnimation::IsShowed()) << "a restart never opens the curtain";
        EXPECT_EQ(GlobalGameData::LifeCount(), GlobalGameData::LifeCountMax()) << "a restart costs no life";
        ASSERT_TRUE(RunUntil([&] { return levelsStarted == 2; }));
        EXPECT_EQ(GlobalGameData::Level(), 2);
        EXPECT_GT(GlobalGameData::Timer(), 0) << "the restarted level has its timer";
    }
}

// Lets the bot play on and samples the rate check's two fields whenever the start screen shows.
// After three wins the check must be armed with a count of 3; by the menu after the fourth it must
// be disarmed and the count back at 0.
TEST_F(SessionFlowTest, TheFourthWinOfASessionBringsTheRateCheckOnce)
{
    // past the configured rate level, so only the count of wins can bring it
    SavedAtLevel(9);
    Launch();
    Autoplay* bot = Autoplay::Attach(1000, 3);
    bot->idleChance = 0.0;
    int wins = 0;
    bool armedAfterThree = false;
    bool clearedAfterFour = false;
    MainController::OnLevelFinishedEvent.Add(&wins, [&](FinishResults r) {
        // Lost levels also arrive here and must not move the count.
        if (r != FinishResults::Success)
            return;
        ++wins;
    });
    ASSERT_TRUE(RunUntil(
        [&] {
            MainController* mc = MainController::instance;
            // Rewritten on each poll while this menu shows, so the last sample before the next
            // level is the one kept.
            if (wins == 3 && StartPauseScreen::IsShowing())
                armedAfterThree = mc->mCanShowRateGame && mc->mWinCntForRateGameShow == 3;
            // The fields are read once, on the first poll that finds the menu after the fourth
            // win, and the wait ends there.
            if (wins == 4 && StartPauseScreen::IsShowing()) {
                clearedAfterFour = !mc->mCanShowRateGame && mc->mWinCntForRateGameShow == 0;
                return true;
            }
            return false;
        },
        3600.0f));
    EXPECT_TRUE(armedAfterThree);
    EXPECT_TRUE(clearedAfterFour);
}

// The cases share one launch, so sessionsAfter is a running total: 29 minutes leave it at 1, 30
// minutes make it 2, 29:59 keeps 2 and 45 minutes make it 3. Reordering the cases means
// recomputing these totals.
TEST_F(SessionFlowTest, AFocusGapCountsANewSessionFromThirtyMinutesOnAndReArmsTheRateCheck)
{
    Launch();
    ASSERT_TRUE(RunUntil([&] { return levelsStarted > 0; }));
    MainController* mc = MainController::instance;
    ASSERT_NE(mc, nullptr);
    ASSERT_EQ(GlobalGameData::SessionsCount(), 1);

    struct Case {
        double awaySeconds;
        int sessionsAfter;
    };
    const Case cases[] = {{29.0 * 60.0, 1}, {30.0 * 60.0, 2}, {29.0 * 60.0 + 59.0, 2}, {45.0 * 60.0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.awaySeconds);
        // Starts each case from the opposite of the re-armed state, so a gap that counts has to
        // change both fields and a shorter one has to leave both alone.
        mc->mWinCntForRateGameShow = 3;
        mc->mCanShowRateGame = false;
        const int sessionEvents = events.Count("session");
        eng::World::BroadcastApplicationFocus(false);
        Frames(2);
        EXPECT_EQ(events.Count("session"), sessionEvents + 1) << "losing focus reports the session";
        // Moves the engine's clock instead of waiting. No frame runs between the return of focus
        // and the checks, so the new session has to be counted during the broadcast itself.
        eng::Clock::Advance(c.awaySeconds);
        eng::World::BroadcastApplicationFocus(true);
        EXPECT_EQ(GlobalGameData::SessionsCount(), c.sessionsAfter);
        // The limit is inclusive: 1800 seconds count, 1799 do not.
        const bool counted = c.awaySeconds >= 30.0 * 60.0;
        EXPECT_EQ(mc->mCanShowRateGame, counted);
        EXPECT_EQ(mc->mWinCntForRateGameShow, counted ? 0 : 3);
    }
}

// Loses a level by time, then takes either way out of the lose screen. Both cost one life and keep
// the level number; they differ in whether the menu comes in between.
TEST_F(SessionFlowTest, ALostLevelGoesBackToTheMenuOnCloseAndIsReplayedAtOnceOnReplay)
{
    struct Case {
        const char* name;
        bool replay;
    };
    const Case cases[] = {{"close", false}, {"replay", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        levelsStarted = 0;
        results.clear();
        SavedAtLevel(2);
        Launch();
        ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
        ASSERT_TRUE(Tap(StartPauseScreen::instance->startContinueBtn.Get()));
        ASSERT_TRUE(RunUntil([&] { return levelsStarted == 1 && Playable(); }));
        const int lives = GlobalGameData::LifeCount();

        // Cuts the remaining time short so that the offer of more time comes up soon; closing that
        // offer is what turns the timeout into a loss.
        GlobalGameData::SetTimer(2);
        AddTimeScreen* addTime = UIManager::instance->addTimeScreenUI.Get();
        ASSERT_TRUE(RunUntil([&] { return Opened(addTime, addTime->closeBtn.Get()); }));
        ASSERT_TRUE(Tap(addTime->closeBtn.Get()));
        ASSERT_TRUE(RunUntil([&] { return !results.empty(); }));
        EXPECT_EQ(results.front(), FinishResults::RestartByTime);

        LifeLoseScreen* lose = UIManager::instance->lifeLoseScreenUI.Get();
        eng::Button* choice = c.replay ? lose->replayBtn.Get() : lose->closeBtn.Get();
        ASSERT_TRUE(RunUntil([&] { return Opened(lose, choice); }));
        ASSERT_TRUE(Tap(choice));

        bool menuSeen = false;
        if (c.replay) {
            ASSERT_TRUE(RunUntil([&] {
                // Collected during the wait, since the menu could flash up and be gone by the time
                // the second level start is seen.
                menuSeen = menuSeen || StartPauseScreen::IsShowing();
                return levelsStarted == 2;
            }));
            EXPECT_FALSE(menuSeen) << "a replay goes straight back into the level";
        } else {
            ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
            EXPECT_EQ(StartPauseScreen::CurrentType(), StartPauseScreen::ScreenType::Start);
            EXPECT_EQ(levelsStarted, 1) << "the level waits for Play";
        }
        EXPECT_EQ(GlobalGameData::Level(), 2) << "a lost level is played again";
        EXPECT_EQ(GlobalGameData::LifeCount(), lives - 1);
    }
}

} // namespace

namespace {

class WinSavedAtOnceTest : public GameWorld {};

// Reads the preferences file directly, because a value asked from the running game could be one it
// has not written yet. A missing or malformed file makes the parse throw, which fails the test.
int SavedLevelOnDisk(const std::string& dataDir)
{
    std::ifstream in(dataDir + "/prefs.json");
    const auto doc = nlohmann::json::parse(in);
    return doc["values"]["qiullmoss_seekcozy_level"]["i"].get<int>();
}

// Checks the file at two moments of one win at level 2: between the level_finish event and the
// result, and again after the result. It must hold 3 both times, so the level is neither saved
// late nor advanced twice.
TEST_F(WinSavedAtOnceTest, AWinIsOnDiskBeforeTheFinishAnimationEnds)
{
    SavedAtLevel(2);
    Launch();
    Autoplay* bot = Autoplay::Attach(1, 5);
    bot->idleChance = 0.0;
    ASSERT_TRUE(RunUntil([&] { return events.Count("level_finish") == 1; }, 600.0f));
    // An ASSERT, because once the result is in, the file check below would no longer show that the
    // save came earlier.
    ASSERT_TRUE(results.empty()) << "the level's result comes after the finish animation";
    // A kill now must find the next level saved.
    EXPECT_EQ(SavedLevelOnDisk(dataDir), 3);
    ASSERT_TRUE(RunUntil([&] { return !results.empty(); }, 30.0f));
    EXPECT_EQ(results.front(), FinishResults::Success);
    EXPECT_EQ(SavedLevelOnDisk(dataDir), 3);
}

} // namespace
