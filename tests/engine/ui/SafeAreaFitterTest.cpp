#include <gtest/gtest.h>

#include "engine/core/StaticState.h"
#include "engine/objects/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFitter.h"

using namespace eng;

namespace {

// A 2160x3840 screen over a canvas laid out for 1080x1920: two screen pixels per canvas unit.
class SafeAreaFitterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StaticState::ResetAll();
        Screen::SetSize(2160, 3840);
        GameObject* root = GameObject::Create("Canvas");
        root->AddComponent<RectTransform>();
        canvas = root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        canvas->Refresh();
        GameObject* area = GameObject::Create("SafeArea", root);
        rect = area->AddComponent<RectTransform>();
        fitter = area->AddComponent<SafeAreaFitter>();
    }
    void TearDown() override { StaticState::ResetAll(); }

    // The fitted rectangle in canvas units: left, bottom, right, top.
    std::array<float, 4> Edges()
    {
        fitter->Fit();
        Vector3 c[4];
        rect->GetWorldCorners(c);
        return {c[0].x, c[0].y, c[2].x, c[2].y};
    }

    Canvas* canvas = nullptr;
    RectTransform* rect = nullptr;
    SafeAreaFitter* fitter = nullptr;
};

}  // namespace

// Insets come in screen pixels and pull the edges in by as many canvas units as they cover; they
// are followed when they change, and a negative inset is none.
TEST_F(SafeAreaFitterTest, EdgesFollowTheInsetsInCanvasUnits)
{
    ASSERT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    struct Case {
        const char* what;
        int left, top, right, bottom;
        std::array<float, 4> edges;
    };
    const Case cases[] = {
        {"no insets: the whole canvas", 0, 0, 0, 0, {0, 0, 1080, 1920}},
        {"a notch and a home bar", 0, 126, 0, 68, {0, 34, 1080, 1920 - 63}},
        {"held sideways: a notch on the left", 90, 0, 0, 40, {45, 20, 1080, 1920}},
        {"negative insets are none", -10, -20, -30, -40, {0, 0, 1080, 1920}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SafeArea::SetInsets(c.left, c.top, c.right, c.bottom);
        const auto e = Edges();
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(e[static_cast<size_t>(i)], c.edges[static_cast<size_t>(i)], 1e-3f) << "edge " << i;
    }
}
