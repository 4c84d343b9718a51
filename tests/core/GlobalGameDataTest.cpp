/*
 * Tests the game's global state against a real store on disk: start-up, resuming a level, counters
 * and their events, coin rewards, the life refill clock and recovery from damaged saves. The
 * fixture writes small configuration and level files, a test puts into the store what an earlier
 * run would have left, and InitGame runs the start-up that reads both. Because that state is
 * static, Relaunch resets it and reads the store again, which lets one test play several launches.
 * Anything start-up should see has to be written before InitGame. Time comes from the engine
 * clock, which the tests set or advance, and the refill clock acts only when engine frames are
 * run.
 */
#include "CoreTestSupport.h"

#include "analytics/adstargeting/AdsTargetingAnalyticsManager.h"
#include "core/GlobalGameData.h"
#include "core/LevelSettings.h"

#include "engine/Engine.h"
#include "engine/device/Application.h"
#include "engine/storage/PlayerPrefs.h"

#include <map>
#include <set>

using eng::PlayerPrefs;

namespace {

// The expected numbers in the tests below come from here, so a change ripples widely. Coefficients
// of 1.5 and 0.5 make rewards land on exact halves, 600 seconds is the refill interval, and level
// 1 has no time of its own and therefore gets the 90 of its mode.
constexpr const char* kStartConfig = R"({
  "ConfigVersion": 5,
  "StarsCoeff": 1.5, "TimeCoeff": 0.5, "FinishRewardMultiplierKoeff": 3,
  "ParamsOnStart": {"hintCount": 2, "LifeCount": 3, "MaxLifeCount": 3, "NextLifeSecs": 600, "CoinsOnStart": 100},
  "ModesTime": {"standart_time": 90, "bomb_time": 0}
})";

// Two hand-made levels and a base table for generated ones.
constexpr const char* kLevels = R"({"LevelsDiff": [
  {"lvl": 1, "scene": "kitchen", "mode": "standart", "diff": 1, "layout": 0},
  {"lvl": 2, "scene": "attic", "mode": "bomb", "diff": 2, "layout": 1, "time": 0, "tutorbomb": 1},
  {"lvl": 7, "scene": "garage", "mode": "standart", "diff": 1, "layout": 2, "time": 120}
]})";

// Serves levels absent from the table above, which holds only 1, 2 and 7. Level 2147483647 has to
// get its record this way.
constexpr const char* kBase = R"({"SceneNames": ["kitchen"], "Modes": [{"mode": "standart", "timeMin": 60, "timeMax": 60}],
  "Diffs": [{"diff": 1, "layout": 0, "silhouette": 1}], "ChangeLayoutDiffs": []})";

} // namespace

// Gives each test the same small content and a game that is not yet started. Tests call InitGame
// themselves, so that they can fill the store or replace a resource first.
class GlobalGameDataTest : public CoreTest
{
protected:
    // The version set here is what start-up compares with the saved quillmoss_seekcozy_app_ver, so
    // a store holding "2.0" counts as the same build and "1.9" as an update.
    void SetUp() override
    {
        CoreTest::SetUp();
        eng::Application::SetVersion("2.0");
        WriteResource("platforms/android/GameConfig", kStartConfig);
        WriteResource("platforms/android/diffs/LevelSettings_1_50", kLevels);
        WriteResource("platforms/android/diffs/LevelSettingsBase", kBase);
    }

    // The callback writes to a local variable, so it has to run before this helper returns. The
    // assertion right after Init demands just that: no frame is run in between.
    void InitGame()
    {
        bool done = false;
        GlobalGameData::Init([&done] { done = true; });
        ASSERT_TRUE(done) << "the start-up sequence finishes in its first frame";
        ASSERT_TRUE(GlobalGameData::Inited());
    }

    // A new process on the same data folder.
    void Relaunch()
    {
        // The order matters: the reset clears the static state, so both folders are set again
        // before Reload reads the store from the data folder. Values that were only in memory do
        // not survive this, as with a real restart.
        eng::StaticState::ResetAll();
        eng::Paths::SetDataDir(mDataDir);
        eng::Paths::SetContentDir(mContentDir);
        PlayerPrefs::Reload();
    }

    // What a previous run left in the store: a level in progress at the version of this build.
    void SaveLevelInProgress(const std::string& appVersion, int configVersion)
    {
        // The state and level keys start with "qiullmoss" and the others with "quillmoss". Both
        // spellings are the real key names, and evening them out here would make start-up see
        // those values as absent.
        PlayerPrefs::SetString("quillmoss_seekcozy_app_ver", appVersion);
        PlayerPrefs::SetInt("quillmoss_seekcozy_ver", configVersion);
        // State 0 is InGame, the only state in which the saved round can be resumed; 1 stands for
        // Other.
        PlayerPrefs::SetInt("qiullmoss_seekcozy_game_state", 0);
        PlayerPrefs::SetInt("qiullmoss_seekcozy_level", 7);
        PlayerPrefs::SetInt("quillmoss_seekcozy_booster_hint", 4);
        PlayerPrefs::SetInt("savedata_life_counter", 2);
        PlayerPrefs::SetInt("savedata_coins_counter", 555);
        PlayerPrefs::SetInt("quillmoss_seekcozy_stars", 9);
        PlayerPrefs::SetInt("quillmoss_seekcozy_timer", 33);
        // Scene, mode, difficulty and layout all differ from the table's record for level 7
        // (garage, standart, 1, 2), so a test can tell whether the saved round or the table
        // supplied them.
        PlayerPrefs::SetString("quillmoss_seekcozy_curgame_scenename", "cellar");
        PlayerPrefs::SetString("quillmoss_seekcozy_curgame_mode", "silhouette");
        PlayerPrefs::SetInt("quillmoss_seekcozy_curgame_diff", 3);
        PlayerPrefs::SetInt("quillmoss_seekcozy_curgame_layout", 4);
    }

