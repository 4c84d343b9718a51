// The tutorials as a player meets them: the hint tutorial freezes play until the hint button, the
// tutorials run once for good, and the first ten levels teach the timer, the hint, the silhouettes
// and the bomb, each once.
#include "GameWorld.h"

#include "dev/Autoplay.h"

#include "game/BoosterHintBtn.h"
#include "game/HOGameHiddenItem.h"
#include "game/HOGamePlayController.h"
#include "game/TimerText.h"
#include "game/gameplay/TutorArrow.h"
#include "game/gameplay/TutorFocusControl.h"
#include "game/gameplay/TutorialGameUI.h"

#include "engine/render/Camera.h"
#include "engine/sdk/local/ads/AdNetworkAutoViewer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"

#include <set>

namespace scenario {
namespace {

class TutorialFlowTest : public GameWorld
{
protected:
    // Passing true finds the tutorial while its object is inactive. It is looked up again on each
    // call, so after a new launch it comes from the new scene.
    TutorialGameUI* Tutorial() const { return root->GetComponentInChildren<TutorialGameUI>(true); }

    // Play pressed on the start screen of a player saved at `level`.
    void StartLevel(int level, const std::function<void()>& atMenu = {})
    {
        // The save comes before the launch that reads it, and the counter is cleared so that a
        // value of 1 later can only mean this start. The atMenu callback runs while the menu is
        // up, the last moment to read values before the tutorial changes them.
        SavedAtLevel(level);
        levelsStarted = 0;
        Launch();
        eng::AdNetworkAutoViewer::Attach(1, {0.0, 0.0}); // from level 5 Play brings an interstitial
        ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
        if (atMenu)
            atMenu();
        ASSERT_TRUE(Tap(StartPauseScreen::instance->startContinueBtn.Get()));
        // A tutorial that holds play keeps Playable() false, so waiting for that alone would time
        // out on the levels that teach something. Either state counts as started.
        ASSERT_TRUE(RunUntil([&] {
            return levelsStarted == 1 && GlobalGameData::CurrentGameState == GameStates::InGame &&
                   (Playable() || Tutorial()->Running());
        }));
    }
};

} // namespace

TEST_F(TutorialFlowTest, TheHintTutorialFreezesPlayUntilTheHintButtonAndUsesTheHintItGives)
{
    BoosterHintBtn* hint = nullptr;
    eng::Transform* barParent = nullptr;
    int hintsBefore = 0;
    // The button's parent and the hint count are noted at the menu, before the tutorial moves the
    // button and adds a hint.
    StartLevel(3, [&] {
        hint = UIManager::GetBoosterHintBtn();
        barParent = hint->transform()->parent();
        hintsBefore = GlobalGameData::BoosterHintCount();
    });
    TutorialGameUI* tutorial = Tutorial();
    ASSERT_TRUE(RunUntil([&] { return tutorial->arrow->gameObject()->activeSelf(); }, 3.0f));
    Seconds(0.5f);
    EXPECT_TRUE(tutorial->Running());
    // The default of -1 tells a key that was never written from one holding 0.
    EXPECT_EQ(eng::PlayerPrefs::GetInt(TutorialGameUI::kHintShowedKey, -1), 1);
    // The tutorial gives one hint and the tap further down spends it: a player with n hints has n
    // + 1 here and n again at the end.
    EXPECT_EQ(GlobalGameData::BoosterHintCount(), hintsBefore + 1);
    EXPECT_EQ(hint->transform()->parent(), tutorial->transform()) << "lifted above the spotlight";
    EXPECT_TRUE(GlobalGameData::Pause);
    EXPECT_FALSE(HOGameSceneManager::CanInput());

    // Taps on the picture count neither way, and the clock stands.
    HOGamePlayController* gameplay = HOGamePlayController::instance;
    HOGameSceneManager* scene = gameplay->HogManager();
    const int timer = GlobalGameData::Timer();
    const int items = scene->ActiveItemsCnt();
    int tapped = 0;
    for (const auto& ref : scene->ActiveItemsInSearch()) {
        const eng::Vector3 p = gameplay->hogCamera->WorldToScreenPoint(ref->CenteredWorldPos());
        // Leaves out the helmet, the item this tutorial's hint is for, and points within 300
        // pixels of the top or bottom edge. On a screen 1920 high only taps between 300 and 1620
        // are made.
        if (ref->itemName != "helmet" && p.x > 0 && p.x < eng::Screen::width() && p.y > 300 &&
            p.y < eng::Screen::height() - 300) {
            session->Tap(p.x, p.y);
            Frames(3);
            ++tapped;
        }
    }
    session->Tap(eng::Screen::width() * 0.5f, eng::Screen::height() * 0.5f);
    // Long enough for a running clock to change its reading, so an equal timer below really means
    // it stood still.
    Seconds(3.0f);
    // Without at least one tap on an item the unchanged counts below would prove nothing.
    EXPECT_GT(tapped, 0);
    EXPECT_EQ(scene->ActiveItemsCnt(), items);
    EXPECT_EQ(gameplay->mMissClickCnt, 0);
    EXPECT_EQ(GlobalGameData::Timer(), timer);

    ASSERT_TRUE(Tap(hint->btn.Get()));
    ASSERT_TRUE(RunUntil([&] { return !tutorial->Running(); }, 3.0f));
    EXPECT_EQ(GlobalGameData::BoosterHintCount(), hintsBefore);
    EXPECT_EQ(gameplay->mTutorHintItemName, "helmet");
    EXPECT_EQ(eng::PlayerPrefs::GetInt(TutorialGameUI::kHintActivatedKey, -1), 1);
    EXPECT_EQ(events.Count("tutorial_complete_step"), 1);
    // The button must return to the parent noted at the menu, or it would stay under the
    // tutorial's object.
    EXPECT_EQ(hint->transform()->parent(), barParent);
    EXPECT_FALSE(GlobalGameData::Pause);
    EXPECT_FALSE(tutorial->focusControl->gameObject()->activeSelf());
    Seconds(2.5f);
    EXPECT_LT(GlobalGameData::Timer(), timer) << "the clock runs again";
}

TEST_F(TutorialFlowTest, AHintTapWhileTheSpotlightIsStillComingInEndsTheStepWithTheHintItGave)
{
    int hintsBefore = 0;
    StartLevel(3, [&] { hintsBefore = GlobalGameData::BoosterHintCount(); });
    TutorialGameUI* tutorial = Tutorial();
    BoosterHintBtn* hint = UIManager::GetBoosterHintBtn();
    // the first frame the button takes a tap (the start screen's fade is gone)
    auto* rt = dynamic_cast<eng::RectTransform*>(hint->transform());
    // Casts a ray at the middle of the button, found from two opposite corners, until the topmost
    // object hit belongs to the button. Before that, whatever lies on top would receive the tap.
    ASSERT_TRUE(RunUntil([&] {
        eng::Vector3 c[4];
        rt->GetWorldCorners(c);
        const eng::Canvas* canvas = hint->GetComponentInParent<eng::Canvas>();
        const eng::Vector2 p = canvas->CanvasToScreen({(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f});
        eng::GameObject* top = eng::Canvas::RaycastAll(p);
        return top && top->transform()->IsChildOf(hint->transform());
    }, 3.0f));
    ASSERT_TRUE(tutorial->Running());
    // Guards the point of this test: once the arrow is up, the tap would only repeat the case of
    // the test above.
    ASSERT_FALSE(tutorial->arrow->gameObject()->activeSelf()) << "still in the spotlight's 0.3 s";
    ASSERT_TRUE(Tap(hint->btn.Get()));
    ASSERT_TRUE(RunUntil([&] { return !tutorial->Running(); }, 3.0f));
    // The hint given and the hint used cancel out even when the tap comes this early.
    EXPECT_EQ(GlobalGameData::BoosterHintCount(), hintsBefore);
    EXPECT_EQ(events.Count("tutorial_complete_step"), 1);
}

TEST_F(TutorialFlowTest, ATutorialAlreadyShownStaysAwayWhenTheLevelStartsAgainUntilItsFlagIsDeleted)
{
    struct Case
    {
        int level;
        const char* key;
        bool flagSet;
    };
    // With the flag set the level must open straight into play; with it deleted the tutorial must
    // run again.
    const Case cases[] = {
        {3, TutorialGameUI::kHintShowedKey, true},
        {3, TutorialGameUI::kHintShowedKey, false},
        {5, TutorialGameUI::kSilhouetteShowedKey, true},
        {7, TutorialGameUI::kBombShowedKey, true},
        {7, TutorialGameUI::kBombShowedKey, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + (c.flagSet ? " shown before" : " flag deleted"));
        // The framework runs these two only around the whole test, so they are called by hand to
        // give each case a fresh world.
        TearDown();
        SetUp();
        // The flag is written before StartLevel launches the game. In the deleted cases it is set
        // and then removed, which must count the same as never shown.
        eng::PlayerPrefs::SetInt(c.key, 1);
        if (!c.flagSet)
            eng::PlayerPrefs::DeleteKey(c.key);
        StartLevel(c.level);
        Seconds(0.5f);
        // Exactly one of the two holds: either the tutorial runs or the level is playable.
        EXPECT_EQ(Tutorial()->Running(), !c.flagSet);
        EXPECT_EQ(Playable(), c.flagSet);
        if (c.level == 7 && !c.flagSet) {
            // the bomb's fuse stands while the tutorial holds play
            HOGameSceneManager* scene = HOGamePlayController::instance->HogManager();
            ASSERT_NE(scene->BombItem(), nullptr);
            const double fuse = scene->closeWordSec;
            Seconds(2.0f);
            // An exact comparison of doubles is right here, because a fuse that stands is not
            // changed at all.
            EXPECT_EQ(scene->closeWordSec, fuse);
        }
    }
}

TEST_F(TutorialFlowTest, TheFirstTenLevelsTeachEachMechanicOnce)
{
    Launch();
    Autoplay* bot = Autoplay::Attach(1000, 7);
    bot->idleChance = 0.0;
    TutorialGameUI* tutorial = Tutorial();
    TimerText* timer = root->GetComponentInChildren<TimerText>(true);
    // A multiset keeps repeats: a step starting twice on level 3 would give 3, 3, 5, 7 and fail,
    // where a plain set would hide it.
    std::multiset<int> taught;       // levels where a tutorial step started
    std::set<int> timerHighlighted;  // levels whose start played the timer highlight
    bool wasRunning = false;
    bool wasGlowing = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Only the change from not running to running is recorded, so a tutorial seen on a
            // hundred checks in a row counts once. The timer's glow below is caught the same way.
            const bool running = tutorial->Running();
            if (running && !wasRunning)
                taught.insert(GlobalGameData::Level());
            wasRunning = running;
            const bool glowing = timer->tutorBackImg->gameObject()->activeSelf();
            if (glowing && !wasGlowing)
                timerHighlighted.insert(GlobalGameData::Level());
            wasGlowing = glowing;
            // Stops once level 11 is reached, so all of level 10 has been watched.
            return GlobalGameData::Level() > 10;
        },
        3600.0f));
    EXPECT_EQ(taught, (std::multiset<int>{3, 5, 7}));
    EXPECT_EQ(timerHighlighted, (std::set<int>{2}));
    for (const char* key : {TutorialGameUI::kHintShowedKey, TutorialGameUI::kSilhouetteShowedKey,
                            TutorialGameUI::kBombShowedKey, TutorialGameUI::kHintActivatedKey})
        EXPECT_EQ(eng::PlayerPrefs::GetInt(key, -1), 1) << key;
    EXPECT_GE(events.Count("tutorial_complete_step"), 3);
}

} // namespace scenario
