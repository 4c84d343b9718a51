// The scene manager's rules on a small scene of our own: which objects take part, where the bomb
// may be, the tap rule of an item, the wrong-tap statistics.
#include "LevelTestWorld.h"

#include "game/HOGameBackground.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace {

// A scene of named 40x20 items in a row, each with a box outline, over a background.
struct FixtureScene
{
    // The fixture has no destructor, so the object tree outlives it. Tests that build several
    // scenes in a loop destroy root themselves before the next round.
    eng::GameObject* root = nullptr;
    HOGameSceneManager* manager = nullptr;
    std::vector<HOGameHiddenItem*> items;

    // Builds the tree in code, so a test controls every name and position. The item made from
    // names[i] is items[i], which lets tests address items by the index of their name. InitForGame
    // is left to the test, because flags such as isClosed or saved preferences have to be in place
    // before it.
    explicit FixtureScene(const std::vector<std::string>& names, float y = 700.0f)
    {
        root = eng::GameObject::Create("Fixture");
        manager = root->AddComponent<HOGameSceneManager>();
        manager->SceneWidth = 2048;
        manager->SceneHeight = 1536;
        auto texture = eng::Texture::White();
        auto* bg = eng::GameObject::Create("Background", root);
        bg->AddComponent<eng::SpriteRenderer>()->sprite = eng::Sprite::Create(texture, eng::Rect(0, 0, 1, 1), {0, 0});
        // The outline spans the whole 2048x1536 scene although the sprite is only 1x1, so a tap
        // that misses the items can still land on the background. The wrong-tap test depends on
        // this.
        bg->AddComponent<eng::PolygonCollider2D>()->SetPaths({{{0, 0}, {2048, 0}, {2048, 1536}, {0, 1536}}});
        manager->backgroundItem = bg->AddComponent<HOGameBackground>();
        for (size_t i = 0; i < names.size(); ++i) {
            auto* go = eng::GameObject::Create(names[i], root);
            // Items are 40 wide and start 150 apart, at x = 700, 850, 1000 and so on, which leaves
            // a gap of 110 and no overlap.
            go->transform()->SetPosition({700.0f + 150.0f * i, y, 0});
            auto* r = go->AddComponent<eng::SpriteRenderer>();
            r->sprite = eng::Sprite::Create(texture, eng::Rect(0, 0, 40, 20), {0, 0});
            r->sortingOrder = 10;
            go->AddComponent<eng::PolygonCollider2D>()->SetPaths({{{0, 0}, {40, 0}, {40, 20}, {0, 20}}});
            auto* item = go->AddComponent<HOGameHiddenItem>();
            // Takes the part before the first underscore with its case kept:
            // "a_item01_diff1_layout_0" gives "a". With no underscore find returns npos and substr
            // keeps the whole name.
            std::string lower = names[i].substr(0, names[i].find('_'));
            item->itemName = lower;
            manager->hiddenItems.emplace_back(item);
            items.push_back(item);
        }
    }
};

class SceneRulesTest : public LevelTestWorld
{
};

} // namespace

