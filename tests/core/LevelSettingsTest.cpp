/*
 * Writes small level tables into a test content folder and checks which record LevelSettings hands
 * back for a level number. Levels 1 to 300 come from block files of fifty, with one block cached
 * at a time; later numbers are drawn from the base table, or borrowed from the hand-made blocks
 * when that table is unusable. The cached block, the base table and the cohort are global state,
 * so the order of calls within a test decides which files get read. Damaged files are checked
 * through two channels, the returned record and the log, because a fallback level can look like a
 * real one.
 */
#include "CoreTestSupport.h"

#include "core/GlobalGameData.h"
#include "core/LevelSettings.h"

#include "engine/core/Format.h"

#include <filesystem>
#include <set>

namespace {

// A block file whose records name their block: scene "b<first level>", one record per level.
std::string Block(int first, int last)
{
    std::string json = "{\"LevelsDiff\": [";
    for (int lvl = first; lvl <= last; ++lvl) {
        // Doubled braces stand for literal ones, and the scene uses first, not lvl. Level 52 of
        // the block 51 to 100 therefore becomes {"lvl": 52, "scene": "b51", ...}, so the scene
        // alone tells which file a record came from.
        json += eng::Format(R"({{"lvl": {0}, "scene": "b{1}", "mode": "standart", "diff": 1, "layout": 0}})", lvl, first);
        // The last record gets no comma, since JSON forbids a trailing one.
        json += lvl < last ? "," : "";
    }
    return json + "]}";
}

// The tests depend on these exact rows. Each mode has the range 90 to 120, so time checks need not
// look at the mode. Diffs holds a single pair marked silhouette, diff 1 with layout 1.
// ChangeLayoutDiffs offers diff 1 three layouts and diff 3 just one, which leaves that one nothing
// to change to.
constexpr const char* kBase = R"({
  "SceneNames": ["kitchen", "attic", "garage"],
  "Modes": [{"mode": "standart", "timeMin": 90, "timeMax": 120}, {"mode": "silhouette", "timeMin": 90, "timeMax": 120},
            {"mode": "bomb", "timeMin": 90, "timeMax": 120}],
  "Diffs": [{"diff": 1, "layout": 0, "silhouette": 0}, {"diff": 1, "layout": 1, "silhouette": 1},
            {"diff": 2, "layout": 0, "silhouette": 0}, {"diff": 2, "layout": 2, "silhouette": 0}],
  "ChangeLayoutDiffs": [{"diff": 1, "layout": 0, "silhouette": 1}, {"diff": 1, "layout": 1, "silhouette": 0},
                        {"diff": 1, "layout": 2, "silhouette": 1}, {"diff": 3, "layout": 5, "silhouette": 1}]
})";

} // namespace

class LevelSettingsTest : public CoreTest
{
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        // Runs for 1, 51, 101, 151, 201 and 251, giving six files from LevelSettings_1_50 to
        // LevelSettings_251_300.
        for (int first = 1; first <= 251; first += 50)
            WriteResource(eng::Format("platforms/android/diffs/LevelSettings_{0}_{1}", first, first + 49),
                          Block(first, first + 49));
        WriteResource("platforms/android/diffs/LevelSettingsBase", kBase);
    }

    std::string SceneOf(int level)
    {
        auto diff = LevelSettings::GetLevel(level);
        return diff ? diff->GetSceneName() : "<none>";
    }
};

TEST_F(LevelSettingsTest, BlocksOfFiftyAreLoadedOneAtATime)
{
    struct Step
    {
        int level;
        const char* scene;
        int blockMin, blockMax;
    };
    // 50 and 51 lie on either side of a block border, and the return to 50 shows that an earlier
    // block can be loaded again. 1, 300 and 251 are the outer ends of their blocks, where an
    // off-by-one in the bounds would show.
    const Step steps[] = {{50, "b1", 1, 50},      {51, "b51", 51, 100},   {50, "b1", 1, 50},
                          {1, "b1", 1, 50},       {300, "b251", 251, 300}, {251, "b251", 251, 300}};
    for (const Step& s : steps) {
        // Must come before the two bounds checks, because this lookup is what brings the right
        // block into the cache.
        EXPECT_EQ(SceneOf(s.level), s.scene) << s.level;
        EXPECT_EQ(LevelSettings::CurMinLevel(), s.blockMin) << s.level;
        EXPECT_EQ(LevelSettings::CurMaxLevel(), s.blockMax) << s.level;
    }
}

