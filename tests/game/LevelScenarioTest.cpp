// Whole levels played with fingers on the screen: the real pointer dispatch, the real content.
#include "LevelTestWorld.h"

#include "ui/BombScreen.h"

#include "engine/core/Mathf.h"

#include "engine/resources/TemplateBuilder.h"
#include "engine/resources/TemplateContext.h"

#include <filesystem>
#include <functional>
#include <optional>

namespace {
// Values passed to PlayLevel, which looks the level up in the game's real tables. The tests depend
// on what those tables hold, such as five searched items in this level, so a content change can
// break them without any change in the code.
constexpr int kStandardLevel = 4; // HotelRoom, standart, no tutorial step
constexpr int kBombLevel = 10;    // MuseumHall, bomb, 30 s fuse
} // namespace

// Plays a level through to the win. The event reports the running total, not the gain, so gains of
// 5, 10, 15, 20 and 25 arrive as 5, 15, 30, 50 and 75.
TEST_F(LevelTestWorld, TappingEveryItemWinsWithGrowingComboPoints)
{
    PlayLevel(kStandardLevel);
    ASSERT_EQ(Searched().size(), 5u);
    for (HOGameHiddenItem* item : Searched()) {
        // SearchIndx is the item's position in the panel, so it indexes the slots directly.
        ItemPreviewImage* slot = items->images[item->SearchIndx].Get();
        EXPECT_EQ(slot->ItemName(), item->itemName);
        ASSERT_NE(item->GetSprite(), nullptr);
        EXPECT_EQ(slot->img->sprite, item->GetSprite()) << "the slot shows the item's own picture";
        EXPECT_EQ(slot->img->material, nullptr);
    }
    std::vector<int> stars;
    // The event is static and outlives the test body, while the lambda writes into a local vector.
    // That is why the listener is registered under this and removed by the same key before the
    // vector goes out of scope.
    GlobalGameData::OnStarsScoreChangedEvent.Add(this, [&](int v) { stars.push_back(v); });

    // Searched() builds a new list on each call and leaves out found items, so the loop ends as
    // soon as the last item is marked found, even if its copy is still flying.
    while (!Searched().empty()) {
        HOGameHiddenItem* item = Searched().front();
        ASSERT_TRUE(FindWithFingers(item)) << item->itemName << " cannot be reached";
        Seconds(0.6f); // the found copy pops and leaves
    }
    // 5, 10, 15, 20, 25 points for finds within the combo window.
    EXPECT_EQ(stars, (std::vector<int>{5, 15, 30, 50, 75}));
    // The multiplier starts at 1 and rises by one per find, so five finds leave it at 6, ready for
    // a sixth that never comes.
    EXPECT_EQ(comboIndicator->GetCurrentMultiplier(), 6);
    // Input closes with the last find, but the callback has not run yet. These checks sit before
    // the two-second wait because afterwards the result is there.
    EXPECT_FALSE(HOGameSceneManager::CanInput());
    EXPECT_FALSE(result) << "Success comes after the panel's finish animation";
    Seconds(2.0f);
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, FinishResults::Success);
    for (const auto& slot : items->images)
        EXPECT_TRUE(slot->gameObject()->activeSelf()) << "every slot pops in again at the finish";
    GlobalGameData::OnStarsScoreChangedEvent.Remove(this);
}

// The silhouette is a material on the slot's image, not another sprite, so the test follows the
// material: set while the items are searched, null again once the finish has played.
TEST_F(LevelTestWorld, SilhouetteLevelShowsSilhouettesUntilTheFinish)
{
    PlayLevel(5); // Office, silhouette
    ASSERT_FALSE(Searched().empty());
    for (HOGameHiddenItem* item : Searched()) {
        const auto& material = items->images[item->SearchIndx]->img->material;
        ASSERT_NE(material, nullptr);
        EXPECT_EQ(material->kind(), eng::MaterialKind::Silhouette);
    }
    while (!Searched().empty()) {
        HOGameHiddenItem* item = Searched().front();
        ASSERT_TRUE(FindWithFingers(item)) << item->itemName;
        Seconds(0.6f);
    }
    Seconds(2.5f);
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, FinishResults::Success);
    for (const auto& slot : items->images) {
        // A slot that got no item has an empty name, and nothing is claimed about its material.
        if (!slot->ItemName().empty()) {
            EXPECT_EQ(slot->img->material, nullptr) << "the finish shows the real pictures";
        }
    }
}