    // Needed for the life refill: nothing is granted until frames run, and 61 frames are enough
    // for one check. It stays the same object across Relaunch calls within a test.
    eng::Engine mEngine;
};

// With an empty store, start-up has to stamp the install, queue one analytics event and take the
// counters from ParamsOnStart. The install session flag is true before Init and false after it.
TEST_F(GlobalGameDataTest, FirstLaunchWritesTheInstallStateAndStartsWithConfiguredValues)
{
    ASSERT_TRUE(GlobalGameData::IsInstallSession());
    InitGame();
    // Read after InitGame and yet compared tick for tick with the stored dates, which holds only
    // because the test clock stands still in between.
    const eng::DateTime now = eng::Clock::UtcNow();
    EXPECT_EQ(PlayerPrefs::GetString("savedata_install_date"), now.ToTicksString());
    EXPECT_EQ(PlayerPrefs::GetString("savedata_last_day_session"), now.ToTicksString());
    EXPECT_EQ(GlobalGameData::GetInstallDate(), now);
    EXPECT_TRUE(mLog.Contains("DAY_1_SESSION"));
    ASSERT_EQ(AdsTargetingAnalyticsManager::QueuedCount(), 1u);
    EXPECT_EQ(AdsTargetingAnalyticsManager::TakeQueued()->operation, AdsTargetingAnalyticsManager::Operation::DAY1_SESSION);
    // The install is 0 hours old here, and the retention mark is due only from 24 hours on.
    EXPECT_FALSE(PlayerPrefs::HasKey("savedata_day1_retention_sended"));
    EXPECT_TRUE(mLog.Contains("[DAY1RETENTION_CHECK] now_dt and install_dt hours_diff: 0; nowDT:"));
    EXPECT_TRUE(mLog.Contains("[GlobalGameData::Init] cfg loaded ver:5"));

    EXPECT_EQ(GlobalGameData::Level(), 1);
    EXPECT_EQ(GlobalGameData::BoosterHintCount(), 2);
    EXPECT_EQ(GlobalGameData::LifeCount(), 3);
    EXPECT_EQ(GlobalGameData::CoinsCount(), 100);
    EXPECT_EQ(GlobalGameData::LifeCountMax(), 3);
    EXPECT_EQ(GlobalGameData::NextLifeAddSecsValue(), 600);
    // Stops the test if there is no record, since the next line dereferences it.
    ASSERT_TRUE(GlobalGameData::LevelDifficulty());
    EXPECT_EQ(GlobalGameData::LevelDifficulty()->GetSceneName(), "kitchen");
    EXPECT_FALSE(GlobalGameData::MusicEnabled());
    EXPECT_FALSE(GlobalGameData::SoundsEnabled());
    EXPECT_TRUE(GlobalGameData::VibroEnabled());
    EXPECT_TRUE(GlobalGameData::TimerEnabled());

    EXPECT_FALSE(GlobalGameData::IsInstallSession());
    EXPECT_EQ(PlayerPrefs::GetString("quillmoss_seekcozy_app_ver"), "2.0");
    EXPECT_EQ(PlayerPrefs::GetInt("quillmoss_seekcozy_ver"), 5);
    // A new player has nothing to resume: the state key stays absent.
    EXPECT_FALSE(PlayerPrefs::HasKey("qiullmoss_seekcozy_game_state"));
}