// Matching names contain item01_diff2_layout_3 in either case and at any position. The last case
// holds two layouts, and its second one alone is enough to bring it in.
TEST_F(SceneRulesTest, ObjectsTakePartByCaseInsensitivePatternInTheirName)
{
    struct Case
    {
        const char* name;
        bool takesPart;
    };
    const Case cases[] = {
        {"Vase_Item01_Diff2_Layout_3", true},
        {"vase2_item01_diff2_layout_31", true}, // the pattern is a substring
        {"vase3_item02_diff2_layout_3", false},
        {"lamp_item01_diff1_layout_3", false},
        {"cup_item01_diff2_layout_2_item01_diff2_layout_3", true},
    };
    std::vector<std::string> names;
    for (const Case& c : cases)
        names.emplace_back(c.name);
    FixtureScene scene(names);
    // The 2 and 3 are the diff and layout numbers looked for in the names. The -1 names no bomb
    // index, and false asks for a fresh start instead of a restore.
    scene.manager->InitForGame("standart", 2, 3, 30, -1, false, gameCam, "");
    for (size_t i = 0; i < names.size(); ++i) {
        const auto& list = scene.manager->ActiveItemsAtStart();
        // Compares object pointers, so the check doesn't depend on the order in which the manager
        // lists its items.
        const bool in = std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.Get() == scene.items[i]; });
        EXPECT_EQ(in, cases[i].takesPart) << cases[i].name;
        // An item left out also loses its collider, so it can't catch taps meant for the others.
        EXPECT_EQ(scene.items[i]->_collider->enabled(), cases[i].takesPart) << cases[i].name;
    }
    // Modes differ in the form of their pattern: silhouette puts the mode name first and then the
    // bare numbers.
    EXPECT_EQ(HOGameSceneManager::SelectionPattern("silhouette", 2, 3), "_silhouette_2_3");
    // InitForGame has already saved the starting names at this point, before StartGame is called.
    EXPECT_EQ(eng::PlayerPrefs::GetString(HOGameSceneManager::kKeyNamesOnStart).empty(), false);
}

// The only item is diff 1, layout 0, while the level asks for 5 and 5. The manager must come up
// with nothing to search and log the reason.
TEST_F(SceneRulesTest, PatternMatchingNothingLeavesAnEmptyLevel)
{
    FixtureScene scene({"a_item01_diff1_layout_0"});
    scene.manager->InitForGame("standart", 5, 5, 30, -1, false, gameCam, "");
    EXPECT_FALSE(scene.manager->ExistsItemsToSearch());
    EXPECT_TRUE(mLog.Contains("no item matches the pattern"));
}

// An explicit index is checked against its exact slot, and the random choice is checked over many
// seeds. Five items are used so that slots 0 to 4 all exist and index 3 has slot 4 to land on.
TEST_F(SceneRulesTest, BombIsNeverInPanelSlotTwo)
{
    const std::vector<std::string> names = {"a_item01_diff1_layout_0", "b_item01_diff1_layout_0", "c_item01_diff1_layout_0",
                                            "d_item01_diff1_layout_0", "e_item01_diff1_layout_0"};
    // Index k names slot k below 2 and slot k + 1 from 2 on.
    const std::pair<int, int> byIndex[] = {{0, 0}, {1, 1}, {2, 3}, {3, 4}};
    for (auto [index, slot] : byIndex) {
        FixtureScene scene(names);
        scene.manager->InitForGame("bomb", 1, 0, 30, index, false, gameCam, "");
        ASSERT_NE(scene.manager->BombItem(), nullptr);
        EXPECT_EQ(scene.manager->BombItem()->SearchIndx, slot) << "bomb index " << index;
        eng::Object::DestroyImmediate(scene.root);
    }
    // Passing -1 leaves the choice to the random generator. If slot 2 came up one time in five, 40
    // seeds would all miss it with a chance of about 0.00013, so a broken rule would hardly slip
    // through.
    for (int seed = 0; seed < 40; ++seed) {
        // Seeding before the scene is built makes each round repeatable, so the seed in a failure
        // message is enough to reproduce it.
        eng::Random::InitState(seed);
        FixtureScene scene(names);
        scene.manager->InitForGame("bomb", 1, 0, 30, -1, false, gameCam, "");
        ASSERT_NE(scene.manager->BombItem(), nullptr);
        EXPECT_NE(scene.manager->BombItem()->SearchIndx, 2) << "seed " << seed;
        eng::Object::DestroyImmediate(scene.root);
    }
}