TEST_F(LevelSettingsTest, GeneratedLevelsPast300NeverReadABlock)
{
    // Puts the last block in the cache first. If 301 caused a block load, the lower bound checked
    // below would no longer be 251.
    EXPECT_EQ(SceneOf(300), "b251");
    auto level = LevelSettings::GetLevel(301);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->lvl, 301);
    EXPECT_EQ(LevelSettings::CurMinLevel(), 251); // the cached block is untouched
    EXPECT_EQ(level->bombindx, -1);
    EXPECT_FALSE(level->GetTutorBomb() || level->GetTutorHint() || level->GetTutorSwipe());
}

TEST_F(LevelSettingsTest, GeneratedDrawsAreIndependentAndFollowTheBaseRules)
{
    std::set<std::string> draws;
    std::set<int> times;
    // 300 draws make both time limits all but certain to appear. If the 31 values from 90 to 120
    // are equally likely, a given limit is missed with a chance of (30/31)^300, about 0.00005.
    for (int i = 0; i < 300; ++i) {
        auto level = LevelSettings::GetLevel(305);
        ASSERT_TRUE(level);
        draws.insert(level->scene + "/" + level->mode + "/" + std::to_string(level->diff) + "/" +
                     std::to_string(level->layout) + "/" + std::to_string(level->time));
        times.insert(level->time);
        // Checked in one direction only: a silhouette level must use the pair marked silhouette,
        // while other modes may land on layout 1 as well.
        if (level->mode == "silhouette") {
            EXPECT_TRUE(level->diff == 1 && level->layout == 1) << "a silhouette level needs a silhouette pair";
        }
    }
    EXPECT_GT(draws.size(), 20u) << "each call for the same number is a new draw";
    // The set is sorted, so its first and last entries are the smallest and largest times.
    // Equality shows that nothing falls outside the range and that both limits can be drawn.
    EXPECT_EQ(*times.begin(), 90);
    EXPECT_EQ(*times.rbegin(), 120);
}

TEST_F(LevelSettingsTest, LayoutChangeKeepsTheLevelAndNeverRepeatsTheLayout)
{
    auto source = std::make_shared<LevelDiff>();
    source->lvl = 12;
    source->scene = "attic";
    source->mode = "standart";
    source->diff = 1;
    source->layout = 0;
    source->time = 75;
    // Set to values other than their defaults so that the checks in the loop can tell a cleared
    // field from one that was never filled.
    source->tutorhint = 1;
    source->bombindx = 3;
    std::set<int> layouts;
    for (int i = 0; i < 100; ++i) {
        auto changed = LevelSettings::GetUpdatedLayoutDiff(source);
        // Compares pointers: a successful change returns a separate record, and source stays
        // usable as the input of the next round.
        ASSERT_NE(changed, source);
        EXPECT_EQ(changed->lvl, 12);
        EXPECT_EQ(changed->GetSceneName(), "attic");
        EXPECT_EQ(changed->GetModeString(), "standart");
        EXPECT_EQ(changed->GetDiff(), 1);
        EXPECT_EQ(changed->GetTime(), 75);
        EXPECT_FALSE(changed->GetTutorHint());
        EXPECT_EQ(changed->bombindx, -1);
        layouts.insert(changed->GetLayout());
    }
    // Diff 1 lists layouts 0, 1 and 2, and 0 is the current one. Layout 2 is marked silhouette and
    // 1 is not, yet both are expected, so a standart level ignores that mark.
    EXPECT_EQ(layouts, (std::set<int>{1, 2}));

    // Layout 1 now drops out because its silhouette value is 0.
    source->mode = "silhouette"; // only silhouette pairs: layout 2 (layout 0 is the current one)
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(LevelSettings::GetUpdatedLayoutDiff(source)->GetLayout(), 2);

    source->diff = 3;
    source->layout = 5; // the only layout of its difficulty
    // With no other layout to offer, the very same pointer comes back, so a caller can detect "no
    // change" by comparing pointers.
    EXPECT_EQ(LevelSettings::GetUpdatedLayoutDiff(source), source);
}