// Both the app version and the configuration version must match for the round in progress to come
// back. Level, coins, lives and hints are kept in either case; only the round itself is given up.
TEST_F(GlobalGameDataTest, RelaunchResumesOnlyWithoutAVersionChange)
{
    struct Case
    {
        const char* name;
        const char* savedAppVersion;
        int savedConfigVersion;
        bool resumed;
    };
    const Case cases[] = {
        {"same build", "2.0", 5, true},
        {"app updated", "1.9", 5, false},
        {"configuration updated", "2.0", 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Relaunch();
        eng::Clock::SetOverride(eng::DateTime::FromDate(2026, 3, 10, 12, 0, 0));
        // The store on disk survives Relaunch, so the keys of the previous case have to be removed
        // before the new ones are written.
        PlayerPrefs::DeleteAll();
        SaveLevelInProgress(c.savedAppVersion, c.savedConfigVersion);
        // Three days is 72 hours, so this is neither a first launch nor inside the 24 to 48 hour
        // retention window.
        PlayerPrefs::SetString("savedata_install_date", eng::Clock::UtcNow().AddDays(-3).ToTicksString());
        InitGame();

        EXPECT_EQ(GlobalGameData::Level(), 7);
        EXPECT_EQ(GlobalGameData::CoinsCount(), 555);
        EXPECT_EQ(GlobalGameData::LifeCount(), 2);
        EXPECT_EQ(GlobalGameData::BoosterHintCount(), 4);
        auto diff = GlobalGameData::LevelDifficulty();
        ASSERT_TRUE(diff);
        if (c.resumed) {
            EXPECT_EQ(GlobalGameData::CurrentGameState, GameStates::InGame);
            EXPECT_EQ(GlobalGameData::StarsScore(), 9);
            EXPECT_EQ(GlobalGameData::Timer(), 33);
            // The saved round has a single scene, mode, difficulty and layout, and resuming copies
            // each into the plain, _B and _C fields, so whichever variant is read gives the same
            // round.
            for (const std::string* scene : {&diff->scene, &diff->scene_B, &diff->scene_C})
                EXPECT_EQ(*scene, "cellar");
            for (const std::string* mode : {&diff->mode, &diff->mode_B, &diff->mode_C})
                EXPECT_EQ(*mode, "silhouette");
            for (const int* d : {&diff->diff, &diff->diff_B, &diff->diff_C})
                EXPECT_EQ(*d, 3);
            for (const int* l : {&diff->layout, &diff->layout_B, &diff->layout_C})
                EXPECT_EQ(*l, 4);
            EXPECT_EQ(diff->time, 120); // the rest of the record is the table's
        } else {
            EXPECT_EQ(GlobalGameData::CurrentGameState, GameStates::Other);
            // The stored state is rewritten to 1 as well, so the abandoned round is not picked up
            // by the next launch.
            EXPECT_EQ(PlayerPrefs::GetInt("qiullmoss_seekcozy_game_state"), 1);
            EXPECT_EQ(GlobalGameData::StarsScore(), 0);
            EXPECT_EQ(diff->scene, "garage");
        }
    }
}

// Saving on the finish screen stores the level after the one just played, so level 2 is written as
// 3. A player who quits there does not have to repeat a level already won.
TEST_F(GlobalGameDataTest, LeavingOnTheFinishScreenContinuesAtTheNextLevel)
{
    InitGame();
    GlobalGameData::SetLevel(2);
    GlobalGameData::CurrentGameState = GameStates::Other;
    GlobalGameData::SaveDataFinishScreen();
    EXPECT_EQ(PlayerPrefs::GetInt("qiullmoss_seekcozy_level"), 3);

    Relaunch();
    InitGame();
    EXPECT_EQ(GlobalGameData::Level(), 3);
}

// Covers the three ways of writing progress: the full save of a round, the short save that still
// includes coins, and the debug jump, which must remove the saved round.
TEST_F(GlobalGameDataTest, SaveRoutinesWriteTheirKeys)
{
    InitGame();
    // Level 7 has its own row in the table, so the scene, mode and layout expected below (garage,
    // standart, 2) come from that row.
    GlobalGameData::SetLevel(7);
    GlobalGameData::CurrentGameState = GameStates::InGame;
    GlobalGameData::SetStarsScore(5);
    GlobalGameData::SetTimer(44);
    GlobalGameData::SetCoinsCount(12);
    GlobalGameData::SaveData();
    // The default of -1 separates a stored 0, which means InGame, from a key that was never
    // written.
    EXPECT_EQ(PlayerPrefs::GetInt("qiullmoss_seekcozy_game_state", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("qiullmoss_seekcozy_level"), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("savedata_coins_counter"), 12);
    EXPECT_EQ(PlayerPrefs::GetInt("quillmoss_seekcozy_stars"), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("quillmoss_seekcozy_timer"), 44);
    EXPECT_EQ(PlayerPrefs::GetString("quillmoss_seekcozy_curgame_scenename"), "garage");
    EXPECT_EQ(PlayerPrefs::GetString("quillmoss_seekcozy_curgame_mode"), "standart");
    EXPECT_EQ(PlayerPrefs::GetInt("quillmoss_seekcozy_curgame_layout"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("savedata_life_counter_next_date"), GlobalGameData::NextLifeDate().ToTicksString());

    GlobalGameData::SetCoinsCount(13);
    GlobalGameData::SaveImportant();
    EXPECT_EQ(PlayerPrefs::GetInt("savedata_coins_counter"), 13);

    // The jump stores state 1 and drops the round's keys. Otherwise the stars, timer and scene of
    // level 7 could be taken for those of level 20.
    GlobalGameData::DebugSetNewLevel(20);
    EXPECT_EQ(PlayerPrefs::GetInt("qiullmoss_seekcozy_game_state"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("qiullmoss_seekcozy_level"), 20);
    for (const char* key : {"quillmoss_seekcozy_stars", "quillmoss_seekcozy_timer", "quillmoss_seekcozy_curgame_scenename",
                            "quillmoss_seekcozy_curgame_mode", "quillmoss_seekcozy_curgame_diff",
                            "quillmoss_seekcozy_curgame_layout"})
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    EXPECT_TRUE(PlayerPrefs::HasKey("quillmoss_seekcozy_booster_hint")) << "the jump keeps the player's hints";

    // Reloaded from disk: everything above was saved, not only kept in memory.
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("qiullmoss_seekcozy_level"), 20);
}

// Saving before start-up must write nothing. The counters in memory have not been loaded yet, and
// writing them would replace the player's real ones.
TEST_F(GlobalGameDataTest, SaveDataNeedsALevelRecord)
{
    GlobalGameData::SetCoinsCount(10); // before Init no level record is loaded
    GlobalGameData::SaveData();
    GlobalGameData::SaveImportant();
    EXPECT_FALSE(PlayerPrefs::HasKey("savedata_coins_counter"));
    EXPECT_FALSE(PlayerPrefs::HasKey("qiullmoss_seekcozy_game_state"));
}

// Each saved value is broken in its own way: negative counters, a text where a number belongs,
// dates that do not parse. Negative counters end at their lower bound, which is 1 for the level
// and 0 for the rest, while unreadable values get a fallback.
TEST_F(GlobalGameDataTest, DamagedSavedValuesNeverCrashAndFallBack)
{
    PlayerPrefs::SetString("quillmoss_seekcozy_app_ver", "2.0");
    PlayerPrefs::SetInt("quillmoss_seekcozy_ver", 5);
    PlayerPrefs::SetInt("qiullmoss_seekcozy_game_state", 0);
    PlayerPrefs::SetInt("qiullmoss_seekcozy_level", -40);
    PlayerPrefs::SetInt("savedata_life_counter", -3);
    PlayerPrefs::SetInt("savedata_coins_counter", -2147483647);
    PlayerPrefs::SetInt("quillmoss_seekcozy_booster_hint", -9);
    PlayerPrefs::SetInt("quillmoss_seekcozy_timer", -5);
    PlayerPrefs::SetString("quillmoss_seekcozy_stars", "many"); // a value of the wrong kind reads as absent
    PlayerPrefs::SetString("savedata_life_counter_next_date", "soon");
    // Has 23 digits, more than a 64-bit tick count can hold. The expected result is an install
    // date ten seconds before now.
    PlayerPrefs::SetString("savedata_install_date", "-99999999999999999999999");
    PlayerPrefs::SetString("savedata_last_day_session", "12abc");
    PlayerPrefs::SetString("quillmoss_tilelace2_cohortmain_availablegroups", "3;x;;999;5");
    InitGame();
    EXPECT_EQ(GlobalGameData::Level(), 1);
    EXPECT_EQ(GlobalGameData::LifeCount(), 0);
    EXPECT_EQ(GlobalGameData::CoinsCount(), 0);
    EXPECT_EQ(GlobalGameData::BoosterHintCount(), 0);
    EXPECT_EQ(GlobalGameData::Timer(), 0);
    EXPECT_EQ(GlobalGameData::StarsScore(), 0);
    EXPECT_EQ(GlobalGameData::GetInstallDate(), eng::Clock::UtcNow().AddSeconds(-10));
    EXPECT_EQ(GlobalGameData::AvailableCohortGroupString(), "RatePopupShowLevel_group:A/AdShowIntervalInterstitial_group:A");

    // The refill clock starts one interval from now when its saved date is unreadable.
    mEngine.RunFrames(61);
    EXPECT_EQ(GlobalGameData::NextLifeDate(), eng::Clock::UtcNow().AddSeconds(600));
}

// The saved level is the largest int. It must still get a record, and LevelIncrease must leave it
// there, since adding 1 would overflow.
TEST_F(GlobalGameDataTest, HugeSavedLevelIsGenerated)
{
    PlayerPrefs::SetString("quillmoss_seekcozy_app_ver", "2.0");
    PlayerPrefs::SetInt("quillmoss_seekcozy_ver", 5);
    PlayerPrefs::SetInt("qiullmoss_seekcozy_game_state", 1);
    PlayerPrefs::SetInt("qiullmoss_seekcozy_level", 2147483647);
    InitGame();
    EXPECT_EQ(GlobalGameData::Level(), 2147483647);
    ASSERT_TRUE(GlobalGameData::LevelDifficulty());
    GlobalGameData::LevelIncrease();
    EXPECT_EQ(GlobalGameData::Level(), 2147483647);
}

// The setters compare the argument as given with the stored value, and clamp only afterwards. With
// 0 coins stored, SetCoinsCount(-5) therefore counts as a change and raises 0, whereas
// SetCoinsCount(0) does nothing.
TEST_F(GlobalGameDataTest, CounterSettersCompareTheRawValueThenClamp)
{
    InitGame(); // level 1, 3 of 3 lives, 100 coins, 2 hints
    std::vector<int> levels, coins, lives, timer, hints;
    // The handlers are added after InitGame, so the lists hold only the changes made below and
    // none from start-up.
    GlobalGameData::OnLevelChangedEvent.Add(this, [&](int v) { levels.push_back(v); });
    GlobalGameData::OnCoinsCountChangedEvent.Add(this, [&](int v) { coins.push_back(v); });
    GlobalGameData::OnLifeCountChangedEvent.Add(this, [&](int v) { lives.push_back(v); });
    GlobalGameData::OnTimerUpdateEvent.Add(this, [&](int v) { timer.push_back(v); });
    GlobalGameData::OnBoosterHintCountChangedEvent.Add(this, [&](int v) { hints.push_back(v); });

    GlobalGameData::SetLevel(2);
    GlobalGameData::SetStarsScore(6);
    // Kept so that the pointer can be compared after the repeated call: the same object means the
    // record was not loaded again.
    const auto record = GlobalGameData::LevelDifficulty();
    GlobalGameData::SetLevel(2); // the same level: no reload, stars kept, no event
    EXPECT_EQ(GlobalGameData::StarsScore(), 6);
    EXPECT_EQ(GlobalGameData::LevelDifficulty(), record);

    // A value below the clamp differs from the stored one, so it is stored, clamped and raised,
    // even when the clamped result equals what was there before.
    GlobalGameData::SetLevel(0);
    // Set between the two out-of-range levels so that the second reload shows: SetLevel(-7)
    // differs from the stored 1, reloads level 1 and wipes these 4 stars.
    GlobalGameData::SetStarsScore(4);
    GlobalGameData::SetLevel(-7);
    // Equal to the stored level and thus without an event, which is why the list ends at 2, 1, 1.
    GlobalGameData::SetLevel(1);
    EXPECT_EQ(GlobalGameData::Level(), 1);
    EXPECT_EQ(levels, (std::vector<int>{2, 1, 1}));
    EXPECT_EQ(GlobalGameData::StarsScore(), 0) << "the second out-of-range level reloads the record and resets the stars";
    ASSERT_TRUE(GlobalGameData::LevelDifficulty());
    EXPECT_EQ(GlobalGameData::LevelDifficulty()->lvl, 1);

    // From 100 coins the first call raises 0. The second raises 0 again because -5 still differs
    // from the stored 0, and the third matches and stays silent.
    GlobalGameData::SetCoinsCount(-5);
    GlobalGameData::SetCoinsCount(-5);
    GlobalGameData::SetCoinsCount(0);
    EXPECT_EQ(GlobalGameData::CoinsCount(), 0);
    EXPECT_EQ(coins, (std::vector<int>{0, 0}));

    GlobalGameData::SetTimer(-1);
    GlobalGameData::SetTimer(0);
    EXPECT_EQ(timer, (std::vector<int>{0})) << "the timer starts at 0, so only the negative value raises";

    GlobalGameData::SetLifeCount(0);
    GlobalGameData::DecreaseLifeCount(); // 0 - 1 is stored as 0 and raised
    EXPECT_EQ(GlobalGameData::LifeCount(), 0);
    EXPECT_EQ(lives, (std::vector<int>{0, 0}));

    GlobalGameData::SetBoosterHintCount(0);
    GlobalGameData::DecreaseBoosterHint(); // nothing to take: no event
    EXPECT_EQ(GlobalGameData::BoosterHintCount(), 0);
    EXPECT_EQ(hints, (std::vector<int>{0}));
}

// The switch decides only whether time runs out, not what LevelTime returns: level 1 reports 90
// seconds with the timer off as well. A level time of 0 is infinite by itself.
TEST_F(GlobalGameDataTest, LevelTimeAndTheTimerSwitch)
{
    InitGame();
    struct Case
    {
        int level;
        bool timerOn;
        int time;
        bool infinite;
    };
    const Case cases[] = {
        {1, true, 90, false},  // the mode's configured time
        {1, false, 90, true},  // the player switched the timer off
        {2, true, 0, true},    // a level without time has no timer whatever the switch says
        {2, false, 0, true},
        {7, true, 120, false}, // the level's own time
    };
    for (const Case& c : cases) {
        GlobalGameData::SetLevel(c.level);
        GlobalGameData::SetTimerEnabled(c.timerOn);
        EXPECT_EQ(GlobalGameData::LevelTime(), c.time) << c.level;
        EXPECT_EQ(GlobalGameData::IsInfiniteTimeMode(), c.infinite) << c.level << " timer " << c.timerOn;
    }
    // The last case switched the timer on, so 1 must be in the store; -1 would mean the setter
    // never wrote it.
    EXPECT_EQ(PlayerPrefs::GetInt("quillmoss_timer_on", -1), 1);
}

// Runs without InitGame, so the switches must work before start-up. The reload proves that the
// value reached the disk without a separate save call.
TEST_F(GlobalGameDataTest, ToggleWritesAtOnceAndRaisesTheSettingsEvent)
{
    int raised = 0;
    GlobalGameData::OnSettingsChangedEvent.Add(this, [&] { ++raised; });
    GlobalGameData::SetMusicEnabled(true);
    EXPECT_EQ(raised, 1);
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("quillmoss_music_on"), 1);
    EXPECT_TRUE(GlobalGameData::MusicEnabled());
}

TEST_F(GlobalGameDataTest, BombFuseOfTheTutorialLevel)
{
    // Replaces the configuration written in SetUp, and has to come before InitGame, which reads
    // it. Level 1 then uses 30 seconds, and level 2, marked with tutorbomb, uses 45.
    WriteResource("platforms/android/GameConfig", R"({"ParamsOnStart": {"bombSecs": 30, "tutorBombSecs": 45}})");
    InitGame();
    EXPECT_EQ(GlobalGameData::BombSecs(), 30);
    GlobalGameData::SetLevel(2);
    EXPECT_EQ(GlobalGameData::BombSecs(), 45);
}

// A reward is the count times its coefficient, with exact halves going to the even neighbour. For
// 3 stars, 4.5 becomes 4, while for 5 stars 7.5 becomes 8; 5 seconds give 2.5 and so 2. Rounding
// halves up would break the 3 and 7 star cases.
TEST_F(GlobalGameDataTest, RewardsRoundHalvesToEvenInSinglePrecision)
{
    InitGame(); // StarsCoeff 1.5, TimeCoeff 0.5
    struct Case
    {
        int stars, timer, forStars, forTimer;
    };
    const Case cases[] = {{3, 5, 4, 2}, {5, 7, 8, 4}, {1, 1, 2, 0}, {0, 0, 0, 0}, {7, 3, 10, 2}};
    for (const Case& c : cases) {
        GlobalGameData::SetStarsScore(c.stars);
        GlobalGameData::SetTimer(c.timer);
        const RewardData r = GlobalGameData::CalculateRewardData();
        EXPECT_EQ(r.CoinsForStars, c.forStars) << c.stars << " stars";
        EXPECT_EQ(r.CoinsForTimer, c.forTimer) << c.timer << " seconds";
        EXPECT_EQ(GlobalGameData::RewardCoinsForLevel(), c.forStars + c.forTimer);
    }
}

TEST_F(GlobalGameDataTest, CreditingTheLevelRewardSendsItsReason)
{
    EventsHarness events;
    InitGame();
    // Start-up may have queued events of its own. They are delivered and thrown away so that the
    // checks below see only the credits.
    events.Deliver();
    events.sink.events.clear();
    GlobalGameData::SetStarsScore(5); // 8 coins
    GlobalGameData::SetTimer(8);      // 4 coins
    GlobalGameData::CalculateRewardData();
    // 8 coins for stars and 4 for time make 12, multiplied by the configured
    // FinishRewardMultiplierKoeff of 3.
    EXPECT_EQ(GlobalGameData::RewardCoinsForDoubleReward(), 36);

    struct Case
    {
        std::function<void()> credit;
        int added;
        const char* reason;
    };
    // The argument type picks the overload: a bool chooses between the plain and the configured
    // multiplier, a number is the multiplier itself, so 5 gives 5 * 12 = 60. The reward is not
    // used up by crediting, and each case starts again from the same 12.
    const Case cases[] = {
        {[] { GlobalGameData::GetReward(false); }, 12, "victory_standard"},
        {[] { GlobalGameData::GetReward(true); }, 36, "victory_x3"},
        {[] { GlobalGameData::GetReward(5); }, 60, "multiplier_x5"},
    };
    for (const Case& c : cases) {
        const int before = GlobalGameData::CoinsCount();
        c.credit();
        EXPECT_EQ(GlobalGameData::CoinsCount(), before + c.added) << c.reason;
        // Delivered within the loop so that the last event belongs to this case's credit.
        auto delivered = events.Deliver();
        ASSERT_FALSE(delivered.empty());
        EXPECT_EQ(delivered.back().name, GameEventsNames::game_increase_currency);
        EXPECT_EQ(Str(delivered.back().params, "item_name"), c.reason);
        EXPECT_EQ(Str(delivered.back().params, "coins_plus"), std::to_string(c.added));
    }
}

// A price above the balance is refused whole: 101 of 100 coins changes nothing and sends no event.
// A price equal to the balance is accepted and leaves 0. The item name is reported in lower case.
TEST_F(GlobalGameDataTest, SpendingCoins)
{
    EventsHarness events;
    InitGame(); // 100 coins
    events.Deliver();
    events.sink.events.clear();
    EXPECT_FALSE(GlobalGameData::DecreaseCoins(101, "Life_X3"));
    EXPECT_EQ(GlobalGameData::CoinsCount(), 100);
    EXPECT_TRUE(events.Deliver().empty());
    EXPECT_TRUE(GlobalGameData::DecreaseCoins(100, "Life_X3"));
    EXPECT_EQ(GlobalGameData::CoinsCount(), 0);
    auto delivered = events.Deliver();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].name, GameEventsNames::game_decrease_currency);
    EXPECT_EQ(Str(delivered[0].params, "item_name"), "life_x3");
    EXPECT_EQ(Str(delivered[0].params, "coins_minus"), "100");
}