TEST_F(SceneRulesTest, BombLevelWithoutEligibleItemHasNoBombAndSaysSo)
{
    FixtureScene scene({"a_item01_diff1_layout_0", "b_item01_diff1_layout_0", "c_item01_diff1_layout_0"});
    // The items must be closed before InitForGame, because the bomb is chosen inside that call. A
    // closed item can't carry the bomb, and here that rules out all three.
    scene.items[0]->isClosed = true;
    scene.items[1]->isClosed = true;
    scene.items[2]->isClosed = true;
    scene.manager->InitForGame("bomb", 1, 0, 30, -1, false, gameCam, "");
    EXPECT_EQ(scene.manager->BombItem(), nullptr);
    EXPECT_TRUE(mLog.Contains("without an eligible bomb item"));
}

// The limit is strict: a drag of 14 is still a tap and one of 15 is not.
TEST_F(SceneRulesTest, ATapIsAPressAndReleaseOnTheItemWithinFifteenPixels)
{
    struct Case
    {
        float drag;
        bool tapped;
    };
    for (const Case c : {Case{0, true}, Case{14, true}, Case{15, false}, Case{40, false}}) {
        FixtureScene scene({"a_item01_diff1_layout_0"});
        scene.manager->InitForGame("standart", 1, 0, 30, -1, false, gameCam, "");
        HOGameHiddenItem* item = scene.items[0];
        int clicks = 0;
        // The handler captures the local counter by reference, so the scene has to be destroyed
        // while clicks is still in scope, as the end of the loop body does.
        item->OnItemClickEvent.Add(this, [&](HOGameHiddenItem*) { ++clicks; });
        eng::PointerEventData down;
        down.position = {100, 100};
        // The handlers are called directly, so no hit test decides which item receives them and
        // only the distance between press and release matters.
        item->OnPointerDown(down);
        eng::PointerEventData up;
        // Only x moves, so the distance is exactly drag.
        up.position = {100 + c.drag, 100};
        item->OnPointerUp(up);
        EXPECT_EQ(clicks, c.tapped ? 1 : 0) << "drag " << c.drag;
        // The release clears the remembered item even when the drag was too long to count.
        EXPECT_EQ(HOGameHiddenItem::lastDownClickedItem, nullptr);
        eng::Object::DestroyImmediate(scene.root);
    }
}

// The last pressed item is static and shared by all items, so a second press takes the place of
// the first. The release on the first item then finds another one remembered and raises no click.
TEST_F(SceneRulesTest, ReleaseCountsOnlyForTheItemPressedLast)
{
    FixtureScene scene({"a_item01_diff1_layout_0", "b_item01_diff1_layout_0"});
    scene.manager->InitForGame("standart", 1, 0, 30, -1, false, gameCam, "");
    int clicksA = 0;
    scene.items[0]->OnItemClickEvent.Add(this, [&](HOGameHiddenItem*) { ++clicksA; });
    eng::PointerEventData p;
    p.position = {10, 10};
    scene.items[0]->OnPointerDown(p);
    scene.items[1]->OnPointerDown(p); // a second finger
    scene.items[0]->OnPointerUp(p);
    EXPECT_EQ(clicksA, 0);

    // A destroyed item that was pressed last is forgotten.
    scene.items[1]->OnPointerDown(p);
    // The static pointer isn't owned by the scene, so destroying the item has to reset it, or it
    // would be left dangling.
    eng::Object::DestroyImmediate(scene.items[1]->gameObject());
    EXPECT_EQ(HOGameHiddenItem::lastDownClickedItem, nullptr);
}

TEST_F(SceneRulesTest, CenteredWorldPosIsTheSpriteCentre)
{
    FixtureScene scene({"a_item01_diff1_layout_0"});
    scene.items[0]->transform()->SetPosition({100, 200, 0});
    // The sprite's pivot is its corner, so half of its 40x20 size is added to the position: 100 +
    // 20 = 120 and 200 + 10 = 210.
    EXPECT_EQ(scene.items[0]->CenteredWorldPos(), eng::Vector3(120, 210, 0));
    // A patch goes for good, once.
    auto* patch = eng::GameObject::Create("patch", scene.root);
    scene.items[0]->patchItemGO = patch;
    scene.items[0]->HidePatchImage();
    EXPECT_EQ(scene.items[0]->PatchItemGO(), nullptr);
    // The second call finds no patch any more and must do nothing.
    scene.items[0]->HidePatchImage();
}

