/*
 * Launches the global game data with small configs and checks who joins a cohort, which parameter
 * group is selected, what is saved and which analytics events follow. Launch writes the config
 * file and runs Init; Relaunch does the same after a reset but on the same data folder, so saved
 * keys carry over as they would between two runs of the game. Tests that need different random
 * draws loop over seeds and give each seed a new data folder.
 */
#include "CoreTestSupport.h"

#include "core/GlobalGameData.h"

#include "engine/core/Format.h"
#include "engine/device/Application.h"
#include "engine/storage/PlayerPrefs.h"

#include <map>
#include <set>

using eng::PlayerPrefs;

namespace {

// Variants in three groups: RatePopupShowLevel (3), AdShowIntervalInterstitial (5), AdShowIntervalInterstitialByRewarded (12).
std::string Config(int percentage, int paramsCount, int version = 1)
{
    // Doubled braces are literal ones, and the numbers pick arguments by position, so {2} is the
    // version although it comes first in the text. Only RatePopupShowLevel has a C variant.
    return eng::Format(R"({{"ConfigVersion": {2}, "CohortAllTypes_UsersPercentage": {0}, "CohortMainParamsCount": {1},
        "RatePopupShowLevel": 2, "RatePopupShowLevel_B": 5, "RatePopupShowLevel_C": 8,
        "AdShowIntervalInterstitial_B": 30, "AdShowIntervalInterstitialByRewarded_B": 40,
        "Amplitude_UsersPercentage": 100}})",
                       percentage, paramsCount, version);
}

} // namespace

class CohortTest : public CoreTest
{
protected:
    void SetUp() override
    {
        // The base must run first: it sets mContentDir, which WriteResource uses below.
        CoreTest::SetUp();
        eng::Application::SetVersion("3.1");
        WriteResource("platforms/android/diffs/LevelSettings_1_50", R"({"LevelsDiff": [{"lvl": 1, "scene": "a"}]})");
        mEvents = std::make_unique<EventsHarness>();
    }

    // Init must call back before it returns, since done is checked straight away. A failed ASSERT
    // here leaves only this helper; the calling test goes on.
    void Launch(const std::string& config)
    {
        WriteResource("platforms/android/GameConfig", config);
        bool done = false;
        GlobalGameData::Init([&done] { done = true; });
        ASSERT_TRUE(done);
    }

    // Acts as a new process on old storage: static state is dropped, both folders are set again
    // and the preferences are reloaded. The new harness starts with an empty recording, so events
    // seen afterwards belong to this launch.
    void Relaunch(const std::string& config)
    {
        eng::StaticState::ResetAll();
        eng::Paths::SetDataDir(mDataDir);
        eng::Paths::SetContentDir(mContentDir);
        PlayerPrefs::Reload();
        mEvents = std::make_unique<EventsHarness>();
        Launch(config);
    }

    // Deliver returns everything recorded since the harness was made, so a second call on the same
    // harness lists the earlier names again.
    std::vector<std::string> CohortEvents(const char* action)
    {
        std::vector<std::string> names;
        for (const auto& e : mEvents->Deliver())
            if (e.name == GameEventsNames::ab_group_main && Str(e.params, "action") == action)
                names.push_back(Str(e.params, "ab_group_main_name"));
        return names;
    }

    std::unique_ptr<EventsHarness> mEvents;
};

TEST_F(CohortTest, NobodyJoinsAtZeroPercent)
{
    Launch(Config(0, 2));
    EXPECT_FALSE(PlayerPrefs::HasKey("quillmoss_tilelace2_cohortmain_availablegroups"));
    EXPECT_FALSE(PlayerPrefs::HasKey("quillmoss_seekcozy_cohortmain_type"));
    // The selected group is saved as 0 even though no type or group list is stored.
    EXPECT_EQ(PlayerPrefs::GetInt("quillmoss_seekcozy_cohortmain_selectedgroup", -1), 0);
    EXPECT_EQ(GlobalGameData::AvailableCohortGroupString(), "");
    EXPECT_EQ(GlobalGameData::CurrentCohortType(), 100);
    EXPECT_EQ(GlobalGameData::RatePopupShowLevel(), 2);
    // The config gives no base value for this interval, so 90 is the built-in default.
    EXPECT_EQ(GlobalGameData::AdsShowInterval_Interstitial(), 90);
    EXPECT_TRUE(CohortEvents("add").empty());
}