TEST_F(LevelSettingsTest, VariantsApplyOnlyWithTheLevelsConfigSwitch)
{
    // Variant fields are filled only in part, to show that each one falls back on its own. The
    // same record serves every case, so differing results come from the config and the cohort
    // alone.
    LevelDiff d;
    d.scene = "kitchen";
    d.scene_C = "attic";
    d.layout = 1;
    d.layout_B = 4;
    d.mode = "bomb";
    d.mode_B = "silhouette";
    d.tutorswipe_B = 1;
    struct Case
    {
        const char* config;
        int cohort;
        const char* scene;
        int layout;
        ModeTypes mode;
        bool swipe;
    };
    // With the switch on, cohort 0 reads the _B fields and cohort 1 the _C fields. Cohort 1
    // changes just the scene, as layout_C and mode_C are unset here, and cohort 100 has no variant
    // and gets the plain values.
    const Case cases[] = {
        {R"({"LevelsConfig": 0, "LevelsConfig_B": 1})", 0, "kitchen", 1, ModeTypes::bomb, false}, // group not selected
        {R"({"LevelsConfig": 1})", 0, "kitchen", 4, ModeTypes::silhouette, true}, // B: empty scene_B falls back
        {R"({"LevelsConfig": 1})", 1, "attic", 1, ModeTypes::bomb, false},
        {R"({"LevelsConfig": 1})", 100, "kitchen", 1, ModeTypes::bomb, false},
    };
    for (const Case& c : cases) {
        GlobalGameData::cfg = GameConfig::CreateFromJSON(c.config);
        // The cohort number has to be stored before initCohort runs, since that call takes it over
        // into the global state the getters depend on.
        eng::PlayerPrefs::SetInt("quillmoss_seekcozy_cohortmain_type", c.cohort);
        GlobalGameData::initCohort(false);
        SCOPED_TRACE(std::string(c.config) + " cohort " + std::to_string(c.cohort));
        EXPECT_EQ(d.GetSceneName(), c.scene);
        EXPECT_EQ(d.GetLayout(), c.layout);
        EXPECT_EQ(d.GetMode(), c.mode);
        EXPECT_EQ(d.GetTutorSwipe(), c.swipe);
    }
}

TEST_F(LevelSettingsTest, ModeNames)
{
    // Matching is case-sensitive, and text that is not a known mode counts as standart.
    // GetModeString still returns the raw text, so "Bomb" reads back as "Bomb" although its mode
    // is standart.
    const std::pair<const char*, ModeTypes> cases[] = {{"standart", ModeTypes::standart},
                                                       {"bomb", ModeTypes::bomb},
                                                       {"silhouette", ModeTypes::silhouette},
                                                       {"Bomb", ModeTypes::standart},
                                                       {"", ModeTypes::standart},
                                                       {"hidden", ModeTypes::standart}};
    for (const auto& [name, mode] : cases) {
        LevelDiff d;
        d.mode = name;
        EXPECT_EQ(d.GetMode(), mode) << name;
        EXPECT_EQ(d.GetModeString(), name);
    }
}