// Gifts add to the counters without looking at the life cap, so 3 of 3 lives and a gift of 2 make
// 5. The refill clock must neither add to such a count nor cut it back.
TEST_F(GlobalGameDataTest, GiftsGoThroughTheSettersAndMayExceedTheLivesCap)
{
    struct Gift : IGiftRewards
    {
        RewardTypes type;
        int count;
        Gift(RewardTypes t, int c) : type(t), count(c) {}
        RewardTypes RewardType() const override { return type; }
        int32_t RewardCount() const override { return count; }
    };
    InitGame(); // 2 hints, 3 of 3 lives, 100 coins
    GlobalGameData::GetReward(Gift(RewardTypes::Hint, 3));
    GlobalGameData::GetReward(Gift(RewardTypes::Life, 2));
    GlobalGameData::GetReward(Gift(RewardTypes::Coins, 50));
    EXPECT_EQ(GlobalGameData::BoosterHintCount(), 5);
    EXPECT_EQ(GlobalGameData::LifeCount(), 5);
    EXPECT_EQ(GlobalGameData::CoinsCount(), 150);

    const eng::DateTime due = GlobalGameData::NextLifeDate();
    // Three whole intervals pass with the count above the cap. Lives and due date both stay put,
    // so the waiting time is not saved up for later.
    eng::Clock::Advance(3 * 600);
    mEngine.RunFrames(120);
    EXPECT_EQ(GlobalGameData::LifeCount(), 5); // above the cap the clock does nothing
    EXPECT_EQ(GlobalGameData::NextLifeDate(), due);
}

