/*
 * Covers how a config document becomes a GameConfig and how its getters choose between base and
 * variant values. The getters depend on more than the object itself: they follow the cohort held
 * by GlobalGameData, so those tests install the parsed config there and then switch cohorts with
 * JoinCohort. The loading tests write a built-in document, a saved copy or neither, and check
 * which one wins and what is logged when parsing fails.
 */
#include "CoreTestSupport.h"

#include "core/GameConfig.h"
#include "core/GlobalGameData.h"

#include "engine/storage/PlayerPrefs.h"

#include <vector>

namespace {

using Groups = std::vector<ParamGroupTypes>;

// EXPECT does not stop the test, so a document that fails to parse is reported and then returned
// as null. Callers dereference the result at once, so pass only valid documents.
std::shared_ptr<GameConfig> Parse(const std::string& json)
{
    auto cfg = GameConfig::CreateFromJSON(json);
    EXPECT_TRUE(cfg) << json;
    return cfg;
}

// Makes the player a member of `cohort` (0 = B, 1 = C, 100 = A) for `group`, through the saved cohort keys.
void JoinCohort(ParamGroupTypes group, int cohort)
{
    // Both keys must be written before initCohort, which takes up the saved choice.
    eng::PlayerPrefs::SetInt("quillmoss_seekcozy_cohortmain_type", cohort);
    eng::PlayerPrefs::SetInt("quillmoss_seekcozy_cohortmain_selectedgroup", static_cast<int>(group));
    GlobalGameData::initCohort(false);
}

} // namespace

class GameConfigTest : public CoreTest
{
};

TEST_F(GameConfigTest, DocumentWithOnlyAVersionKeepsEveryDefault)
{
    auto cfg = Parse(R"({"ConfigVersion": 7})");
    EXPECT_EQ(cfg->ConfigVersion, 7);
    EXPECT_EQ(cfg->RatePopupShowLevel, 2);
    // -1 means that a variant is not set. Zero cannot play that part because it is a valid variant
    // value, as the BannerAdsShowAtLevel_B case further down shows.
    EXPECT_EQ(cfg->RatePopupShowLevel_B, -1);
    EXPECT_EQ(cfg->RatePopupShowInFirstSession, 1);
    EXPECT_EQ(cfg->AdShowIntervalInterstitial, 90);
    EXPECT_EQ(cfg->AdShowIntervalInterstitialByRewarded, 90);
    EXPECT_EQ(cfg->WinpopupCloseButtonDelay, 1);
    EXPECT_EQ(cfg->ComboScale, 1);
    EXPECT_FLOAT_EQ(cfg->StarsCoeff, 1.0f);
    EXPECT_FLOAT_EQ(cfg->TimeCoeff, 1.0f);
    EXPECT_EQ(cfg->FinishRewardMultiplierKoeff, 1);
    EXPECT_EQ(cfg->VibroMistakeMS, 5);
    EXPECT_EQ(cfg->VibroItemFoundMS, 5);
    EXPECT_EQ(cfg->VibroItemPreviewFinisAnimMS, 5);
    EXPECT_EQ(cfg->LockGameIfNoInternetFeature.Active, 0);
    EXPECT_EQ(cfg->LockGameIfNoInternetFeature.StartAfterSeconds, 10);
    EXPECT_EQ(cfg->LockGameIfNoInternetFeature.AvailableLevelsCountPerSession, 3);
    EXPECT_EQ(cfg->ParamsOnStart.NextLifeSecs, 60);
    EXPECT_EQ(cfg->ParamsOnStart.MaxLifeCount, 3);
    EXPECT_EQ(cfg->ParamsOnStart.MaxLifeCount_C, -1);
    EXPECT_EQ(cfg->InterstitialsLevelStart.ADStartShowOnLevel_PauseResumeRestart, 3);
    EXPECT_EQ(cfg->InterstitialsLevelStart.ADStartShowOnLevel_GameNextLevel, 2);
    EXPECT_EQ(cfg->InterstitialsLevelStart.ADStartShowOnLevel_GameRestart, 2);
    EXPECT_EQ(cfg->InterstitialsLevelStart.ADStartShowOnLevel_StartLevelStart, 3);
    EXPECT_EQ(cfg->ModesTime.standart_time, 0);
    EXPECT_EQ(cfg->ModesTime.bomb_time_B, -1);
    // With no variants the list is not empty: it holds the single entry not_in_cohort_group.
    EXPECT_EQ(cfg->GetAvailableParamGroups(), Groups{ParamGroupTypes::not_in_cohort_group});
}