TEST_F(LevelSettingsTest, MissingRecordsAndDamagedTablesFallBackToGeneratedLevels)
{
    // Three kinds of damage, one per block: cut-off JSON, a valid table holding a single record,
    // and a deleted file. Levels 60, 102 and 160 each hit one of them.
    WriteResource("platforms/android/diffs/LevelSettings_51_100", "{\"LevelsDiff\": [ {\"lvl\": 51, ");
    WriteResource("platforms/android/diffs/LevelSettings_101_150", R"({"LevelsDiff": [{"lvl": 101, "scene": "b101"}]})");
    std::filesystem::remove(std::filesystem::path(mContentDir) / "resources/platforms/android/diffs/LevelSettings_151_200.json");
    for (int level : {60, 102, 160}) {
        mLog.Clear();
        auto diff = LevelSettings::GetLevel(level);
        ASSERT_TRUE(diff) << level;
        EXPECT_EQ(diff->lvl, level);
        EXPECT_TRUE(mLog.Contains(eng::Format("no record for level {0}; a generated level is used", level))) << level;
    }
    // A valid record in a sparse table is still used. The lookup also moves the cache to block 101
    // to 150, so the next request for 60 has to load its block afresh.
    EXPECT_EQ(SceneOf(101), "b101");
    LevelSettings::GetLevel(60);
    mLog.Clear();
    // 61 shares the block of 60. A block that failed to parse stays cached as well, otherwise each
    // level in it would parse the bad file again and log the error.
    LevelSettings::GetLevel(61);
    EXPECT_EQ(mLog.Count("[LevelsData::CreateFromJSON] Wrong json format!!!"), 0) << "the cached block is not read again";
    // Level 1 pushes the damaged block out of the cache, so the following request for 60 reads the
    // file once more and logs exactly one error.
    LevelSettings::GetLevel(1);
    LevelSettings::GetLevel(60);
    EXPECT_EQ(mLog.Count("[LevelsData::CreateFromJSON] Wrong json format!!!"), 1);
}

