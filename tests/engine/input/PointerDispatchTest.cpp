/*
 * Feeds mouse input through the engine and checks which object hears the press, release and click.
 * A test builds objects or UI panels whose recorders append to one shared event log, then runs
 * frames and compares that log with the expected lines. Input must be fed before a frame runs,
 * since the frame first advances Input and then dispatches what it holds. The fixture resets the
 * engine's static state before and after a test, so objects from one do not catch taps in the
 * next. The last test asks a polygon collider directly, without dispatching.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/StaticState.h"
#include "engine/input/Input.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/input/PointerHandlers.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace eng;

namespace {

// Kept outside the recorders because the entries have to outlive objects that are destroyed in the
// middle of a test. Tests clear it between taps.
std::vector<std::string> g_events;

// Records what reaches its object.
class Recorder : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    void OnPointerDown(const PointerEventData& d) override
    {
        g_events.push_back(name() + " down");
        lastWorld = d.worldPosition;
    }
    void OnPointerUp(const PointerEventData&) override { g_events.push_back(name() + " up"); }
    void OnPointerClick(const PointerEventData&) override { g_events.push_back(name() + " click"); }
    Vector3 lastWorld;
};

// Found on release, as a hidden item is: its object goes at once, and a new object may take its memory.
class VanishOnRelease : public Component, public IPointerUpHandler {
public:
    void OnPointerUp(const PointerEventData&) override
    {
        // This component goes together with its object, so the lines after this use only statics
        // and a local, never a member.
        Object::DestroyImmediate(gameObject());
        GameObject* next = GameObject::Create("Newcomer");
        // The recorder would log a "Newcomer" line if the rest of the release reached the new
        // object, and the exact comparison in the test would then fail.
        next->AddComponent<Recorder>();
    }
};

std::vector<Vector2> Square(float half)
{
    // Corners run counter-clockwise round the local origin and the side is twice half: Square(100)
    // spans -100 to 100 on both axes.
    return {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
}

class PointerDispatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StaticState::ResetAll();
        g_events.clear();
        Screen::SetSize(1000, 1000);
        // World = screen pixels.
        GameObject* camGo = GameObject::Create("Camera");
        camera = camGo->AddComponent<Camera>();
        // The size is half the view height, so 1000 units cover 1000 pixels; with the camera at
        // (500, 500) the bottom left of the screen is world (0, 0).
        camera->orthographicSize = 500;
        camGo->transform()->SetPosition({500, 500, -10});
    }
    void TearDown() override { StaticState::ResetAll(); }

    GameObject* Item(const char* name, Vector3 pos, float half, int order)
    {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        // The collider is the area a tap can hit, while the sprite's sorting order below ranks
        // objects that overlap.
        go->AddComponent<PolygonCollider2D>()->SetPaths({Square(half)});
        go->AddComponent<SpriteRenderer>()->sortingOrder = order;
        go->AddComponent<Recorder>();
        return go;
    }

    void Frame()
    {
        Input::BeginFrame();
        PointerDispatcher::Dispatch();
    }
    void Tap(float x, float y)
    {
        // Press and release get a frame each, so the press has been dispatched before the release
        // arrives. The false asks for a plain single-finger press.
        Input::FeedMouseDown(x, y, false);
        Frame();
        Input::FeedMouseUp(x, y);
        Frame();
    }

    Camera* camera = nullptr;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(PointerDispatchTest, FrontmostColliderGetsTheTap)
{
    Item("Background", {500, 500, 0}, 500, 0);
    Item("Low", {300, 300, 0}, 100, 1);
    Item("High", {320, 320, 0}, 100, 5);
    // Low covers 200 to 400 and High 220 to 420 on both axes, so 310 lies in both and order 5
    // beats 1 and 0.
    Tap(310, 310);  // all three overlap here
    EXPECT_EQ(g_events, (Events{"High down", "High up", "High click"}));
    g_events.clear();
    // 210 is inside Low, which starts at 200, but short of High, which starts at 220.
    Tap(210, 210);  // only the low one and the background
    EXPECT_EQ(g_events, (Events{"Low down", "Low up", "Low click"}));
}

TEST_F(PointerDispatchTest, SameOrderTheLaterDrawnWins)
{
    Item("First", {300, 300, 0}, 100, 3);
    Item("Second", {300, 300, 0}, 100, 3);
    Tap(300, 300);
    EXPECT_EQ(g_events.front(), "Second down");
}

TEST_F(PointerDispatchTest, DisabledOrDestroyedColliderLetsTheTapThroughToTheBackground)
{
    Item("Background", {500, 500, 0}, 500, 0);
    GameObject* item = Item("Item", {300, 300, 0}, 100, 5);
    // The sprite and recorder stay enabled, so losing the tap comes from the collider alone.
    item->GetComponent<PolygonCollider2D>()->SetEnabled(false);
    Tap(300, 300);
    EXPECT_EQ(g_events.front(), "Background down");

    g_events.clear();
    item->GetComponent<PolygonCollider2D>()->SetEnabled(true);
    Tap(300, 300);
    EXPECT_EQ(g_events.front(), "Item down");

    g_events.clear();
    Object::DestroyImmediate(item);
    Tap(300, 300);
    EXPECT_EQ(g_events.front(), "Background down");
}

TEST_F(PointerDispatchTest, ReleaseGoesToThePressedObjectWhereverThePointerIs)
{
    Item("A", {200, 200, 0}, 100, 1);
    Item("B", {700, 700, 0}, 100, 1);
    Input::FeedMouseDown(200, 200, false);
    Frame();
    // A covers 100 to 300 and B 600 to 800, so the pointer is now over B while the press still
    // belongs to A.
    Input::FeedMouseMove(700, 700);
    Frame();
    Input::FeedMouseUp(700, 700);
    Frame();
    // No click: the finger lifted over another object.
    EXPECT_EQ(g_events, (Events{"A down", "A up"}));
}

TEST_F(PointerDispatchTest, PressedObjectDestroyedBeforeTheReleaseIsSafe)
{
    GameObject* a = Item("A", {200, 200, 0}, 100, 1);
    Input::FeedMouseDown(200, 200, false);
    Frame();
    Object::DestroyImmediate(a);
    Input::FeedMouseUp(200, 200);
    Frame();
    EXPECT_EQ(g_events, (Events{"A down"}));
}

TEST_F(PointerDispatchTest, AnObjectDestroyedByItsOwnReleaseGetsNoClickAndNothingElseGetsIt)
{
    GameObject* a = Item("A", {200, 200, 0}, 100, 1);
    // Added after the recorder from Item, and the expected "A up" relies on the recorder hearing
    // the release first.
    a->AddComponent<VanishOnRelease>();
    Tap(200, 200);
    EXPECT_EQ(g_events, (Events{"A down", "A up"}));
    g_events.clear();
    Tap(200, 200); // nothing left under the finger
    // The newcomer has no collider, so this tap cannot hit it either.
    EXPECT_TRUE(g_events.empty());
}

TEST_F(PointerDispatchTest, WorldPointComesFromTheGameplayCameraAndItsViewport)
{
    // The camera looks at a 2x zoomed part of the world through the top half of the screen.
    camera->rect = Rect(0, 0.5f, 1, 0.5f);
    // The view is 250 units high on a viewport 500 pixels high, which gives two pixels per unit.
    camera->orthographicSize = 125;
    camera->transform()->SetPosition({1000, 1000, -10});
    GameObject* item = Item("Item", {1000, 1000, 0}, 30, 1);
    // The viewport covers y from 500 to 1000, so its centre (500, 750) looks at the camera's own
    // position, (1000, 1000).
    Tap(500, 750);  // centre of the viewport
    ASSERT_EQ(g_events.front(), "Item down");
    EXPECT_NEAR(item->GetComponent<Recorder>()->lastWorld.x, 1000, 1e-3);
    EXPECT_NEAR(item->GetComponent<Recorder>()->lastWorld.y, 1000, 1e-3);
    g_events.clear();
    Tap(500, 250);  // below the viewport: nothing in the scene is hit
    EXPECT_TRUE(g_events.empty());
}

TEST_F(PointerDispatchTest, UiOverTheSceneTakesThePress)
{
    Item("Item", {500, 500, 0}, 200, 1);
    RectTransform* canvas = GameObject::Create("Canvas")->AddComponent<RectTransform>();
    canvas->gameObject()->AddComponent<Canvas>();
    GameObject* panel = GameObject::Create("Panel", canvas->gameObject());
    RectTransform* rt = panel->AddComponent<RectTransform>();
    // The panel covers 400 to 600 and the item 300 to 700, so a tap at 500 is over both.
    rt->SetSizeDelta({200, 200});  // centred on the screen
    Image* image = panel->AddComponent<Image>();
    panel->AddComponent<Recorder>();

    Tap(500, 500);
    EXPECT_EQ(g_events, (Events{"Panel down", "Panel up", "Panel click"}));
    // The press has already been released, so it no longer counts as being on the UI.
    EXPECT_FALSE(PointerDispatcher::IsPressOnUI(0));

    // Not a raycast target: the scene gets it.
    g_events.clear();
    image->raycastTarget = false;
    Tap(500, 500);
    EXPECT_EQ(g_events.front(), "Item down");

    // A group that does not block raycasts lets it through too.
    g_events.clear();
    // Switched back on so that the group, which sits on the panel's parent, is the one thing
    // letting the tap through.
    image->raycastTarget = true;
    canvas->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Tap(500, 500);
    EXPECT_EQ(g_events.front(), "Item down");
}

TEST_F(PointerDispatchTest, AUiPanelWithoutHandlersStillBlocksTheScene)
{
    Item("Item", {500, 500, 0}, 200, 1);
    RectTransform* canvas = GameObject::Create("Canvas")->AddComponent<RectTransform>();
    canvas->gameObject()->AddComponent<Canvas>();
    GameObject* blocker = GameObject::Create("Blocker", canvas->gameObject());
    blocker->AddComponent<RectTransform>()->SetSizeDelta({400, 400});
    blocker->AddComponent<Image>();
    // No release follows, because IsPressOnUI is asked below while the press is still held.
    Input::FeedMouseDown(500, 500, false);
    Frame();
    EXPECT_TRUE(g_events.empty());
    EXPECT_TRUE(PointerDispatcher::IsPressOnUI(0));
}

TEST(PolygonColliderTest, EvenOddPathsRotationAndScale)
{
    StaticState::ResetAll();
    GameObject* go = GameObject::Create("Ring");
    auto* c = go->AddComponent<PolygonCollider2D>();
    // A 200x200 square with a 100x100 hole.
    c->SetPaths({Square(100), Square(50)});
    go->transform()->SetPosition({1000, 500, 0});
    struct Case {
        Vector2 world;
        bool inside;
    };
    // Relative to the object these are (0, 0), inside both squares and so in the hole; (75, 0),
    // inside the outer one only; (101, 0), just past the edge; and (0, 80), in the ring again.
    for (const Case k : {Case{{1000, 500}, false}, Case{{1075, 500}, true}, Case{{1101, 500}, false},
                         Case{{1000, 580}, true}}) {
        EXPECT_EQ(c->OverlapPoint(k.world), k.inside) << k.world.x << "," << k.world.y;
    }
    // A thin bar, rotated 90 degrees and stretched twice along its length.
    c->SetPaths({{{-50, -5}, {50, -5}, {50, 5}, {-50, 5}}});
    // Scale applies before rotation: the 100x10 bar becomes 200x10 and then stands upright,
    // covering x 995 to 1005 and y 400 to 600. So y 590 hits, 610 is past the end and x 1040 is
    // beside it.
    go->transform()->SetLocalEulerAngles({0, 0, 90});
    go->transform()->SetLocalScale({2, 1, 1});
    EXPECT_TRUE(c->OverlapPoint({1000, 590}));
    EXPECT_FALSE(c->OverlapPoint({1000, 610}));
    EXPECT_FALSE(c->OverlapPoint({1040, 500}));
    EXPECT_EQ(Physics2D::FrontmostAt({1000, 590}), c);
    StaticState::ResetAll();
}