TEST_F(CohortTest, EveryoneJoinsAtHundredPercentWithOneSelectedGroup)
{
    std::set<int> types;
    std::set<int> groups;
    // Forty seeds give the draw enough chances to reach both types and all three groups, which the
    // sets check after the loop.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        eng::StaticState::ResetAll();
        // A new data folder makes each seed a first run, free of the previous cohort. The content
        // folder stays the one from SetUp, where the level settings were written.
        eng::Paths::UseTemporaryDataDir();
        eng::Paths::SetContentDir(mContentDir);
        PlayerPrefs::Reload();
        // Seeding has to come after the reset and before Launch, where the draw takes place.
        eng::Random::InitState(seed);
        mEvents = std::make_unique<EventsHarness>();
        Launch(Config(100, 2));

        const int type = PlayerPrefs::GetInt("quillmoss_seekcozy_cohortmain_type", -1);
        const int group = PlayerPrefs::GetInt("quillmoss_seekcozy_cohortmain_selectedgroup", -1);
        ASSERT_TRUE(type == 0 || type == 1) << type;
        ASSERT_TRUE(group == 3 || group == 5 || group == 12) << group;
        types.insert(type);
        groups.insert(group);
        EXPECT_EQ(PlayerPrefs::GetString("quillmoss_tilelace2_cohortmain_availablegroups"), "3;5;12");
        EXPECT_EQ(GlobalGameData::CurrentCohortType(), type);

        const std::map<int, std::string> names = {{3, "RatePopupShowLevel_group"},
                                                  {5, "AdShowIntervalInterstitial_group"},
                                                  {12, "AdShowIntervalInterstitialByRewarded_group"}};
        std::string expected;
        // Only the selected group carries a variant letter. With type 0 and group 5 the string is
        // RatePopupShowLevel_group:A/AdShowIntervalInterstitial_group:B/AdShowIntervalInterstitialByRewarded_group:A.
        for (int g : {3, 5, 12})
            expected += (expected.empty() ? "" : "/") + names.at(g) + ":" + (g == group ? (type == 0 ? "B" : "C") : "A");
        EXPECT_EQ(GlobalGameData::AvailableCohortGroupString(), expected);

        std::vector<std::string> lowered;
        for (int g : {3, 5, 12}) {
            std::string name = names.at(g) + ":" + (g == group ? (type == 0 ? "b" : "c") : "a");
            // Events carry the names in lower case. The cast to unsigned char is needed because
            // tolower is undefined for negative char values.
            for (char& c : name)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            lowered.push_back(name);
        }
        EXPECT_EQ(CohortEvents("add"), lowered);

        // The rate level moves only when its own group is selected: 5 for B, 8 for C, otherwise
        // the base 2.
        const int expectedRate = group == 3 ? (type == 0 ? 5 : 8) : 2;
        EXPECT_EQ(GlobalGameData::RatePopupShowLevel(), expectedRate);
    }
    EXPECT_EQ(types, (std::set<int>{0, 1}));
    EXPECT_EQ(groups, (std::set<int>{3, 5, 12}));
}