// Only the loss that leaves the full count sets the due date. A further loss must not push it
// back, or a player who keeps losing would never get a life.
TEST_F(GlobalGameDataTest, LosingALifeFromAFullCountStartsTheRefillClock)
{
    InitGame(); // 3 of 3 lives, 600 s per life
    GlobalGameData::DecreaseLifeCount();
    const eng::DateTime due = eng::Clock::UtcNow().AddSeconds(600);
    EXPECT_EQ(GlobalGameData::NextLifeDate(), due);
    eng::Clock::Advance(100);
    GlobalGameData::DecreaseLifeCount();
    // The second life is lost 100 seconds later, the date stays, and 600 - 100 = 500 seconds
    // remain.
    EXPECT_EQ(GlobalGameData::NextLifeDate(), due);
    EXPECT_DOUBLE_EQ(GlobalGameData::NextLifeCountSecs(), 500.0);

    std::vector<double> remaining;
    GlobalGameData::OnNextLifeSecsChanged.Add(this, [&](double s) { remaining.push_back(s); });
    // Brings the clock exactly to the due date, which already counts as due. The next date is
    // reckoned from the old one, not from the moment of the check.
    eng::Clock::Advance(500);
    mEngine.RunFrames(61);
    EXPECT_EQ(GlobalGameData::LifeCount(), 2);
    EXPECT_EQ(GlobalGameData::NextLifeDate(), due.AddSeconds(600));
    ASSERT_FALSE(remaining.empty());
    EXPECT_DOUBLE_EQ(remaining.back(), 600.0);

    // With false one interval is added to the stored date, giving due + 1200. With true the date
    // restarts from now, and as the clock stands at due, that is the earlier due + 600.
    GlobalGameData::NextLifeDateUpdate(false);
    EXPECT_EQ(GlobalGameData::NextLifeDate(), due.AddSeconds(1200));
    GlobalGameData::NextLifeDateUpdate(true);
    EXPECT_EQ(GlobalGameData::NextLifeDate(), eng::Clock::UtcNow().AddSeconds(600));
}