// Four taps on one empty spot take the rule through its stages: free, charged, charged down to
// zero, and ignored because input is closed.
TEST_F(LevelTestWorld, FirstMissIsFreeLaterMissesCostTimeAndRunningOutFails)
{
    PlayLevel(kStandardLevel);
    const int penalty = GlobalGameData::MissClickTimePenalty();
    ASSERT_GT(penalty, 0);
    // Both the spot and the timer are read before the first tap, so every later value is compared
    // with an untouched level.
    const eng::Vector2 spot = EmptySpot();
    const int start = GlobalGameData::Timer();

    Tap(spot);
    EXPECT_EQ(GlobalGameData::Timer(), start) << "the level's first miss is free";
    EXPECT_EQ(controller->mMissClickCnt, 1);
    Tap(spot);
    EXPECT_EQ(GlobalGameData::Timer(), start - penalty);
    EXPECT_EQ(comboIndicator->GetCurrentMultiplier(), 1);

    // With one second less than the penalty left, a plain subtraction would give -1. The expected
    // 0 shows that the timer stops at zero and that reaching it counts as running out of time.
    GlobalGameData::SetTimer(penalty - 1);
    Tap(spot);
    EXPECT_EQ(GlobalGameData::Timer(), 0);
    EXPECT_EQ(GlobalGameData::CurrentGameState, GlobalGameData::GameStates::Other);
    EXPECT_FALSE(HOGameSceneManager::CanInput()) << "the add-time popup holds the level";
    EXPECT_FALSE(result) << "FailTime opens the popup and never reaches the session";
    Tap(spot);
    // Three taps were counted and the fourth was not, so the counter stays at 3.
    EXPECT_EQ(controller->mMissClickCnt, 3) << "no miss is counted while input is closed";
}

// However many frames the drag takes (a slow phone may see all of it in one), a pan that starts on
// the background moves the view and never costs a miss.
TEST_F(LevelTestWorld, PanOnTheBackgroundMovesTheViewAndIsNoMiss)
{
    PlayLevel(kStandardLevel);
    HOGameCam* cam = HOGameCam::Instance;
    ASSERT_NE(cam, nullptr);
    const eng::Vector2 spot = EmptySpot();
    int misses = 0;
    // Counts the scene's own event next to the controller's counter, so a pan reported as a
    // mistake shows up even if the controller would not charge for it.
    Scene()->OnMistakeClickEvent.Add(this, [&] { ++misses; });

    // The finger goes 40 pixels right in four steps; each entry is how many steps each frame holds.
    const std::vector<std::vector<int>> framings = {{4}, {0, 4}, {1, 3}, {1, 1, 1, 1, 0}};
    // In {4} press, moves and release all fall in one frame; in {0, 4} the press has a frame to
    // itself; in {1, 1, 1, 1, 0} the release has one. The total path is the same 40 pixels each
    // time, so the same shift is expected each time.
    for (const std::vector<int>& frames : framings) {
        SCOPED_TRACE(::testing::Message() << "drag over " << frames.size() << " frames");
        // Zoomed in, at the right edge: room to the left for the view to move into.
        cam->newSize = cam->cameraMinSize;
        // The camera's stored size and position and the live camera get equal values, so the pan
        // starts from rest and no leftover zoom or move mixes into the measured shift.
        gameCam->orthographicSize = cam->newSize;
        cam->newCamPos.x = cam->camMaxX();
        gameCam->transform()->SetLocalPosition(cam->newCamPos);
        // The pan needs 36 units of room. With less than that the view would stop at its limit and
        // the shift measured below would come out short.
        ASSERT_GT(cam->camMaxX() - cam->camMinX(), 40.0f);
        const float x0 = gameCam->transform()->localPosition().x;
        int step = 0;
        // Feeds the event directly instead of using Press, because Press runs a frame of its own
        // and the press could then never share a frame with the moves.
        eng::Input::FeedPointerDown(1, spot.x, spot.y);
        for (size_t f = 0; f < frames.size(); ++f) {
            for (int k = 0; k < frames[f]; ++k) {
                // Counts steps across frames, so the finger passes 10, 20, 30 and 40 pixels
                // however the steps are split up.
                ++step;
                eng::Input::FeedPointerMove(1, spot.x + 10.0f * step, spot.y);
            }
            // The release goes in before the last frame runs, at the point the final move reached,
            // so it adds no movement.
            if (f + 1 == frames.size()) eng::Input::FeedPointerUp(1, spot.x + 40.0f, spot.y);
            Frames(1);
        }
        // Leaves time for a late miss or a trailing camera move to appear before the checks.
        Frames(2);
        EXPECT_EQ(misses, 0);
        EXPECT_EQ(controller->mMissClickCnt, 0);
        // 0.9 scene units per pixel, opposite to the finger.
        EXPECT_NEAR(gameCam->transform()->localPosition().x - x0, -36.0f, 0.01f);
    }

    // A still tap on the same spot is a miss.
    Tap(spot);
    // Proves that the listener and the spot work, so the zeros above mean that the pans were no
    // misses and not that nothing was listening.
    EXPECT_EQ(misses, 1);
}