TEST_F(GameConfigTest, NestedRecordsAndUnknownKeys)
{
    auto cfg = Parse(R"({"Unknown": [1,2], "ParamsOnStart": {"CoinsOnStart": 250, "MaxLifeCount": 5},
                         "ModesTime": {"bomb_time": 80}, "LockGameIfNoInternetFeature": {"Active": 1}})");
    EXPECT_EQ(cfg->ParamsOnStart.CoinsOnStart, 250);
    EXPECT_EQ(cfg->ParamsOnStart.MaxLifeCount, 5);
    // A nested record that is only partly given keeps the defaults of its other fields.
    EXPECT_EQ(cfg->ParamsOnStart.NextLifeSecs, 60);
    EXPECT_EQ(cfg->GetTimeForMode(ModeTypes::bomb), 80);
    // A mode number outside the known ones reads as 0 instead of failing.
    EXPECT_EQ(cfg->GetTimeForMode(static_cast<ModeTypes>(9)), 0);
    EXPECT_EQ(cfg->LockGameIfNoInternetFeature.Active, 1);
}

TEST_F(GameConfigTest, DamagedDocumentsYieldNoneWithTheTaggedLine)
{
    // The cases are a cut-off object, an array as root, empty text, a string where a number
    // belongs, a number where a record belongs, and a bare null.
    for (const char* bad : {"{", "[1,2]", "", R"({"RatePopupShowLevel": "many"})", R"({"ParamsOnStart": 3})", "null"}) {
        // Clearing the log makes the count below apply to this document alone, so each must log
        // the error exactly once.
        mLog.Clear();
        EXPECT_FALSE(GameConfig::CreateFromJSON(bad)) << bad;
        EXPECT_EQ(mLog.Count(eng::LogLevel::Error, "[LevelsData::CreateFromJSON] Wrong json format!!!"), 1) << bad;
    }
}

TEST_F(GameConfigTest, SelectionRuleByGroupAndCohort)
{
    // The getter looks up the selected group and cohort through static state, so the config is
    // installed there before any cohort is joined.
    GlobalGameData::cfg = Parse(R"({"RatePopupShowLevel": 2, "RatePopupShowLevel_B": 5})");
    const GameConfig& cfg = *GlobalGameData::cfg;
    struct Case
    {
        ParamGroupTypes group;
        int cohort;
        int expected;
    };
    // A variant is used only if its group is selected, the cohort has a variant and that variant
    // is set. Group RatePopupShowLevel with cohort 0 gives 5; with cohort 1 the C value is -1, so
    // the base 2 is returned.
    const Case cases[] = {
        {ParamGroupTypes::RatePopupShowLevel_group, 0, 5},         // B reads its variant
        {ParamGroupTypes::RatePopupShowLevel_group, 1, 2},         // C is unset (-1): base
        {ParamGroupTypes::RatePopupShowLevel_group, 100, 2},       // A: base
        {ParamGroupTypes::RatePopupShowLevel_group, 7, 2},         // an unknown cohort: base
        {ParamGroupTypes::AdShowIntervalInterstitial_group, 0, 2}, // another group selected: base
        {ParamGroupTypes::AdShowIntervalInterstitial_group, 1, 2},
    };
    for (const Case& c : cases) {
        JoinCohort(c.group, c.cohort);
        // Confirms that the switch took effect; otherwise the rows expecting the base value could
        // pass for the wrong reason.
        ASSERT_EQ(GameConfig::SelectedGroupForCohort(), c.group);
        EXPECT_EQ(cfg.GetRatePopupShowLevel(), c.expected)
            << "group " << static_cast<int>(c.group) << " cohort " << c.cohort;
    }
}