// Lives earned while the game was closed are not granted by Init but by the first check, which may
// add several. The date was due 1810 seconds ago: one life moves it to 1210 ago, the next to 610
// ago, and there the cap of 3 ends it. That leaves the saved date plus two intervals.
TEST_F(GlobalGameDataTest, LivesDueWhileClosedArriveAtTheFirstTickAndKeepThePhase)
{
    // One life of three; the next one was due three intervals (and 10 s) ago.
    const eng::DateTime savedDue = eng::Clock::UtcNow().AddSeconds(-3 * 600 - 10);
    PlayerPrefs::SetString("quillmoss_seekcozy_app_ver", "2.0");
    PlayerPrefs::SetInt("quillmoss_seekcozy_ver", 5);
    PlayerPrefs::SetInt("qiullmoss_seekcozy_game_state", 1);
    PlayerPrefs::SetInt("qiullmoss_seekcozy_level", 1);
    PlayerPrefs::SetInt("savedata_life_counter", 1);
    PlayerPrefs::SetString("savedata_life_counter_next_date", savedDue.ToTicksString());
    InitGame();
    EXPECT_EQ(GlobalGameData::LifeCount(), 1);
    mEngine.RunFrames(61); // the first tick
    EXPECT_EQ(GlobalGameData::LifeCount(), 3);
    EXPECT_EQ(GlobalGameData::NextLifeDate(), savedDue.AddSeconds(2 * 600));
}

