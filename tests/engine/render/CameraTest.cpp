/*
 * Checks an orthographic camera's conversions between world, viewport and screen points, and how
 * cameras are listed and the main one chosen. Viewport points run from 0 to 1 across the camera's
 * rect, screen points are pixels counted from the bottom left, and z is the distance in front of
 * the camera. The fixture supplies one camera on a 1080x1920 screen, and the tests then set its
 * position, size and rect.
 */
#include <gtest/gtest.h>

#include "engine/core/StaticState.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

using namespace eng;

namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StaticState::ResetAll();
        Screen::SetSize(1080, 1920);
        GameObject* go = GameObject::Create("Camera");
        cam = go->AddComponent<Camera>();
    }
    void TearDown() override { StaticState::ResetAll(); }

    Camera* cam = nullptr;
};

void ExpectNear(Vector3 a, Vector3 b, float tol)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

// Points worked out by hand: the gameplay camera of a 2048x1536 picture drawn into the upper 58%
// of a 1080x1920 screen.
TEST_F(CameraTest, HandComputedPointsWithViewportRect)
{
    cam->transform()->SetPosition({1024, 768, -10});
    cam->orthographicSize = 768;
    cam->rect = Rect(0, 0.42f, 1, 0.58f);
    // Pixel rect: y from 806.4 to 1920, height 1113.6; aspect 1080 / 1113.6.
    const float aspect = 1080.0f / 1113.6f;
    EXPECT_NEAR(cam->aspect(), aspect, 1e-5f);

    struct Case {
        Vector3 world;
        Vector3 viewport;
        Vector3 screen;
    };
    // orthographicSize is half the visible height, so half the width is 768 * 0.9698, about 744.8.
    const float halfW = 768.0f * aspect;
    const Case cases[] = {
        {{1024, 768, 0}, {0.5f, 0.5f, 10}, {540, 1363.2f, 10}},
        {{1024 - halfW, 0, 0}, {0, 0, 10}, {0, 806.4f, 10}},
        {{1024 + halfW, 1536, 5}, {1, 1, 15}, {1080, 1920, 15}},
        {{1024 + halfW * 0.5f, 768 - 384, 0}, {0.75f, 0.25f, 10}, {810, 806.4f + 278.4f, 10}},
    };
    // For the centre, screen y is 806.4 + 0.5 * 1113.6 = 1363.2, and z is 0 - (-10) = 10. The last
    // case lies a quarter of the way up, at 806.4 + 278.4 = 1084.8.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "world " << c.world.x << "," << c.world.y);
        ExpectNear(cam->WorldToViewportPoint(c.world), c.viewport, 1e-4f);
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, 1e-2f);
        ExpectNear(cam->ViewportToWorldPoint(c.viewport), c.world, 1e-2f);
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world, 1e-2f);
    }
}

// The game shrinks the camera rect on very wide screens: a narrower viewport on the left.
TEST_F(CameraTest, NarrowViewportOnAWideScreen)
{
    Screen::SetSize(2400, 1080);
    cam->rect = Rect(0, 0, 0.8f, 1);
    cam->orthographicSize = 540;
    // Half the view is 960 by 540 units and the viewport is 1920 by 1080 pixels, so from this
    // position one world unit is one pixel and points map to themselves.
    cam->transform()->SetPosition({960, 540, 0});
    EXPECT_NEAR(cam->aspect(), 1920.0f / 1080.0f, 1e-5f);
    ExpectNear(cam->WorldToScreenPoint({960, 540, 0}), {960, 540, 0}, 1e-3f);
    ExpectNear(cam->WorldToScreenPoint({1920, 1080, 0}), {1920, 1080, 0}, 1e-2f);
    // A point right of the viewport maps outside 0..1.
    EXPECT_GT(cam->WorldToViewportPoint({2000, 540, 0}).x, 1.0f);
    const PixelRect px = cam->pixelRectInt();
    EXPECT_EQ(px, (PixelRect{0, 0, 1920, 1080}));
}

TEST_F(CameraTest, ConversionsRoundTrip)
{
    cam->transform()->SetPosition({-317.25f, 1200.5f, -10});
    cam->orthographicSize = 412.75f;
    cam->rect = Rect(0.1f, 0.2f, 0.7f, 0.5f);
    for (int i = 0; i < 50; ++i) {
        // Many of these points lie outside the view, with x running from -2000 to about 2082, so a
        // conversion that clamped would fail the round trip.
        const Vector3 w{-2000.0f + 83.3f * i, 3000.0f - 121.7f * i, 0.25f * i};
        ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(w)), w, 2e-3f);
        ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(w)), w, 2e-3f);
        const Vector3 s{13.0f * i, 1900.0f - 37.0f * i, 1};
        ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(s)), s, 2e-3f);
    }
}

TEST_F(CameraTest, MainIsTheMarkedCameraAndCamerasSortByDepth)
{
    GameObject* other = GameObject::Create("Other");
    auto* second = other->AddComponent<Camera>();
    // The lower depth sorts this camera ahead of cam in allCameras, although it was created later.
    second->depth = -5;
    EXPECT_EQ(Camera::main(), cam);  // first enabled when none is marked
    second->SetAsMain();
    EXPECT_EQ(Camera::main(), second);
    const auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], second);
    // An inactive camera leaves the list and stops being main despite its mark, so main falls back
    // to cam.
    other->SetActive(false);
    EXPECT_EQ(Camera::main(), cam);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}