TEST_F(CohortTest, TheCohortHoldsUntilTheVersionChangesThenIsRedrawn)
{
    Launch(Config(100, 2, 1));
    const std::string first = GlobalGameData::AvailableCohortGroupString();
    ASSERT_FALSE(first.empty());
    // Delivers the first launch's events before the relaunch; the names themselves are not needed.
    CohortEvents("add");

    Relaunch(Config(100, 2, 1));
    EXPECT_EQ(GlobalGameData::AvailableCohortGroupString(), first);
    EXPECT_TRUE(CohortEvents("add").empty()) << "no redraw without a version change";

    // The new version drops the old cohort, and zero percent keeps the player from joining again,
    // so only removals are expected: one for each of the three groups.
    Relaunch(Config(0, 2, 2));
    auto events = mEvents->Deliver();
    std::vector<std::string> removed;
    for (const auto& e : events)
        if (e.name == GameEventsNames::ab_group_main)
            removed.push_back(Str(e.params, "action"));
    EXPECT_EQ(removed, (std::vector<std::string>{"remove", "remove", "remove"}));
    // The text stops before the letter, which depends on the draw.
    EXPECT_TRUE(mLog.Contains("[COHORT] Main removed; last name:RatePopupShowLevel_group:"));
    EXPECT_EQ(GlobalGameData::AvailableCohortGroupString(), "");
    EXPECT_EQ(GlobalGameData::CurrentCohortType(), 100);
}

TEST_F(CohortTest, NotJoinedPlayersStillRecordTheAvailableGroups)
{
    // 1 % leaves almost everyone outside; a seed whose draw is above 1 shows the not-joined branch.
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        eng::StaticState::ResetAll();
        eng::Paths::UseTemporaryDataDir();
        eng::Paths::SetContentDir(mContentDir);
        PlayerPrefs::Reload();
        eng::Random::InitState(seed);
        mEvents = std::make_unique<EventsHarness>();
        Launch(Config(1, 2));
        // A saved type means this seed joined, so the next one is tried. The first seed that stays
        // outside is checked and ends the test.
        if (PlayerPrefs::HasKey("quillmoss_seekcozy_cohortmain_type"))
            continue;
        EXPECT_EQ(PlayerPrefs::GetString("quillmoss_tilelace2_cohortmain_availablegroups"), "3;5;12");
        EXPECT_EQ(GlobalGameData::AvailableCohortGroupString(),
                  "RatePopupShowLevel_group:A/AdShowIntervalInterstitial_group:A/AdShowIntervalInterstitialByRewarded_group:A");
        EXPECT_EQ(GlobalGameData::RatePopupShowLevel(), 2);
        return;
    }
    FAIL() << "every seed joined at 1 %";
}

TEST_F(CohortTest, AJoinedPlayerWithoutVariantsReadsBaseValues)
{
    // A C variant alone does not make a group available, so the player joins with group 0 and the
    // list is saved as "0". The document has no base level either, which leaves the default 2.
    Launch(R"({"CohortAllTypes_UsersPercentage": 100, "CohortMainParamsCount": 2, "RatePopupShowLevel_C": 9})");
    EXPECT_EQ(PlayerPrefs::GetInt("quillmoss_seekcozy_cohortmain_selectedgroup", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetString("quillmoss_tilelace2_cohortmain_availablegroups"), "0");
    EXPECT_EQ(GlobalGameData::RatePopupShowLevel(), 2);
}

TEST_F(CohortTest, AnalyticsSamplingRunsOnTheInstallSessionOrWhenCleaned)
{
    Launch(Config(0, 0));
    EXPECT_EQ(GlobalGameData::CanSendAmplitude(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("savedata_can_send_amplitude", -1), 1);

    // A later version change without Amplitude_Clean keeps the earlier draw.
    PlayerPrefs::SetInt("savedata_can_send_amplitude", 7);
    // 7 is a marker that neither draw in this test writes, so finding it after the relaunch proves
    // the key was left alone.
    PlayerPrefs::Save();
    Relaunch(Config(0, 0, 9));
    // The getter reports -1 for this launch although the stored value is still 7.
    EXPECT_EQ(GlobalGameData::CanSendAmplitude(), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("savedata_can_send_amplitude"), 7);

    // With the clean flag set the draw runs again, and zero percent overwrites the 7 with 0.
    Relaunch(R"({"ConfigVersion": 10, "Amplitude_Clean": 1, "Amplitude_UsersPercentage": 0})");
    EXPECT_EQ(GlobalGameData::CanSendAmplitude(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("savedata_can_send_amplitude"), 0);
}