// Without a stored number the first read takes the saved level, 4, and stores it under its own
// key, even before InitGame. UpdateColdStartLevelNumber later replaces it with the current level.
TEST_F(GlobalGameDataTest, ColdStartLevelNumber)
{
    PlayerPrefs::SetInt("qiullmoss_seekcozy_level", 4);
    EXPECT_EQ(GlobalGameData::ColdStartLevelNumber(), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("savedata_coldstart_level_number"), 4);
    InitGame();
    GlobalGameData::SetLevel(7);
    GlobalGameData::UpdateColdStartLevelNumber();
    EXPECT_EQ(GlobalGameData::ColdStartLevelNumber(), 7);
}

// The window includes 24 hours and excludes 48. The stored key marks the event as sent, and the
// queue must hold exactly one event when it is set and none otherwise.
TEST_F(GlobalGameDataTest, Day1RetentionIsSentOnceBetween24And48Hours)
{
    struct Case
    {
        double hoursSinceInstall;
        bool sent;
    };
    const Case cases[] = {{23.9, false}, {24.0, true}, {47.9, true}, {48.0, false}};
    for (const Case& c : cases) {
        Relaunch();
        // Also removes the sent mark of the previous case, which would otherwise still be in the
        // store.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetString("quillmoss_seekcozy_app_ver", "2.0");
        PlayerPrefs::SetString("savedata_install_date", eng::Clock::UtcNow().AddHours(-c.hoursSinceInstall).ToTicksString());
        // A session date of now keeps this launch from counting as a new day, so the queue count
        // reflects the retention event alone.
        PlayerPrefs::SetString("savedata_last_day_session", eng::Clock::UtcNow().ToTicksString());
        InitGame();
        EXPECT_EQ(PlayerPrefs::HasKey("savedata_day1_retention_sended"), c.sent) << c.hoursSinceInstall;
        EXPECT_EQ(AdsTargetingAnalyticsManager::QueuedCount(), c.sent ? 1u : 0u) << c.hoursSinceInstall;
    }
}

// Uses the game's own content in place of the small files from SetUp. Its numbers may change, so
// the checks compare with the loaded configuration or ask only that a key exists or a count is
// above 0.
TEST_F(GlobalGameDataTest, AStartWithTheGamesContentWritesTheStartKeys)
{
    UseGameContent();
    InitGame();
    EXPECT_FALSE(mLog.Contains("Wrong json format"));
    PlayerPrefs::Reload(); // what is on disk, not only in memory
    for (const char* key : {"savedata_install_date", "savedata_last_day_session", "quillmoss_seekcozy_app_ver",
                            "quillmoss_seekcozy_ver", "quillmoss_seekcozy_cohortmain_selectedgroup",
                            "savedata_offer_end_date"})
        EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;
    EXPECT_EQ(PlayerPrefs::GetString("quillmoss_seekcozy_app_ver"), "2.0");
    ASSERT_TRUE(GlobalGameData::cfg);
    EXPECT_EQ(PlayerPrefs::GetInt("quillmoss_seekcozy_ver"), GlobalGameData::cfg->ConfigVersion);
    EXPECT_GT(GlobalGameData::LifeCount(), 0);
    ASSERT_TRUE(GlobalGameData::LevelDifficulty());
    // Set this variable to a path to keep a copy of the saved file after the test; when it is
    // unset nothing is copied. An existing file at that path is overwritten.
    if (const char* keep = std::getenv("SEEKCOZY_KEEP_PREFS"))
        std::filesystem::copy_file(PlayerPrefs::FilePath(), keep, std::filesystem::copy_options::overwrite_existing);
}

// Both sources of a configuration are unreadable, the resource cut off in the middle and the saved
// one not JSON at all. Start-up must still finish and leave a usable cfg with built-in values.
TEST_F(GlobalGameDataTest, WithoutAReadableConfigurationTheDefaultsAreUsed)
{
    WriteResource("platforms/android/GameConfig", "{\"ConfigVersion\": 9,");
    PlayerPrefs::SetString("savedata_firebase_gameconfig", "not json either");
    InitGame();
    EXPECT_TRUE(mLog.Contains("[LevelsData::CreateFromJSON] Wrong json format!!!"));
    EXPECT_TRUE(mLog.Contains("[GlobalGameData::Init] no configuration could be read; defaults used"));
    ASSERT_TRUE(GlobalGameData::cfg);
    EXPECT_EQ(GlobalGameData::LifeCountMax(), 3);
    EXPECT_EQ(GlobalGameData::NextLifeAddSecsValue(), 60);
    EXPECT_EQ(GlobalGameData::AdsShowInterval_Interstitial(), 90);
    // The version stored is the default 0, not the 9 that can be read at the start of the broken
    // text; -1 would mean that nothing was stored.
    EXPECT_EQ(PlayerPrefs::GetInt("quillmoss_seekcozy_ver", -1), 0);
}