// Each miss adds one to every item not yet found. Three misses give 3, 3, 3; after one item is
// found, two more give 5, 3, 5 in starting order.
TEST_F(SceneRulesTest, WrongTapsCountAgainstTheItemsStillUnfound)
{
    FixtureScene scene({"a_item01_diff1_layout_0", "b_item01_diff1_layout_0", "c_item01_diff1_layout_0"});
    scene.manager->InitForGame("standart", 1, 0, 30, -1, false, gameCam, "");
    scene.manager->StartGame(false);
    HOGameSceneManager::SetCanInput(true);
    Frames(2);
    // The starting order is copied before any tap, since the ranking below is compared with it.
    std::vector<HOGameHiddenItem*> order;
    for (const auto& r : scene.manager->ActiveItemsAtStart())
        order.push_back(r.Get());
    const eng::Vector2 empty{540, 1700};
    // Makes sure the point hits something in the world, because a tap that reached nothing would
    // test a different path.
    ASSERT_TRUE(eng::PointerDispatcher::WorldHit(empty));
    auto miss = [&] { Tap(empty); };
    miss();
    miss();
    miss();
    // The middle item is the one found, so the expected ranking 5, 5, 3 differs from the starting
    // order and shows that the list is sorted. The two tied items keep their starting order.
    HOGameHiddenItem* a = order[1];
    ASSERT_TRUE(TapItem(a));
    miss();
    miss();
    const auto top = scene.manager->TopWrongItemsList();
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].Name, order[0]->itemName);
    EXPECT_EQ(top[0].WrongCounter, 5);
    EXPECT_EQ(top[1].Name, order[2]->itemName);
    EXPECT_EQ(top[1].WrongCounter, 5);
    EXPECT_EQ(top[2].Name, a->itemName);
    EXPECT_EQ(top[2].WrongCounter, 3);
}

TEST_F(SceneRulesTest, SavedNamesMatchingNothingLeaveTheSearchEmpty)
{
    // The saved state has to be written before InitForGame, which reads it when the restore flag
    // is true. The index "x" is not a number and must not break the restore.
    eng::PlayerPrefs::SetString(HOGameSceneManager::kKeyNames, "ghost,phantom");
    eng::PlayerPrefs::SetString(HOGameSceneManager::kKeyIndexes, "0,x");
    FixtureScene scene({"a_item01_diff1_layout_0", "b_item01_diff1_layout_0"});
    scene.manager->InitForGame("standart", 1, 0, 30, -1, true, gameCam, "");
    EXPECT_FALSE(scene.manager->ExistsItemsToSearch());
    EXPECT_TRUE(mLog.Contains("no saved item name matches"));
}

// Nothing is saved before this restore, so the manager falls back to the matching items, gives
// them panel slots 0, 1 and 2 in starting order and logs that it did.
TEST_F(SceneRulesTest, RestoreWithoutASavedStartSetStillFillsThePanel)
{
    FixtureScene scene({"a_item01_diff1_layout_0", "b_item01_diff1_layout_0", "c_item01_diff1_layout_0"});
    scene.manager->InitForGame("standart", 1, 0, 30, -1, true, gameCam, "");
    ASSERT_EQ(scene.manager->ActiveItemsInSearch().size(), 3u);
    const auto& start = scene.manager->ActiveItemsAtStart();
    ASSERT_EQ(start.size(), 3u);
    for (size_t i = 0; i < start.size(); ++i)
        EXPECT_EQ(start[i]->SearchIndx, static_cast<int>(i));
    EXPECT_TRUE(mLog.Contains("no saved start set"));
}