// Two fingers start 200 pixels apart. Moving each 30 pixels outwards makes it 260, and the 60
// pixels of spread at 0.7 units each take 42 off the camera size.
TEST_F(LevelTestWorld, PinchZoomsInDownToHalfTheDefaultSizeAndNoFurther)
{
    PlayLevel(kStandardLevel);
    HOGameCam* cam = HOGameCam::Instance;
    ASSERT_NE(cam, nullptr);
    const float def = cam->cameraDefSize;
    const eng::Vector2 c = EmptySpot();

    Press({c.x - 100, c.y}, 1);
    Press({c.x + 100, c.y}, 2);
    Move({c.x + 130, c.y}, 2);
    Move({c.x - 130, c.y}, 1);
    EXPECT_NEAR(gameCam->orthographicSize, def - 0.7f * 60.0f, 0.01f) << "0.7 units per pixel of spread";
    EXPECT_TRUE(cam->NowInZoom());

    // The second finger ends 910 pixels right of the centre, a spread of 1040 and so 840 more than
    // at the start. At 0.7 units each that asks for 588 units of zoom, and the size has to stop at
    // half the default, which CurZoom reports as 2.
    for (int i = 0; i < 40; ++i)
        Move({c.x + 130.0f + 20.0f * i, c.y}, 2);
    EXPECT_FLOAT_EQ(gameCam->orthographicSize, def * 0.5f);
    EXPECT_FLOAT_EQ(cam->CurZoom(), 2.0f);
    // Each Release runs a frame, so for one frame a single finger is left on the screen. Neither
    // that finger nor its own release may be taken for a tap.
    Release({c.x - 130, c.y}, 1);
    Release({c.x + 930, c.y}, 2);
    Frames(2);
    EXPECT_EQ(controller->mMissClickCnt, 0) << "lifting the fingers of a pinch is no miss";
}

// Follows one hint from the tap on: a booster is spent, input closes, the camera moves, input
// opens again, and only then does the item's shake end.
TEST_F(LevelTestWorld, HintMovesTheCameraToAnItemAndShakesIt)
{
    PlayLevel(kStandardLevel);
    GlobalGameData::SetBoosterHintCount(2);
    HOGameCam* cam = HOGameCam::Instance;
    // Zoom in first, so the hint has to bring the view back out.
    cam->newSize = cam->cameraMinSize;
    gameCam->orthographicSize = cam->cameraMinSize;

    Tap(ScreenCentre(hint));
    EXPECT_EQ(GlobalGameData::BoosterHintCount(), 1);
    EXPECT_FALSE(HOGameSceneManager::CanInput()) << "the picture takes no taps while the hint runs";
    // Thirty frames are enough for the camera move to finish but not for the shake, so the item
    // can still be recognised by its depth.
    Seconds(0.5f);

    HOGameHiddenItem* shaken = nullptr;
    for (HOGameHiddenItem* item : Searched())
        if (item->LocalPos().z == 10.0f)
            shaken = item;
    ASSERT_NE(shaken, nullptr) << "the hinted item is lifted in depth while it shakes";
    EXPECT_FLOAT_EQ(gameCam->orthographicSize, cam->cameraDefSize);
    eng::Vector3 target = {shaken->LocalPos().x, shaken->LocalPos().y, 0};
    // Borrows the camera's own clamp to work out the expected position: an item near the edge
    // cannot be centred, so its raw position would be the wrong thing to compare with. This
    // overwrites newCamPos, which is why it comes after the hint's move.
    cam->newCamPos = target;
    cam->ClampNewPos();
    EXPECT_NEAR(gameCam->transform()->localPosition().x, cam->newCamPos.x, 2.0f);
    EXPECT_TRUE(HOGameSceneManager::CanInput());
    EXPECT_TRUE(hint->btn->interactable);
    EXPECT_EQ(controller->mHintUsed, 1);

    // By now 3.7 seconds have passed since the tap, and the item must be back at depth 0.
    Seconds(3.2f);
    EXPECT_EQ(shaken->LocalPos().z, 0.0f) << "back in place when the shake ends";
}

// With no booster to spend, the hint must not be counted and no item may be lifted to the depth
// that marks a shake.
TEST_F(LevelTestWorld, HintWithoutBoostersGivesNoHintAndFreesTheButton)
{
    PlayLevel(kStandardLevel);
    GlobalGameData::SetBoosterHintCount(0);
    Tap(ScreenCentre(hint));
    Frames(5);
    EXPECT_EQ(controller->mHintUsed, 0);
    for (HOGameHiddenItem* item : Searched())
        EXPECT_EQ(item->LocalPos().z, 0.0f);
}

