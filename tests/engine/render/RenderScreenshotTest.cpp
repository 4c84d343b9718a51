#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/backend/headless/HeadlessSession.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

using namespace eng;

namespace {

PixelBuffer Solid(int w, int h, Color c)
{
    PixelBuffer px(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = px.At(x, y);
            p[0] = static_cast<std::uint8_t>(c.r * 255);
            p[1] = static_cast<std::uint8_t>(c.g * 255);
            p[2] = static_cast<std::uint8_t>(c.b * 255);
            p[3] = static_cast<std::uint8_t>(c.a * 255);
        }
    return px;
}

// Left half red, right half green: shows mirroring and rotation.
PixelBuffer Halves(int w, int h)
{
    PixelBuffer px = Solid(w, h, Color(1, 0, 0));
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x) {
            std::uint8_t* p = px.At(x, y);
            p[0] = 0;
            p[1] = 255;
        }
    return px;
}

// A disc in the middle of a transparent square.
PixelBuffer Disc(int size, Color c)
{
    PixelBuffer px(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = x + 0.5f - size / 2.0f, dy = y + 0.5f - size / 2.0f;
            if (dx * dx + dy * dy <= (size / 2.0f - 1) * (size / 2.0f - 1)) {
                std::uint8_t* p = px.At(x, y);
                p[0] = static_cast<std::uint8_t>(c.r * 255);
                p[1] = static_cast<std::uint8_t>(c.g * 255);
                p[2] = static_cast<std::uint8_t>(c.b * 255);
                p[3] = 255;
            }
        }
    return px;
}

SpriteRenderer* AddSprite(const char* name, PixelBuffer px, Vector3 pos, int order)
{
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Create(Texture::FromPixels(std::move(px), name));
    r->sortingOrder = order;
    return r;
}

class RenderScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override { StaticState::ResetAll(); }
    void TearDown() override { StaticState::ResetAll(); }

    // Screen pixel with the origin at the bottom-left, as the engine counts.
    static Color At(const PixelBuffer& frame, int x, int y)
    {
        const std::uint8_t* p = frame.At(x, frame.height - 1 - y);
        return Color::FromBytes(p[0], p[1], p[2], p[3]);
    }
    static void ExpectColor(const PixelBuffer& frame, int x, int y, Color want, const char* what)
    {
        const Color got = At(frame, x, y);
        const float tol = 10.0f / 255.0f;
        EXPECT_NEAR(got.r, want.r, tol) << what << " at " << x << "," << y;
        EXPECT_NEAR(got.g, want.g, tol) << what << " at " << x << "," << y;
        EXPECT_NEAR(got.b, want.b, tol) << what << " at " << x << "," << y;
    }
};

}  // namespace

