/*
 * Checks that mirroring a tree of UI rectangles swaps left and right about the centre of its root.
 * Each test builds children under one fixed parent, notes their world edges, calls the mirror on
 * the parent and compares the edges with x replaced by 1000 - x. The second test covers what
 * geometry does not show, such as text alignment and fill direction, and subtrees that a predicate
 * keeps out. All expected positions rest on the parent spanning 0 to 1000, so a change to its size
 * or place changes them all.
 */
#include <gtest/gtest.h>

#include "engine/core/StaticState.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutMirror.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

using namespace eng;

namespace {

// Left and right edge in world x.
std::pair<float, float> Span(const RectTransform* rt)
{
    // Corners 0 and 2 lie diagonally opposite, so their x values are the two side edges.
    Vector3 c[4];
    rt->GetWorldCorners(c);
    return {c[0].x, c[2].x};
}

class LayoutMirrorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StaticState::ResetAll();
        // A 1000-wide parent from world x 0 to 1000: its mirror line is x = 500.
        parent = GameObject::Create("Parent")->AddComponent<RectTransform>();
        parent->SetSizeDelta({1000, 500});
        parent->SetPosition({500, 250, 0});
    }
    void TearDown() override { StaticState::ResetAll(); }

    RectTransform* Child(const char* name, Transform* under, Vector2 min, Vector2 max, Vector2 pivot, Vector2 pos,
                         Vector2 size)
    {
        auto* rt = GameObject::Create(name, under->gameObject())->AddComponent<RectTransform>();
        rt->SetAnchors(min, max);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }

    RectTransform* parent = nullptr;
};

}  // namespace

// Every placement lands where its mirror image is: left and right swap about the parent's centre,
// heights stay, and a nested rectangle mirrors inside its mirrored parent.
TEST_F(LayoutMirrorTest, RectanglesLandOnTheirMirrorImages)
{
    struct Case {
        const char* what;
        Vector2 min, max, pivot, pos, size;
    };
    // In the first case the label spans 40 to 240 and must land on 760 to 960. The inner box, 12
    // in from its left edge, spans 52 to 82 and lands on 918 to 948, now 12 in from the right
    // edge.
    const Case cases[] = {
        {"a label on the left of a row", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {40, 10}, {200, 100}},
        {"a switch on the right", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-30, 0}, {240, 120}},
        {"off centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-150, 0}, {100, 100}},
        {"stretched with uneven margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {56, 0}, {-170, -24}},
        {"a partial stretch", {0.1f, 0}, {0.4f, 1}, {0.2f, 0.5f}, {15, 0}, {-10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* rt = Child("Node", parent, c.min, c.max, c.pivot, c.pos, c.size);
        RectTransform* inner = Child("Inner", rt, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {12, 0}, {30, 30});
        // Taken before the mirror call, since the rectangles are changed in place.
        const auto [left, right] = Span(rt);
        const auto [innerLeft, innerRight] = Span(inner);
        const float height = rt->rect().height;
        LayoutMirror::Mirror(parent);
        // The edges trade roles: the new left edge comes from the old right one, so the width is
        // kept as well.
        EXPECT_NEAR(Span(rt).first, 1000.0f - right, 0.01f);
        EXPECT_NEAR(Span(rt).second, 1000.0f - left, 0.01f);
        EXPECT_NEAR(Span(inner).first, 1000.0f - innerRight, 0.01f);
        EXPECT_NEAR(Span(inner).second, 1000.0f - innerLeft, 0.01f);
        EXPECT_FLOAT_EQ(rt->rect().height, height);
        LayoutMirror::Mirror(parent);  // twice is the original again
        EXPECT_NEAR(Span(rt).first, left, 0.01f);
        rt->gameObject()->SetActive(false);
        // The parent is shared by all cases, so the node and its inner box must go before the next
        // case mirrors the parent again.
        GameObject::DestroyImmediate(rt->gameObject());
    }
}

TEST_F(LayoutMirrorTest, AlignmentsAndFillsSwapAndKeptSubtreesStayPut)
{
    // Fills the parent and is symmetric, so mirroring it does not move it. Otherwise the kept
    // track below it would shift in world space along with its parent.
    RectTransform* row = Child("Row", parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* left = Child("Left", row, {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->gameObject()->AddComponent<TextLabel>();
    left->horizontalAlign = HorizontalAlign::Left;
    auto* centre = Child("Centre", row, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->gameObject()->AddComponent<TextLabel>();
    centre->horizontalAlign = HorizontalAlign::Center;
    auto* bar = Child("Bar", row, {0, 0}, {1, 0.2f}, {0.5f, 0.5f}, {0, 0}, {0, 0})->gameObject()->AddComponent<Image>();
    bar->type = Image::Type::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillOrigin = FillOrigin::Left;
    // Spans 20 to 320. Mirrored it would span 680 to 980, so a predicate that was ignored would
    // show clearly.
    RectTransform* track = Child("Track", row, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {20, 0}, {300, 50});
    RectTransform* cursor = Child("Cursor", track, {0, 1}, {0, 1}, {0.5f, 1}, {0, 0}, {40, 40});
    const auto trackSpan = Span(track);
    const auto cursorSpan = Span(cursor);

    // Returning true keeps an object as it is together with everything below it. The predicate is
    // false for the cursor, which must stay put only because its parent is kept.
    LayoutMirror::Mirror(parent, [](const GameObject* go) { return go->name() == "Track"; });
    EXPECT_EQ(left->horizontalAlign, HorizontalAlign::Right);
    EXPECT_EQ(centre->horizontalAlign, HorizontalAlign::Center);
    EXPECT_EQ(bar->fillOrigin, FillOrigin::Right);
    // Compared exactly and not within a tolerance, because nothing in a kept subtree should be
    // written at all.
    EXPECT_EQ(Span(track), trackSpan) << "a kept subtree keeps its place";
    EXPECT_EQ(Span(cursor), cursorSpan);
    EXPECT_EQ(Span(parent), std::make_pair(0.0f, 1000.0f)) << "the root stays where it is";
}