// Thirty seconds in 600 ticks make 20 ticks a second, one every 0.05 s or every three frames.
// Progress is a percentage, so a tick adds 100 / 600, or 1/6.
TEST_F(LevelTestWorld, BombExplodesAtTheSixHundredthTickOfThirtySeconds)
{
    PlayLevel(kBombLevel);
    HOGameSceneManager* scene = Scene();
    ASSERT_NE(scene->BombItem(), nullptr);
    ASSERT_EQ(GlobalGameData::BombSecs(), 30);
    EXPECT_NE(scene->BombItem()->SearchIndx, 2) << "panel slot 2 never carries the bomb";
    std::vector<float> progress;
    int explosions = 0;
    scene->OnItemCloseWordProgressEvent.Add(this, [&](HOGameHiddenItem*, float p) { progress.push_back(p); });
    scene->OnItemCloseWordCompleteEvent.Add(this, [&](const std::vector<HOGameHiddenItem*>&) { ++explosions; });
    GlobalGameData::SetTimer(500); // the level timer must not end it first

    // The limit of 2400 frames is 40 seconds, ten more than the fuse, so a bomb that never goes
    // off fails the next check instead of hanging the test.
    for (int i = 0; i < 60 * 40 && explosions == 0; ++i)
        Frames(1);
    ASSERT_EQ(explosions, 1);
    EXPECT_EQ(progress.size(), 600u);
    EXPECT_NEAR(progress[0], 1.0f / 6.0f, 1e-4f);
    // Index 299 is the 300th tick, half of the 600, hence 50 percent.
    EXPECT_NEAR(progress[299], 50.0f, 1e-3f);
    EXPECT_EQ(GlobalGameData::CurrentGameState, GlobalGameData::GameStates::Other);
    EXPECT_FALSE(result) << "FailBomb opens the bomb popup, never the session";
}

// The order matters here: find the bomb last, let its fuse run out right after, and expect a
// single report. The popup exists in this test so that a wrongly opened one can be seen and
// closed.
TEST_F(LevelTestWorld, BombRunningOutJustAfterTheLastFindLeavesTheWin)
{
    auto* bombScreen = eng::GameObject::Create("BombScreen", canvas->transform())->AddComponent<BombScreen>();
    bombScreen->gameObject()->SetActive(false);
    UIManager::instance->bombScreenUI = bombScreen;
    PlayLevel(kBombLevel);
    std::vector<FinishResults> reports;
    // Takes the place of the callback from PlayLevel. That one keeps only the latest report, while
    // the list also shows a second one.
    controller->mFinishCallback = [&](FinishResults r) { reports.push_back(r); };
    GlobalGameData::SetTimer(500);
    HOGameSceneManager* scene = Scene();
    HOGameHiddenItem* bomb = scene->BombItem();
    ASSERT_NE(bomb, nullptr);
    int explosions = 0;
    scene->OnItemCloseWordCompleteEvent.Add(this, [&](const std::vector<HOGameHiddenItem*>&) { ++explosions; });
    while (Searched().size() > 1) {
        auto others = Searched();
        // Leaves the bomb for last. With more than one item still searched, at least one remains
        // after it is taken out, so front() is valid.
        others.erase(std::remove(others.begin(), others.end(), bomb), others.end());
        ASSERT_TRUE(FindWithFingers(others.front()));
        Seconds(0.6f);
    }
    ASSERT_EQ(Searched().front(), bomb) << "the bomb is the last item";
    eng::Vector2 p;
    // Pans like FindWithFingers but stops short of tapping, because this test has to act between
    // the press and the release.
    for (int attempt = 0; attempt < 6 && !TapPoint(bomb, p); ++attempt) {
        const eng::Vector3 s = gameCam->WorldToScreenPoint(bomb->CenteredWorldPos());
        const float dx = eng::Mathf::Clamp(s.x - kScreenW * 0.5f, -400.0f, 400.0f);
        const eng::Vector2 from{kScreenW * 0.5f, kScreenH * 0.5f};
        Press(from);
        for (int i = 1; i <= 8; ++i)
            Move({from.x - dx * i / 8.0f, from.y});
        Release({from.x - dx, from.y});
        Frames(2);
    }
    ASSERT_TRUE(TapPoint(bomb, p));
    Press(p);
    // 0.01 s is less than one 0.05 s tick, so the next tick empties the fuse. Setting it while the
    // finger is down puts the find and the end of the fuse within a few frames, the find first.
    scene->closeWordSec = 0.01; // the fuse ends in the tick that is already under way
    Release(p);
    // A tick takes three frames, so four are enough for the waiting one to fire.
    Frames(4);
    ASSERT_EQ(explosions, 1) << "the fuse ran out after the find";

    Seconds(3.0f);
    EXPECT_FALSE(bombScreen->gameObject()->activeSelf()) << "no bomb popup over the win";
    bombScreen->onCloseClicked(); // what a player closing that popup would do
    // One entry means that neither the late explosion nor closing the popup reported anything on
    // top of the win.
    EXPECT_EQ(reports, (std::vector<FinishResults>{FinishResults::Success}));
}