// A fixed composition drawn headless: order, alpha, mirroring, rotation, silhouette, spotlight,
// viewport clipping. Probe pixels carry the expected colours.
TEST_F(RenderScreenshotTest, FixedCompositionHasExpectedColoursAtProbes)
{
    HeadlessPlatform::Options opt;
    opt.width = 400;
    opt.height = 300;
    HeadlessSession session(opt);

    // World units = screen pixels: size 150 over 300 pixels, centred on (200, 150).
    GameObject* camGo = GameObject::Create("Camera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographicSize = 150;
    cam->backgroundColor = Color(0, 0, 0.2f);
    camGo->transform()->SetPosition({200, 150, -10});

    // A red square under a half-transparent white one drawn on top (higher order).
    AddSprite("Red", Solid(80, 80, Color(1, 0, 0)), {60, 60, 0}, 0);
    SpriteRenderer* veil = AddSprite("Veil", Solid(40, 40, Color(1, 1, 1)), {60, 60, 0}, 5);
    veil->color = Color(1, 1, 1, 0.5f);

    // Left-red/right-green, mirrored: green on the left now.
    SpriteRenderer* mirrored = AddSprite("Mirrored", Halves(60, 40), {200, 60, 0}, 0);
    mirrored->transform()->SetLocalScale({-1, 1, 1});

    // Rotated 90 degrees counter-clockwise: the red half goes to the bottom.
    SpriteRenderer* rotated = AddSprite("Rotated", Halves(60, 60), {320, 60, 0}, 0);
    rotated->transform()->SetLocalEulerAngles({0, 0, 90});

    // A yellow disc as a black silhouette: black inside, background outside the disc.
    SpriteRenderer* shadow = AddSprite("Shadow", Disc(60, Color(1, 1, 0)), {60, 200, 0}, 0);
    shadow->material = Material::CreateSilhouette();

    // A white panel darkened outside a circle in its middle.
    SpriteRenderer* lit = AddSprite("Lit", Solid(100, 100, Color(1, 1, 1)), {300, 200, 0}, 0);
    (void)lit;
    SpriteRenderer* spot = AddSprite("Spot", Solid(100, 100, Color(1, 1, 1)), {300, 200, 0}, 10);
    spot->material = Material::CreateSpotlight();
    spot->material->SetFloat("_Radius", 9.0f);  // 9/45 of the area's height: 20 pixels
    spot->material->SetFloat("_SmoothStep", 0.0f);
    spot->material->SetFloat("_Aspect", 1.0f);
    spot->color = Color(0, 0, 0, 1);

    const PixelBuffer frame = session.Capture();
    ASSERT_EQ(frame.width, 400);
    ASSERT_EQ(frame.height, 300);
    if (const char* dir = std::getenv("SEEKCOZY_SCREENSHOT_DIR")) {
        session.platform().renderDevice().SaveFramePng(Paths::Join(dir, "render_composition.png"));
    }

    ExpectColor(frame, 5, 5, Color(0, 0, 0.2f), "background");
    ExpectColor(frame, 30, 30, Color(1, 0, 0), "red square");
    ExpectColor(frame, 60, 60, Color(1, 0.5f, 0.5f), "half-transparent white over red");
    ExpectColor(frame, 180, 60, Color(0, 1, 0), "mirrored: green on the left");
    ExpectColor(frame, 220, 60, Color(1, 0, 0), "mirrored: red on the right");
    ExpectColor(frame, 320, 40, Color(1, 0, 0), "rotated: red at the bottom");
    ExpectColor(frame, 320, 80, Color(0, 1, 0), "rotated: green at the top");
    ExpectColor(frame, 60, 200, Color(0, 0, 0), "silhouette inside");
    ExpectColor(frame, 33, 173, Color(0, 0, 0.2f), "silhouette keeps alpha: corner is background");
    ExpectColor(frame, 300, 200, Color(1, 1, 1), "spotlight centre stays lit");
    ExpectColor(frame, 260, 240, Color(0, 0, 0), "spotlight darkens outside the circle");
}

TEST_F(RenderScreenshotTest, ViewportClipsAndSortsByOrderThenDepth)
{
    HeadlessPlatform::Options opt;
    opt.width = 200;
    opt.height = 200;
    HeadlessSession session(opt);
    GameObject* camGo = GameObject::Create("Camera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->rect = Rect(0, 0, 0.5f, 1);  // left half only; view 100 px wide, 200 high
    cam->orthographicSize = 100;
    cam->backgroundColor = Color(0, 0, 0);
    camGo->transform()->SetPosition({50, 100, -10});
    // A big green sprite that would cover the whole screen, clipped to the viewport.
    AddSprite("Big", Solid(400, 400, Color(0, 1, 0)), {50, 100, 0}, 0);
    // Same order: the nearer one (smaller z) is drawn on top.
    AddSprite("Far", Solid(20, 20, Color(1, 0, 0)), {20, 20, 5}, 1);
    AddSprite("Near", Solid(20, 20, Color(0, 0, 1)), {20, 20, -5}, 1);
    // A higher order beats depth.
    AddSprite("Top", Solid(20, 20, Color(1, 1, 0)), {60, 20, 5}, 2);
    AddSprite("Under", Solid(20, 20, Color(1, 0, 1)), {60, 20, -5}, 1);

    const PixelBuffer frame = session.Capture();
    ExpectColor(frame, 90, 150, Color(0, 1, 0), "inside the viewport");
    ExpectColor(frame, 150, 150, Color(0, 0, 0), "right of the viewport stays clear");
    ExpectColor(frame, 20, 20, Color(0, 0, 1), "nearer sprite on top");
    ExpectColor(frame, 60, 20, Color(1, 1, 0), "higher order on top");
}

// A phone turned while running: the frame takes the new size, and what was drawn before (its
// texture uploaded to the old frame's renderer) is drawn again into the new one.
TEST_F(RenderScreenshotTest, AResizedHeadlessFrameDrawsTheSameSceneAtItsNewSize)
{
    HeadlessPlatform::Options opt;
    opt.width = 200;
    opt.height = 300;
    HeadlessSession session(opt);
    GameObject* camGo = GameObject::Create("Camera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographicSize = 150;
    cam->backgroundColor = Color(0, 0, 0.2f);
    camGo->transform()->SetPosition({0, 0, -10});
    AddSprite("Red", Solid(40, 40, Color(1, 0, 0)), {0, 0, 0}, 0);

    const PixelBuffer before = session.Capture();
    ASSERT_EQ(before.width, 200);
    ExpectColor(before, 100, 150, Color(1, 0, 0), "the square before");

    const struct { int w, h; } shapes[] = {{300, 400}, {120, 260}, {300, 400}};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
        session.platform().Resize(shape.w, shape.h);
        session.RunFrames(1);
        const PixelBuffer after = session.Capture();
        EXPECT_EQ(after.width, shape.w);
        EXPECT_EQ(after.height, shape.h);
        EXPECT_EQ(Screen::width(), shape.w);
        // Same world height on screen: the square keeps its place in the middle, scaled.
        ExpectColor(after, shape.w / 2, shape.h / 2, Color(1, 0, 0), "the square after");
        ExpectColor(after, 2, 2, Color(0, 0, 0.2f), "the background after");
    }
}
