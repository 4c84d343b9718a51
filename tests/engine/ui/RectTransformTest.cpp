/*
 * Checks how a RectTransform turns anchors, pivot, size delta and anchored position into a world
 * rectangle. The fixture hangs a child under a parent with its lower-left corner at the origin, so
 * expected values are plain offsets from that corner. Edge offsets and local position are other
 * ways to state the same layout, and the tests check that they agree with it.
 */
#include <gtest/gtest.h>

#include "engine/core/StaticState.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/RectTransform.h"

using namespace eng;

namespace {

class RectTransformTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StaticState::ResetAll();
        // A 1000x500 parent whose lower-left corner is at the world origin.
        parent = GameObject::Create("Parent")->AddComponent<RectTransform>();
        parent->SetSizeDelta({1000, 500});
        // The position is that of the pivot, which is in the middle here: 500 - 1000 / 2 = 0 and
        // 250 - 500 / 2 = 0.
        parent->SetPosition({500, 250, 0});
        child = GameObject::Create("Child", parent->gameObject())->AddComponent<RectTransform>();
    }
    void TearDown() override { StaticState::ResetAll(); }

    RectTransform* parent = nullptr;
    RectTransform* child = nullptr;
};

}  // namespace

// The size is the anchor span plus the size delta, and the pivot lands on the anchor point plus
// the anchored position. For the top strip: width 1000 - 20 = 980, height 0 + 80 = 80, pivot at
// (500, 490), so the lower-left corner is (500 - 490, 490 - 80) = (10, 410).
TEST_F(RectTransformTest, LayoutCases)
{
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Rect world;  // expected world rectangle (lower-left corner, size)
    };
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {450, 225, 100, 50}},
        {"offset from centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -20}, {100, 50}, {480, 205, 100, 50}},
        {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 50}, {10, 440, 100, 50}},
        {"bottom-right, pivot bottom-right", {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {200, 100}, {795, 5, 200, 100}},
        {"stretch all, 20 in", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20, 960, 460}},
        {"stretch across the top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-20, 80}, {10, 410, 980, 80}},
        {"left half", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0, 500, 500}},
        {"pivot off the rectangle", {0.5f, 0.5f}, {0.5f, 0.5f}, {2, 0}, {0, 0}, {10, 10}, {480, 250, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One child serves all rows, so each row sets all four inputs; a skipped one would carry
        // over from the row before.
        child->SetAnchors(c.anchorMin, c.anchorMax);
        child->SetPivot(c.pivot);
        child->SetSizeDelta(c.sizeDelta);
        child->SetAnchoredPosition(c.anchored);
        Vector3 corners[4];
        child->GetWorldCorners(corners);
        EXPECT_NEAR(corners[0].x, c.world.x, 1e-3f);
        EXPECT_NEAR(corners[0].y, c.world.y, 1e-3f);
        EXPECT_NEAR(corners[2].x, c.world.xMax(), 1e-3f);
        EXPECT_NEAR(corners[2].y, c.world.yMax(), 1e-3f);
        // Corners run bottom-left, top-left, top-right, bottom-right.
        EXPECT_NEAR(corners[1].x, c.world.x, 1e-3f);
        EXPECT_NEAR(corners[1].y, c.world.yMax(), 1e-3f);
        EXPECT_NEAR(child->rect().width, c.world.width, 1e-3f);
        EXPECT_NEAR(child->anchoredPosition().x, c.anchored.x, 1e-3f);
        EXPECT_NEAR(child->anchoredPosition().y, c.anchored.y, 1e-3f);
    }
}

TEST_F(RectTransformTest, OffsetsMoveTheEdges)
{
    child->SetAnchors({0, 0}, {1, 1});
    // Each offset is measured from its own anchor corner: the minimum from (0, 0), the maximum
    // from (1000, 500), which gives 1000 - 30 = 970 and 500 - 40 = 460.
    child->SetOffsetMin({10, 20});
    child->SetOffsetMax({-30, -40});
    Vector3 c[4];
    child->GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, 10, 1e-3f);
    EXPECT_NEAR(c[0].y, 20, 1e-3f);
    EXPECT_NEAR(c[2].x, 970, 1e-3f);
    EXPECT_NEAR(c[2].y, 460, 1e-3f);
    EXPECT_NEAR(child->offsetMin().x, 10, 1e-3f);
    EXPECT_NEAR(child->offsetMax().y, -40, 1e-3f);
    // The size delta is the maximum offset minus the minimum one: -30 - 10 = -40.
    EXPECT_NEAR(child->sizeDelta().x, -40, 1e-3f);
}

// The parent growing (a canvas on a taller screen) keeps anchored positions: a child pinned to
// the top stays at the top, a stretched one grows with it.
TEST_F(RectTransformTest, ParentResizeKeepsAnchoredLayout)
{
    child->SetAnchors({0.5f, 1}, {0.5f, 1});
    child->SetPivot({0.5f, 1});
    child->SetSizeDelta({100, 40});
    child->SetAnchoredPosition({0, -10});
    RectTransform* stretched = GameObject::Create("Fill", parent->gameObject())->AddComponent<RectTransform>();
    stretched->SetAnchors({0, 0}, {1, 1});
    stretched->SetSizeDelta({-20, -20});
    stretched->SetAnchoredPosition({0, 0});
    RectTransform* grandchild = GameObject::Create("Inner", stretched->gameObject())->AddComponent<RectTransform>();
    grandchild->SetAnchors({1, 0}, {1, 0});
    grandchild->SetPivot({1, 0});
    grandchild->SetSizeDelta({10, 10});
    grandchild->SetAnchoredPosition({0, 0});

    // Size and position change together to keep the lower-left corner at the origin: 450 - 900 / 2
    // = 0. The children are not set again, so their new corners come from the parent alone.
    parent->SetSizeDelta({1000, 900});
    parent->SetPosition({500, 450, 0});
    Vector3 c[4];
    child->GetWorldCorners(c);
    EXPECT_NEAR(c[1].y, 890, 1e-3f);  // top edge 10 below the new top
    stretched->GetWorldCorners(c);
    EXPECT_NEAR(c[2].y, 890, 1e-3f);
    EXPECT_NEAR(c[0].y, 10, 1e-3f);
    grandchild->GetWorldCorners(c);
    EXPECT_NEAR(c[3].x, 990, 1e-3f);  // still in the stretched one's bottom-right corner
    EXPECT_NEAR(c[3].y, 10, 1e-3f);
}

TEST_F(RectTransformTest, LocalPositionAndAnchoredPositionAreTheSameThing)
{
    child->SetAnchors({0, 0}, {0, 0});
    child->SetAnchoredPosition({100, 50});
    // Anchor point of the lower-left corner is (-500, -250) in the parent's local space.
    EXPECT_NEAR(child->localPosition().x, -400, 1e-3f);
    // Written as a local position and read back as an anchored one: -300 - (-500) = 200 and -250 -
    // (-250) = 0.
    child->SetLocalPosition({-300, -250, 0});
    EXPECT_NEAR(child->anchoredPosition().x, 200, 1e-3f);
    EXPECT_NEAR(child->anchoredPosition().y, 0, 1e-3f);
    // The parent's position (500, 250) plus the local position (-300, -250) is world (200, 0), the
    // child's own pivot point.
    EXPECT_TRUE(child->ContainsWorldPoint({200, 0}));
}