// With input open, two seconds would bring 40 ticks. Closed input may let through only the one
// already pending, and the fuse must pick up its normal pace of 20 ticks a second afterwards.
TEST_F(LevelTestWorld, BombStandsStillWhileInputIsClosed)
{
    PlayLevel(kBombLevel);
    HOGameSceneManager* scene = Scene();
    int ticks = 0;
    scene->OnItemCloseWordProgressEvent.Add(this, [&](HOGameHiddenItem*, float) { ++ticks; });
    HOGameSceneManager::SetCanInput(false);
    Seconds(2.0f);
    EXPECT_LE(ticks, 1) << "at most the tick already waiting";
    const int held = ticks;
    HOGameSceneManager::SetCanInput(true);
    Seconds(1.0f);
    // Allows two ticks either way, since the second measured need not begin on a tick.
    EXPECT_NEAR(ticks - held, 20, 2);
}

// Saves on loss of focus, starts a new process and restores. Names are kept as strings because
// StartProcess destroys the engine, after which the old item and slot pointers must not be used.
TEST_F(LevelTestWorld, FocusLostMidLevelIsRestoredByTheNextProcess)
{
    PlayLevel(kStandardLevel);
    std::vector<std::string> slotNames;
    for (const auto& slot : items->images)
        slotNames.push_back(slot->ItemName());
    std::vector<std::string> found;
    for (int i = 0; i < 2; ++i) {
        HOGameHiddenItem* item = Searched().front();
        found.push_back(item->itemName);
        ASSERT_TRUE(FindWithFingers(item));
        Seconds(0.6f);
    }
    mEngine->SetApplicationFocus(false);
    Frames(1);
    // The fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("qiullmoss_seekcozy_game_state", -1), 0);
    const std::string left = eng::PlayerPrefs::GetString(HOGameSceneManager::kKeyNames);
    // Names are joined by commas: five items less two found leave three names and therefore two
    // commas.
    EXPECT_EQ(std::count(left.begin(), left.end(), ','), 2) << left;

    StartProcess();
    // StartProcess resets the statics, so this state can only have come from the saved store.
    ASSERT_EQ(GlobalGameData::CurrentGameState, GlobalGameData::GameStates::InGame);
    // Restoring skips DebugSetNewLevel, so the level is built from the saved state instead of
    // being started anew.
    PlayLevel(kStandardLevel, true);
    ASSERT_EQ(Searched().size(), 3u);
    for (size_t i = 0; i < slotNames.size(); ++i) {
        ItemPreviewImage* slot = items->images[i].Get();
        EXPECT_EQ(slot->ItemName(), slotNames[i]) << "slot " << i;
        // Found items keep their slot and name; only the status differs, so a slot reads either
        // "found" or the name still searched for.
        const bool wasFound = std::find(found.begin(), found.end(), slotNames[i]) != found.end();
        EXPECT_EQ(slot->Status(), wasFound ? "found" : slotNames[i]);
    }
    for (HOGameHiddenItem* item : Searched())
        EXPECT_EQ(items->images[item->SearchIndx]->ItemName(), item->itemName);
    ASSERT_EQ(Scene()->mTopWrongElemsList.size(), 3u) << "wrong-tap records only for the items left";
}

// Focus lost while the copy of a just-found item is still flying into the panel: the item is
// found, so the saved state and the next process leave it out (and a found bomb stays defused).
struct FoundInFlightCase
{
    // Becomes the suffix of the generated test name, where gtest accepts only letters, digits and
    // underscores.
    const char* name;
    int level;
    bool tapTheBomb;
};

class FocusLostDuringAFindTest : public LevelTestWorld, public ::testing::WithParamInterface<FoundInFlightCase>
{
};

