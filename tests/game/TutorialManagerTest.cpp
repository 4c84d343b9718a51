// Which one tutorial a level start shows: the timer highlight, then hint, silhouette and bomb, the
// first the level asks for, and none at all when the configuration switches tutorials off.
#include "LevelTestWorld.h"

#include "game/gameplay/ITimerTutor.h"
#include "game/gameplay/ITutorialGameUI.h"
#include "game/gameplay/TutorialManager.h"

#include <string>
#include <vector>

namespace {

// Records what the manager asked for, in order.
struct Recorder : ITutorialGameUI, ITimerTutor
{
    // Both interfaces write to this one list, so a comparison also catches a timer call made
    // alongside a UI tutorial.
    std::vector<std::string> calls;
    void StartTutorHint(const std::string& hintItemName) override { calls.push_back("hint:" + hintItemName); }
    void StartTutorSilhouette() override { calls.push_back("silhouette"); }
    void StartTutorBomb() override { calls.push_back("bomb"); }
    void StartTutorAnim() override { calls.push_back("timer"); }
};

class TutorialManagerTest : public LevelTestWorld
{
};

} // namespace

// The cases set neighbouring flags together to show which one wins: timer over hint, hint over
// silhouette, silhouette over bomb. Comparing the whole list also fails if a second tutorial
// follows the right one.
TEST_F(TutorialManagerTest, OnlyTheFirstTutorialTheLevelAsksForRuns)
{
    struct Case
    {
        const char* name;
        int timer, hint, silhouette, bomb;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"timer and hint", 1, 1, 0, 0, {"timer"}},
        {"hint", 0, 1, 0, 0, {"hint:helmet"}},
        {"hint and silhouette", 0, 1, 1, 0, {"hint:helmet"}},
        {"silhouette and bomb", 0, 0, 1, 1, {"silhouette"}},
        {"bomb", 0, 0, 0, 1, {"bomb"}},
        {"none", 0, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        Recorder rec;
        auto* manager = eng::GameObject::Create("Tutorial")->AddComponent<TutorialManager>();
        // The same recorder serves as game UI and as timer.
        manager->SetupDI(&rec, &rec);
        auto diff = std::make_shared<LevelDiff>();
        diff->tutortimer = c.timer;
        diff->tutorhint = c.hint;
        // The item name is set in every case, even where the hint flag is 0, so a name alone must
        // not start the hint.
        diff->tutorhintitem = "helmet";
        diff->tutorsilhouette = c.silhouette;
        diff->tutorbomb = c.bomb;
        // The difficulty is global state that StartTutor reads, so it has to be replaced before
        // each call or the previous case would decide the result.
        GlobalGameData::SetLevelDifficulty(diff);
        manager->StartTutor();
        EXPECT_EQ(rec.calls, c.expected) << c.name;
        eng::GameObject::DestroyImmediate(manager->gameObject());
    }
}

TEST_F(TutorialManagerTest, TutorialsSwitchedOffShowNothingNotEvenTheTimerHighlight)
{
    // The switch comes from the saved configuration, so it is stored first and the process is
    // started afterwards to pick it up.
    eng::PlayerPrefs::SetString("savedata_firebase_gameconfig", R"({"ConfigVersion": 1, "TutorEnabled": 0})");
    eng::PlayerPrefs::Save();
    StartProcess();
    // Without this guard a configuration that failed to load would look like a fault in the
    // manager.
    ASSERT_FALSE(GlobalGameData::TutorEnabled());
    Recorder rec;
    auto* manager = eng::GameObject::Create("Tutorial")->AddComponent<TutorialManager>();
    manager->SetupDI(&rec, &rec);
    auto diff = std::make_shared<LevelDiff>();
    diff->tutortimer = 1;
    // Timer and hint are both requested, so the empty list can only come from the switch.
    diff->tutorhint = 1;
    diff->tutorhintitem = "helmet";
    GlobalGameData::SetLevelDifficulty(diff);
    manager->StartTutor();
    EXPECT_TRUE(rec.calls.empty());
}