TEST_F(GameConfigTest, BooleanGettersAndStartParamsFollowTheirGroup)
{
    GlobalGameData::cfg = Parse(R"({"TutorEnabled": 0, "TutorEnabled_C": 1,
        "ParamsOnStart": {"CoinsOnStart": 10, "CoinsOnStart_B": 99, "LifeCount_B": 7}})");
    const GameConfig& cfg = *GlobalGameData::cfg;
    JoinCohort(ParamGroupTypes::TutorEnabled_group, 1);
    EXPECT_TRUE(cfg.GetTutorEnabled());
    // CoinsOnStart_B is 99, but another group is selected, so the base 10 is read.
    EXPECT_EQ(cfg.GetCoinsOnStart(), 10);
    JoinCohort(ParamGroupTypes::ParamsOnStart_group, 0);
    // Moving to the other group also takes the tutor flag back to its base value, 0.
    EXPECT_FALSE(cfg.GetTutorEnabled());
    EXPECT_EQ(cfg.GetCoinsOnStart(), 99);
    EXPECT_EQ(cfg.GetLifeCount(), 7); // used once the group is selected, though it does not make it available
}

TEST_F(GameConfigTest, AvailableGroupsCountOnlyDecidingBVariantsInFixedOrder)
{
    struct Case
    {
        const char* json;
        Groups expected;
    };
    // In the first case four start parameters have B values, yet their group is not available;
    // tutorBombSecs_B in the last case does make it so. A C value alone does not count, while a B
    // value of 0 does. The last document lists its keys out of order to show that the result does
    // not follow the document's order, which the vector comparison would notice.
    const Case cases[] = {
        {R"({"ParamsOnStart": {"LifeCount_B": 4, "NextLifeSecs_B": 5, "MaxLifeCount_B": 5, "CoinsOnStart_B": 1}})",
         {ParamGroupTypes::not_in_cohort_group}},
        {R"({"RatePopupShowLevel_C": 5})", {ParamGroupTypes::not_in_cohort_group}},
        {R"({"BannerAdsShowAtLevel_B": 0})", {ParamGroupTypes::BannerAdsShowAtLevel_group}},
        {R"({"SavesDisabled_B": 1, "AdShowIntervalInterstitialByRewarded_B": 30, "RatePopupShowLevel_B": 3,
            "ParamsOnStart": {"tutorBombSecs_B": 9}, "ModesTime": {"silhouette_time_B": 60},
            "InterstitialsLevelStart": {"ADStartShowOnLevel_GameRestart_B": 1}, "ComboScale_B": 0,
            "WinpopupCloseButtonDelay_B": 0, "TutorEnabled_B": 1, "AdShowIntervalInterstitial_B": 10,
            "LevelsConfig_B": 1, "DailyRewards_NextRewardDateSecs_B": 5, "DailyRewardsActive_B": 1,
            "FreeHintEveryDay_B": 0, "RatePopupShowInFirstSession_B": 0, "BannerAdsShowAtLevel_B": 2})",
         {ParamGroupTypes::ParamsOnStart_group, ParamGroupTypes::ADStartShowOnLevelParams_group,
          ParamGroupTypes::RatePopupShowLevel_group, ParamGroupTypes::RatePopupShowInFirstSession_group,
          ParamGroupTypes::AdShowIntervalInterstitial_group, ParamGroupTypes::AdShowIntervalInterstitialByRewarded_group,
          ParamGroupTypes::BannerAdsShowAtLevel_group, ParamGroupTypes::ModesTime_group,
          ParamGroupTypes::WinpopupCloseButtonDelay_group, ParamGroupTypes::ComboScale_group,
          ParamGroupTypes::TutorEnabled_group, ParamGroupTypes::LevelsConfig_group,
          ParamGroupTypes::DailyRewards_NextRewardDateSecs_group, ParamGroupTypes::DailyRewardsActive_group,
          ParamGroupTypes::FreeHintEveryDay_group, ParamGroupTypes::SavesDisabled_group}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parse(c.json)->GetAvailableParamGroups(), c.expected) << c.json;
}