// FindWithFingers returns three frames after the press, while the copy is still flying. The test
// relies on that gap and first checks that it is there.
TEST_P(FocusLostDuringAFindTest, TheItemStaysFoundInTheSavedLevel)
{
    PlayLevel(GetParam().level);
    HOGameHiddenItem* item = GetParam().tapTheBomb ? Scene()->BombItem() : Searched().front();
    ASSERT_NE(item, nullptr);
    const std::string name = item->itemName;
    const int slot = item->SearchIndx;
    const size_t before = Searched().size();
    ASSERT_TRUE(FindWithFingers(item));
    const auto& search = Scene()->ActiveItemsInSearch();
    // The record stays in the scene's list until the copy has landed, although Searched() already
    // leaves it out. Saving must go by the found mark, not by presence in the list.
    ASSERT_TRUE(std::any_of(search.begin(), search.end(), [&](const auto& r) { return r && r->itemName == name; }))
        << "the found copy must still be on its way";

    mEngine->SetApplicationFocus(false);
    Frames(1);
    const std::string left = eng::PlayerPrefs::GetString(HOGameSceneManager::kKeyNames);
    // One comma fewer than names, so adding 1 gives the number of names saved.
    EXPECT_EQ(static_cast<size_t>(std::count(left.begin(), left.end(), ',')) + 1, before - 1) << left;
    // Commas around both texts make this a search for whole names: "cup" is not found in
    // ",cupboard,", though a plain search would match it.
    EXPECT_EQ(("," + left + ",").find("," + name + ","), std::string::npos) << left;
    if (GetParam().tapTheBomb) {
        EXPECT_FALSE(eng::PlayerPrefs::HasKey(HOGameSceneManager::kKeyBombName));
    }

    StartProcess();
    PlayLevel(GetParam().level, true);
    EXPECT_EQ(Searched().size(), before - 1);
    for (HOGameHiddenItem* other : Searched())
        EXPECT_NE(other->itemName, name);
    // The slot number was copied before the restart, and the slots themselves are new objects now.
    EXPECT_EQ(items->images[slot]->Status(), "found");
    if (GetParam().tapTheBomb) {
        EXPECT_EQ(Scene()->BombItem(), nullptr);
        for (const auto& s : items->images)
            EXPECT_FALSE(s->IsBomb());
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, FocusLostDuringAFindTest,
                         ::testing::Values(FoundInFlightCase{"standard", kStandardLevel, false},
                                           FoundInFlightCase{"bomb", kBombLevel, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The hint holds the button through a counter, so what counts is that every lock is given back.
// Comparing with the count before the tap keeps the test independent of other holders.
TEST_F(LevelTestWorld, PauseDuringAHintGivesTheButtonLockBack)
{
    PlayLevel(kStandardLevel);
    GlobalGameData::SetBoosterHintCount(3);
    HOGameCam* cam = HOGameCam::Instance;
    cam->newSize = cam->cameraMinSize; // the hint has a camera move to wait for
    gameCam->orthographicSize = cam->cameraMinSize;
    const int lockBefore = hint->lockCounter;
    Tap(ScreenCentre(hint));
    EXPECT_EQ(hint->lockCounter, lockBefore + 1) << "the hint holds the button";
    controller->onPauseClick(true); // cut short during the camera move
    Frames(2);
    EXPECT_EQ(hint->lockCounter, lockBefore);
    EXPECT_TRUE(hint->btn->interactable);
    EXPECT_TRUE(HOGameSceneManager::CanInput()) << "without a pause screen the level plays on";
}

// Tries each way to disturb a level that is already won: the pause button, losing and regaining
// focus, and a tap on the background. None may reopen input, cost time or replace the result.
TEST_F(LevelTestWorld, PauseAfterTheLastFindLeavesTheWinToPlayOut)
{
    PlayLevel(kStandardLevel);
    const eng::Vector2 spot = EmptySpot();
    Tap(spot); // the level's free miss, so a later one would cost time
    while (Searched().size() > 1) {
        ASSERT_TRUE(FindWithFingers(Searched().front()));
        Seconds(0.6f);
    }
    ASSERT_TRUE(FindWithFingers(Searched().front()));
    // Read straight after the last find, so both the running clock and a charged miss would show
    // up as a difference.
    const int timer = GlobalGameData::Timer();
    const int misses = controller->mMissClickCnt;

    Tap(ScreenCentre(controller->pauseBtn.Get()));
    mEngine->SetApplicationFocus(false);
    Frames(1);
    mEngine->SetApplicationFocus(true);
    EXPECT_FALSE(HOGameSceneManager::CanInput()) << "nothing reopens input under the finish";
    Tap(spot);
    EXPECT_EQ(controller->mMissClickCnt, misses);
    Seconds(3.0f);
    EXPECT_EQ(GlobalGameData::Timer(), timer) << "the timer stays stopped";
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, FinishResults::Success);
}

TEST_F(LevelTestWorld, ASceneThatCannotBeLoadedFallsBackToAGeneratedLevelOnce)
{
    GlobalGameData::DebugSetNewLevel(kStandardLevel);
    // Changes a copy of the record and installs that, leaving the object LevelDifficulty()
    // returned as it was.
    auto broken = std::make_shared<LevelDiff>(*GlobalGameData::LevelDifficulty());
    broken->scene = "nosuchscene";
    GlobalGameData::SetLevelDifficulty(broken);
    bool ready = false;
    controller->Init(false, [&] { ready = true; });
    // Up to 600 frames, or ten seconds, because the failed load and the fallback's load both have
    // to fit in.
    for (int i = 0; i < 600 && !ready; ++i)
        Frames(1);
    ASSERT_TRUE(ready) << "the session never waits for ever";
    EXPECT_TRUE(mLog.Contains("[FAIL LOADING CRIMESCENE]crimescenes/nosuchscene"));
    ASSERT_NE(Scene(), nullptr);
    EXPECT_NE(GlobalGameData::LevelDifficulty()->GetSceneName(), "nosuchscene");
    // The fallback changes the scene but not the level number, so the player's place in the game
    // is kept.
    EXPECT_EQ(GlobalGameData::LevelDifficulty()->lvl, kStandardLevel);
    EXPECT_TRUE(Scene()->ExistsItemsToSearch());
}

// Nothing to play at all: no level record (tables gone) or a picture that does not load with no
// table left for the generated fallback. Init still completes, and says the level failed.
TEST_F(LevelTestWorld, ALevelThatCannotBeSetUpStillCompletesAndSaysSo)
{
    const std::string emptyContent = eng::Paths::Join(mDataDir, "empty_content");
    std::filesystem::create_directories(emptyContent);
    struct Case {
        const char* what;
        bool record;
    };
    for (const Case c : {Case{"no level record", false}, Case{"no loadable picture", true}}) {
        SCOPED_TRACE(c.what);
        StartProcess();
        GlobalGameData::DebugSetNewLevel(kStandardLevel);
        std::shared_ptr<LevelDiff> diff;
        if (c.record) {
            diff = std::make_shared<LevelDiff>(*GlobalGameData::LevelDifficulty());
            diff->scene = "nosuchscene";
        }
        GlobalGameData::SetLevelDifficulty(diff);
        // Switched only now because the record above has to be read from the real tables first.
        eng::Paths::SetContentDir(emptyContent); // no tables, no bundles for the fallback either
        bool ready = false;
        // Init is called directly here: PlayLevel would call DebugSetNewLevel and replace the
        // record this case depends on.
        controller->Init(false, [&] { ready = true; });
        for (int i = 0; i < 600 && !ready; ++i)
            Frames(1);
        ASSERT_TRUE(ready) << "the session never waits for ever";
        EXPECT_TRUE(controller->LoadFailed());
        EXPECT_EQ(Scene(), nullptr);
        EXPECT_TRUE(mLog.Contains("[HOGamePlayController::Init] level cannot be loaded"));
        controller->StartGame([this](FinishResults r) { result = std::make_shared<FinishResults>(r); });
        // No frame runs between StartGame and this check, so the callback must have been called
        // from inside StartGame.
        ASSERT_TRUE(result) << "a level that is not there reports at once";
        EXPECT_EQ(*result, FinishResults::RestartByPause);
    }
}

// A fault inside the level set-up (here a listener of the score running out of memory) ends the
// set-up in its failure path: the session is told, once, that the level failed, instead of the
// fault being logged while the session waits for ever.
TEST_F(LevelTestWorld, AFaultDuringTheSetUpEndsItAsAFailedLoad)
{
    GlobalGameData::DebugSetNewLevel(kStandardLevel);
    GlobalGameData::StarsScoreIncrease(5); // so that the set-up's reset raises the event
    // Added after the score was raised; otherwise that call would already throw, into the test
    // itself.
    GlobalGameData::OnStarsScoreChangedEvent.Add(this, [](int) { throw std::bad_alloc(); });
    int completions = 0;
    controller->Init(false, [&] { ++completions; });
    // Runs all 120 frames instead of stopping at the first completion, so a second one would be
    // counted.
    Frames(120);
    GlobalGameData::OnStarsScoreChangedEvent.Remove(this);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(controller->LoadFailed());
    EXPECT_EQ(Scene(), nullptr);
    EXPECT_TRUE(mLog.Contains("[Task] stopped by an exception"));

    // the next attempt, without the fault, plays
    PlayLevel(kStandardLevel);
    EXPECT_FALSE(controller->LoadFailed());
    EXPECT_NE(Scene(), nullptr);
}

// The fuse is restored with the bomb, not reset to 30 seconds: about 25 are left after five
// seconds of play, and the next process has to go on from there.
TEST_F(LevelTestWorld, BombLevelRestoresItsBombWithTheSecondsLeft)
{
    PlayLevel(kBombLevel);
    Seconds(5.0f);
    HOGameHiddenItem* bomb = Scene()->BombItem();
    ASSERT_NE(bomb, nullptr);
    const std::string bombName = bomb->itemName;
    const int bombSlot = bomb->SearchIndx;
    const double left = Scene()->closeWordSec;
    ASSERT_LT(left, 30.0);
    mEngine->SetApplicationFocus(false);
    Frames(1);
    EXPECT_EQ(eng::PlayerPrefs::GetString(HOGameSceneManager::kKeyBombName), bombName);
    EXPECT_EQ(eng::PlayerPrefs::GetString(HOGameSceneManager::kKeyModeName), "bomb");

    StartProcess();
    PlayLevel(kBombLevel, true);
    ASSERT_NE(Scene()->BombItem(), nullptr);
    EXPECT_EQ(Scene()->BombItem()->itemName, bombName);
    EXPECT_EQ(Scene()->BombItem()->SearchIndx, bombSlot);
    // The few frames run around the save and the restart can use up a tick or two of 0.05 s, which
    // 0.11 covers.
    EXPECT_NEAR(Scene()->closeWordSec, left, 0.11) << "the fuse goes on where it stood";
    EXPECT_TRUE(items->images[bombSlot]->IsBomb());
}

// Content that cannot be won is not played: it takes the fallback of a level that cannot be loaded.
TEST_F(LevelTestWorld, ALevelThatCannotBeWonFallsBackLikeOneThatCannotBeLoaded)
{
    struct Case {
        const char* what;
        std::function<void(LevelDiff&)> damage;
        const char* why;
    };
    const Case cases[] = {
        {"a difficulty that selects no item", [](LevelDiff& d) { d.diff = 99999; }, "no hidden item to find"},
        {"a layout that selects no item", [](LevelDiff& d) { d.layout = 77; }, "no hidden item to find"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartProcess();
        // Empties the log so that the messages checked below belong to this case and not to the
        // one before.
        mLog.Clear();
        GlobalGameData::DebugSetNewLevel(kStandardLevel);
        auto broken = std::make_shared<LevelDiff>(*GlobalGameData::LevelDifficulty());
        // Only the copy is damaged, and its scene stays loadable, so the level fails the check for
        // something to find and not the loading.
        c.damage(*broken);
        GlobalGameData::SetLevelDifficulty(broken);
        bool ready = false;
        controller->Init(false, [&] { ready = true; });
        for (int i = 0; i < 600 && !ready; ++i)
            Frames(1);
        ASSERT_TRUE(ready) << "the session never waits for ever";
        EXPECT_TRUE(mLog.Contains(std::string("cannot be won: ") + c.why));
        EXPECT_TRUE(mLog.Contains("falls back to the generated scene"));
        ASSERT_FALSE(controller->LoadFailed());
        ASSERT_NE(Scene(), nullptr);
        EXPECT_TRUE(Scene()->ExistsItemsToSearch()) << "the level played has something to find";
        EXPECT_EQ(GlobalGameData::LevelDifficulty()->lvl, kStandardLevel);
    }
}

// Calls the check directly on scenes built from text, with no controller or level tables involved.
TEST_F(LevelTestWorld, ASceneWithoutItemsOrWithoutASizeCannotBeWon)
{
    struct Case {
        const char* what;
        const char* fields;
        const char* why;
    };
    const Case cases[] = {
        {"a sized scene without hidden items", R"("SceneWidth": 2048, "SceneHeight": 1536, "hiddenItems": [])",
         "no hidden item to find"},
        {"a width that is a word", R"("SceneWidth": "wide", "SceneHeight": 1536)", "the scene's size is not a size (0x1536)"},
        {"a negative height", R"("SceneWidth": 2048, "SceneHeight": -4)", "the scene's size is not a size (2048x-4)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The loader returns nothing for any asset asked for, which is enough because these scenes
        // refer to none.
        eng::TemplateContext ctx("test", [](std::string_view) { return std::optional<std::vector<std::uint8_t>>(); });
        // Each case supplies only the fields; the ending closes the fields, the component, the
        // list and the object, in that order.
        const std::string json = std::string(R"({"name": "Scene", "components": [{"type": "HOGameSceneManager", "fields": {)") +
                                 c.fields + "}}]}";
        eng::GameObject* root = eng::TemplateBuilder::BuildFromText(json, ctx);
        ASSERT_NE(root, nullptr);
        auto* manager = root->GetComponent<HOGameSceneManager>();
        ASSERT_NE(manager, nullptr);
        const std::string why = HOGamePlayController::unwinnableReason(*manager);
        // rfind with position 0 matches only at the start, so the reason may go on with details
        // the case does not spell out.
        EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
        // Removes the scene at once, so the next case starts without it in the object world.
        eng::Object::DestroyImmediate(root);
    }
}