// A saved level past the hand-made tables with a base table that cannot be used: the level is
// still played, as one of the hand-made levels past the tutorials, renumbered and without its
// tutorial steps. Only when no table at all can be read is there no record (logged).
TEST_F(LevelSettingsTest, AnUnusableBaseTablePlaysLaterLevelsAsHandMadeOnes)
{
    // Every tutorial field is set, so finding them cleared later means something. The time 77 lies
    // outside the 90 to 120 of the base table and so cannot come from a generated draw.
    const std::string tutorRecord =
        R"({"LevelsDiff": [{"lvl": 101, "scene": "tutorroom", "mode": "bomb", "diff": 2, "layout": 1, "time": 77,)"
        R"( "bombindx": 3, "tutorhint": 1, "tutorbomb": 1, "tutorItem": "cup"}]})";
    struct Case {
        const char* what;
        const char* base; // nullptr: no base file at all
    };
    const Case cases[] = {
        {"missing", nullptr},
        {"empty", ""},
        {"truncated", R"({"SceneNames": ["kitchen", "att)"},
        {"empty lists", R"({"SceneNames": [], "Modes": [], "Diffs": []})"},
        {"not an object", "[1, 2, 3]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Forgets tables loaded by the previous case; without it the damaged base file would not
        // be read.
        eng::StaticState::ResetAll();
        WriteResource("platforms/android/diffs/LevelSettings_101_150", tutorRecord);
        const auto base = std::filesystem::path(mContentDir) / "resources/platforms/android/diffs/LevelSettingsBase.json";
        if (c.base)
            WriteResource("platforms/android/diffs/LevelSettingsBase", c.base);
        else
            std::filesystem::remove(base);

        // 301 stands in as 101, the cycle runs over 51..300
        auto level = LevelSettings::GetLevel(301);
        ASSERT_TRUE(level);
        EXPECT_EQ(level->lvl, 301);
        EXPECT_EQ(level->GetSceneName(), "tutorroom");
        EXPECT_EQ(level->GetMode(), ModeTypes::bomb);
        EXPECT_EQ(level->GetDiff(), 2);
        EXPECT_EQ(level->GetLayout(), 1);
        EXPECT_EQ(level->GetTime(), 77);
        // The bomb index survives here, unlike in a layout change, which resets it to -1. Only the
        // tutorial fields are stripped.
        EXPECT_EQ(level->bombindx, 3);
        EXPECT_FALSE(level->GetTutorHint());
        EXPECT_FALSE(level->GetTutorBomb());
        EXPECT_TRUE(level->tutorItem.empty());
        EXPECT_TRUE(mLog.Contains("level 301 is played as hand-made level 101"));
        for (int later : {350, 551, 99999}) {
            auto other = LevelSettings::GetLevel(later);
            ASSERT_TRUE(other) << later;
            EXPECT_EQ(other->lvl, later);
            const std::string scene = other->GetSceneName();
            // Accepts the special record or a scene such as "b51" or "b251". "b1" would mean a
            // level from the tutorial block, and the base table's own scenes do not start with
            // "b".
            EXPECT_TRUE(scene == "tutorroom" || (scene != "b1" && scene.rfind("b", 0) == 0)) << later << " " << scene;
        }
        if (c.base)
            WriteResource("platforms/android/diffs/LevelSettingsBase", kBase); // for the next case's reset
    }

    // No table at all: nothing to play, and the log says so.
    eng::StaticState::ResetAll();
    std::filesystem::remove_all(std::filesystem::path(mContentDir) / "resources/platforms");
    mLog.Clear();
    EXPECT_FALSE(LevelSettings::GetLevel(301));
    // Level 7 is a hand-made number, so this shows that the lower range also ends in a null record
    // once both its block and the base table are gone.
    EXPECT_FALSE(LevelSettings::GetLevel(7));
    EXPECT_TRUE(mLog.Contains("no level table can be read; no record for level 301"));
}

TEST_F(LevelSettingsTest, TheGamesTablesCoverEveryHandMadeLevel)
{
    UseGameContent();
    for (int level = 1; level <= 300; ++level) {
        auto diff = LevelSettings::GetLevel(level);
        ASSERT_TRUE(diff) << level;
        EXPECT_EQ(diff->lvl, level);
        EXPECT_FALSE(diff->GetSceneName().empty()) << level;
    }
    // The loop alone cannot prove coverage: a generated substitute also carries the requested
    // number and a scene. The log tells the two apart.
    EXPECT_FALSE(mLog.Contains("no record for level"));
    EXPECT_FALSE(mLog.Contains("Wrong json format"));
    auto generated = LevelSettings::GetLevel(301);
    ASSERT_TRUE(generated);
    EXPECT_FALSE(generated->scene.empty());
}

// Numbers no int can hold are not cast: the field keeps its default (the level's time falls back
// to its mode's time) and the record and the rest of the table still load.
TEST_F(LevelSettingsTest, OutOfRangeNumbersInALevelTableKeepTheirDefaults)
{
    // Each record tests a different field: a time of 1e300, a level number above the int limit of
    // 2147483647, and a difficulty of -1e300.
    WriteResource("platforms/android/diffs/LevelSettings_1_50", R"({"LevelsDiff": [
        {"lvl": 1, "scene": "b1", "mode": "standart", "diff": 1, "layout": 0, "time": 1e300},
        {"lvl": 99999999999, "scene": "huge", "mode": "standart"},
        {"lvl": 3, "scene": "b3", "mode": "bomb", "diff": -1e300, "layout": 2, "time": 80}]})");
    auto first = LevelSettings::GetLevel(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetSceneName(), "b1");
    // A default record has an empty mode, which counts as standart, so both sides resolve to the
    // time of the same mode.
    EXPECT_EQ(first->GetTime(), LevelDiff{}.GetTime());
    auto third = LevelSettings::GetLevel(3);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->GetSceneName(), "b3");
    EXPECT_EQ(third->GetDiff(), LevelDiff{}.GetDiff());
    EXPECT_EQ(third->GetLayout(), 2);
    EXPECT_EQ(third->GetTime(), 80);
    EXPECT_EQ(mLog.Count("[LevelsData::CreateFromJSON] \"time\" is out of range"), 1);
    EXPECT_EQ(mLog.Count("[LevelsData::CreateFromJSON] \"lvl\" is out of range"), 1);
    EXPECT_EQ(mLog.Count("[LevelsData::CreateFromJSON] \"diff\" is out of range"), 1);
    // A bad number is reported per field and does not count as a broken table, which would have
    // cost records 1 and 3 too.
    EXPECT_EQ(mLog.Count("Wrong json format"), 0);
}