// A next-life date more than one refill interval away (damaged, or saved while the clock was set
// forward) is brought back to now + one interval, so the refill never stalls.
TEST_F(GlobalGameDataTest, ANextLifeDateFarInTheFutureIsBoundedByOneInterval)
{
    struct Case {
        const char* name;
        double savedInSeconds; // from now
        double expectedInSeconds;
    };
    // The limit sits at 600 seconds: 599 is kept as saved, while 601 is cut to 600. Cutting all
    // dates to a full interval would fail the first case by making the player wait a second
    // longer.
    const Case cases[] = {
        {"within_one_interval", 599, 599},
        {"exactly_one_interval", 600, 600},
        {"just_beyond", 601, 600},
        {"ten_years_ahead", 10 * 365 * 86400.0, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Relaunch();
        eng::Clock::SetOverride(eng::DateTime::FromDate(2026, 3, 10, 12, 0, 0));
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetString("quillmoss_seekcozy_app_ver", "2.0");
        PlayerPrefs::SetInt("quillmoss_seekcozy_ver", 5);
        PlayerPrefs::SetInt("qiullmoss_seekcozy_game_state", 1);
        PlayerPrefs::SetInt("qiullmoss_seekcozy_level", 1);
        PlayerPrefs::SetInt("savedata_life_counter", 1);
        PlayerPrefs::SetString("savedata_life_counter_next_date", eng::Clock::UtcNow().AddSeconds(c.savedInSeconds).ToTicksString());
        InitGame();
        // Taken before the frames run and still valid as the base afterwards, because frames do
        // not move the overridden clock.
        const eng::DateTime start = eng::Clock::UtcNow();
        mEngine.RunFrames(61);
        EXPECT_EQ(GlobalGameData::NextLifeDate(), start.AddSeconds(c.expectedInSeconds));
        eng::Clock::Advance(c.expectedInSeconds);
        mEngine.RunFrames(61);
        EXPECT_EQ(GlobalGameData::LifeCount(), 2) << "the life arrives within one interval";
    }

    // The same when the clock goes back while the game runs.
    const eng::DateTime due = GlobalGameData::NextLifeDate();
    // At this point the due date is 600 seconds ahead. Going back one day puts it 87000 seconds
    // ahead, so the next check has to pull it in to 600 again.
    eng::Clock::Advance(-86400);
    mEngine.RunFrames(61);
    EXPECT_EQ(GlobalGameData::NextLifeDate(), eng::Clock::UtcNow().AddSeconds(600));
    EXPECT_LT(GlobalGameData::NextLifeDate(), due);
    EXPECT_TRUE(mLog.Contains("is more than one refill interval away"));
}

// One hand-damaged entry in the saved file (a number written as text, a level no int holds) costs
// that entry: the player keeps their level, counters and cohort instead of starting over.
TEST_F(GlobalGameDataTest, ADamagedEntryInTheSavedFileCostsOnlyThatEntry)
{
    struct Case {
        const char* name;
        const char* damaged; // replaces one entry of the file
        int level;
        int coins;
    };
    // A dropped entry behaves like a missing one: coins return to the configured 100 and the level
    // to 1. The entry that is not damaged, level 7 or 555 coins, must come through unchanged.
    const Case cases[] = {
        {"coins_as_text", R"("savedata_coins_counter":{"i":"555"})", 7, 100},
        {"coins_too_big", R"("savedata_coins_counter":{"i":1e41})", 7, 100},
        {"level_too_big", R"("qiullmoss_seekcozy_level":{"i":99999999999})", 1, 555},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Relaunch();
        eng::Clock::SetOverride(eng::DateTime::FromDate(2026, 3, 10, 12, 0, 0));
        std::map<std::string, std::string> entries = {
            {"quillmoss_seekcozy_app_ver", R"({"s":"2.0"})"},
            {"quillmoss_seekcozy_ver", R"({"i":5})"},
            {"qiullmoss_seekcozy_game_state", R"({"i":1})"},
            {"qiullmoss_seekcozy_level", R"({"i":7})"},
            {"savedata_coins_counter", R"({"i":555})"},
            {"quillmoss_seekcozy_cohortmain_type", R"({"i":1})"},
            {"quillmoss_seekcozy_cohortmain_selectedgroup", R"({"i":3})"},
            {"quillmoss_tilelace2_cohortmain_availablegroups", R"({"s":"3"})"},
        };
        const std::string damaged = c.damaged;
        // Cuts the key out of the damaged entry: it starts after the opening quote at index 0 and
        // runs to the next quote. Its length is that quote's position minus 1.
        const std::string damagedKey = damaged.substr(1, damaged.find('"', 1) - 1);
        std::string values;
        // The damaged text already contains its key and colon, so it replaces the whole pair,
        // while the others are put together from key and value.
        for (const auto& [key, value] : entries)
            values += (values.empty() ? "" : ",") + (key == damagedKey ? damaged : "\"" + key + "\":" + value);
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before Reload reads it.
        std::ofstream(PlayerPrefs::FilePath(), std::ios::binary)
            << R"({"format":"seekcozy-prefs","version":1,"values":{)" << values << "}}";
        PlayerPrefs::Reload();
        InitGame();
        EXPECT_EQ(GlobalGameData::Level(), c.level);
        EXPECT_EQ(GlobalGameData::CoinsCount(), c.coins);
        EXPECT_EQ(GlobalGameData::CurrentCohortType(), 1) << "the cohort is not drawn again";
        EXPECT_TRUE(mLog.Contains("[PlayerPrefs::Load] dropped entry \"" + damagedKey + "\""));
        // This message must be absent: the loss has to stay with the one entry and not extend to
        // the whole file.
        EXPECT_FALSE(mLog.Contains("damaged file"));
        // Messages from this case would otherwise still be in the log when the next case searches
        // it.
        mLog.Clear();
    }
}