TEST_F(GameConfigTest, LoadPrefersAParsingSavedCopyThenTheBuiltInDocument)
{
    // The line breaks between tokens are deliberate: the log check at the end expects the same
    // text with them removed.
    WriteResource("platforms/android/GameConfig", "{\"ConfigVersion\": 3,\n \"RatePopupShowLevel\":\n 9}");
    struct Case
    {
        const char* saved; // nullptr = key absent
        int expectedVersion;
    };
    // A saved copy wins only if it parses: version 11 is taken from the valid one, while an
    // absent, broken or empty copy falls back to the built-in version 3.
    const Case cases[] = {{nullptr, 3}, {"{\"ConfigVersion\": 11}", 11}, {"{broken", 3}, {"", 3}};
    for (const Case& c : cases) {
        // An absent key and a stored empty string are separate cases, so nullptr deletes the key,
        // which also clears what an earlier row may have saved.
        if (c.saved)
            eng::PlayerPrefs::SetString("savedata_firebase_gameconfig", c.saved);
        else
            eng::PlayerPrefs::DeleteKey("savedata_firebase_gameconfig");
        int calls = 0;
        std::shared_ptr<GameConfig> got;
        // The first callback must run exactly once, before LoadCnfg returns, because the result is
        // read right after. The second must not run at all.
        GameConfig::LoadCnfg([&](std::shared_ptr<GameConfig> cfg) { ++calls, got = cfg; },
                             [&](std::shared_ptr<GameConfig>) { ADD_FAILURE() << "refresh callback called"; });
        ASSERT_EQ(calls, 1);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->ConfigVersion, c.expectedVersion) << (c.saved ? c.saved : "(absent)");
    }
    EXPECT_TRUE(mLog.Contains("got GameConfig.json:{\"ConfigVersion\": 3, \"RatePopupShowLevel\": 9}"));
}

TEST_F(GameConfigTest, MissingOrBrokenBuiltInDocumentYieldsNone)
{
    // Nothing has been written yet, so this covers the missing file; the next lines cover one that
    // is cut off.
    EXPECT_FALSE(GameConfig::loadCnfg());
    WriteResource("platforms/android/GameConfig", "{\"ConfigVersion\": ");
    EXPECT_FALSE(GameConfig::loadCnfg());
    EXPECT_TRUE(mLog.Contains("[LevelsData::CreateFromJSON] Wrong json format!!!"));
}

TEST_F(GameConfigTest, NewlinesInsideStringsAreRemovedBeforeParsing)
{
    // A string value that spans lines is joined; the parser would refuse a raw newline in a string.
    WriteResource("platforms/android/GameConfig", "{\"ConfigVersion\": 4, \"Note\": \"two\nlines\"}");
    // The \n in the C++ literal above puts a real line break in the file, not the two-character
    // JSON escape.
    auto cfg = GameConfig::loadCnfg();
    ASSERT_TRUE(cfg);
    EXPECT_EQ(cfg->ConfigVersion, 4);
}

TEST_F(GameConfigTest, TheGamesDocumentLoads)
{
    // Leaves the test's own content folder, which has no config here, for the game's real content.
    UseGameContent();
    auto cfg = GameConfig::loadCnfg();
    ASSERT_TRUE(cfg);
    EXPECT_GT(cfg->ConfigVersion, 0);
    EXPECT_FALSE(mLog.Contains("Wrong json format"));
}
