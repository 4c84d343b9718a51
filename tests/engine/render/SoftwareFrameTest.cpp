// The software renderer's fast paths (opaque fills stored, turned sprites drawn once into a
// texture of their own and blitted afterwards) must leave a frame looking as SDL's plain path
// draws it. Allowed: 4 steps in 255 on a channel where a cached sprite is blended, the rounding
// difference between SDL's triangle blend (exact) and its blit blend (shifts); nothing else.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>

#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/backend/sdl/SdlRenderDevice.h"
#include "engine/core/StaticState.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

using namespace eng;

namespace {

constexpr int kTolerance = 4;

// Noisy colours under a soft-edged disc of alpha, so every blend weight turns up.
std::shared_ptr<Texture> Art(int w, int h, bool opaque, unsigned seed)
{
    PixelBuffer px(w, h);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = px.At(x, y);
            p[0] = static_cast<std::uint8_t>(x * 255 / w);
            p[1] = static_cast<std::uint8_t>(rng());
            p[2] = static_cast<std::uint8_t>(y * 255 / h);
            const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
            const float d = 1.0f - 4.0f * (dx * dx + dy * dy);
            p[3] = opaque ? 255 : static_cast<std::uint8_t>(std::clamp(d * 400.0f, 0.0f, 255.0f));
        }
    return Texture::FromPixels(std::move(px), "art");
}

struct Difference {
    int maxChannel = 0;
    long long pixels = 0;  // pixels with any channel off
};

Difference Compare(const PixelBuffer& a, const PixelBuffer& b)
{
    Difference d;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(a.rgba[i + c] - b.rgba[i + c]));
        d.maxChannel = std::max(d.maxChannel, worst);
        d.pixels += static_cast<long long>(worst > 0);
    }
    return d;
}

}  // namespace

class SoftwareFrameTest : public ::testing::Test {
protected:
    void SetUp() override { StaticState::ResetAll(); }
    void TearDown() override { StaticState::ResetAll(); }

    // A level picture under a camera that clips it, turned, mirrored, tinted, half-transparent
    // and silhouetted sprites, some across the viewport's edge, and an overlay camera on top.
    void BuildScene()
    {
        auto* cam = GameObject::Create("Gameplay Camera")->AddComponent<Camera>();
        cam->orthographicSize = 400;
        cam->rect = Rect(0.05f, 0.1f, 0.9f, 0.8f);
        cam->backgroundColor = Color(0.2f, 0.3f, 0.4f, 1);
        cam->transform()->SetPosition({500, 400, -10});
        GameObject* bg = GameObject::Create("Background");
        bg->transform()->SetPosition({500, 400, 0});
        bg->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(Art(1000, 800, true, 1));
        const auto silhouette = Material::CreateSilhouette();
        for (int i = 0; i < 24; ++i) {
            GameObject* item = GameObject::Create("Item" + std::to_string(i));
            const int column = i % 6, row = i / 6;
            item->transform()->SetPosition({40.0f + column * 190.3f, 60.0f + row * 210.7f, 0});
            item->transform()->SetLocalEulerAngles({0, 0, i % 4 == 0 ? 0.0f : 13.7f * i});
            const float s = 0.4f + 0.07f * i;
            item->transform()->SetLocalScale({(i % 5 == 0 ? -s : s), s, 1});
            auto* r = item->AddComponent<SpriteRenderer>();
            r->sprite = Sprite::Create(Art(120 + i * 3, 100 + i * 2, i % 7 == 3, 10 + i));
            r->sortingOrder = i % 3;
            if (i % 3 == 1) r->color = Color(1, 0.6f, 0.4f, 0.55f);
            if (i % 8 == 5) {
                r->material = silhouette;
                r->color = Color(0.1f, 0.1f, 0.1f, 1);
            }
            items.push_back(item);
        }
        auto* overlay = GameObject::Create("Overlay Camera")->AddComponent<Camera>();
        overlay->depth = 1;
        overlay->orthographicSize = 200;
        overlay->rect = Rect(0.6f, 0.7f, 0.3f, 0.2f);
        overlay->backgroundColor = Color(0, 0, 0, 0.5f);
        overlay->transform()->SetPosition({500, 400, -10});
    }

    PixelBuffer Frame(SdlRenderDevice& device, bool cached, int frames)
    {
        device.SetDrawCacheEnabled(cached);
        for (int i = 0; i < frames; ++i) RenderPipeline::RenderFrame();
        return device.ReadFrame();
    }

    std::vector<GameObject*> items;
};

TEST_F(SoftwareFrameTest, FastPathsDrawWhatThePlainPathDraws)
{
    HeadlessPlatform platform(HeadlessPlatform::Options{720, 900});
    auto& device = static_cast<SdlRenderDevice&>(platform.renderDevice());
    BuildScene();

    const PixelBuffer plain = Frame(device, false, 1);
    // The first frame draws directly, the second fills the cache, the third draws from it.
    for (int frames : {1, 2, 3}) {
        SCOPED_TRACE(std::to_string(frames) + " frames with the cache");
        const PixelBuffer fast = Frame(device, true, frames);
        const Difference d = Compare(plain, fast);
        EXPECT_LE(d.maxChannel, kTolerance) << d.pixels << " pixels differ";
        // Only where sprites lie over something: most of the frame is untouched by the rounding.
        EXPECT_LT(d.pixels, static_cast<long long>(plain.rgba.size() / 4 / 8));
    }

    // Moving sprites (a pan) go back to the plain path and still look the same.
    for (int step = 0; step < 3; ++step) {
        for (GameObject* item : items) item->transform()->SetPosition(item->transform()->position() + Vector3(0.37f, -0.21f, 0));
        device.SetDrawCacheEnabled(true);
        RenderPipeline::RenderFrame();
        const PixelBuffer fast = device.ReadFrame();
        const PixelBuffer reference = Frame(device, false, 1);
        const Difference d = Compare(reference, fast);
        EXPECT_LE(d.maxChannel, kTolerance) << "step " << step << ": " << d.pixels << " pixels differ";
    }
}

// The counts the benchmark floor is built from: one layer for the clear, one per draw, each the
// pixels it covers inside the screen and its clip.
TEST_F(SoftwareFrameTest, LayerPixelsCountWhatEachDrawCovers)
{
    HeadlessPlatform platform(HeadlessPlatform::Options{200, 100});
    auto& device = static_cast<SdlRenderDevice&>(platform.renderDevice());
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->orthographicSize = 50;
    cam->rect = Rect(0, 0, 0.5f, 1);  // 100 x 100 pixels, 1 unit a pixel
    cam->transform()->SetPosition({50, 50, -10});
    GameObject* quad = GameObject::Create("Quad");
    quad->transform()->SetPosition({100, 50, 0});  // 40 x 20 centred at x 100: half of it outside the viewport
    quad->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(Art(40, 20, true, 3));
    RenderPipeline::RenderFrame();
    EXPECT_EQ(device.layerPixels(), (std::vector<std::int64_t>{200LL * 100, 100LL * 100, 20LL * 20}));
}

// Our blitter stands in for SDL's fills and copies of prepared pictures (scaled up and down,
// mirrored, tinted, half-transparent, cut by a viewport): the frame must not change by one bit.
TEST_F(SoftwareFrameTest, OwnBlitterDrawsWhatSdlDraws)
{
    HeadlessPlatform platform(HeadlessPlatform::Options{720, 900});
    auto& device = static_cast<SdlRenderDevice&>(platform.renderDevice());
    BuildScene();
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        device.SetOwnBlitterEnabled(false);
        const PixelBuffer sdl = Frame(device, true, 3);
        EXPECT_EQ(device.ownDraws(), 0);
        device.SetOwnBlitterEnabled(true);
        const PixelBuffer own = Frame(device, true, 3);
        EXPECT_GT(device.ownDraws(), 10);  // the clears, the picture and the prepared upright sprites
        const Difference d = Compare(sdl, own);
        EXPECT_EQ(d.maxChannel, 0) << d.pixels << " pixels differ";
        for (GameObject* item : items) item->transform()->SetPosition(item->transform()->position() + Vector3(3, -2, 0));
    }

    // Upright sprites, some over the screen's edge, against SDL's plain path with nothing
    // prepared: where SDL scales a sprite whole and blits it clipped, so do we.
    for (GameObject* item : items) {
        item->transform()->SetLocalEulerAngles({0, 0, 0});
        item->transform()->SetPosition(item->transform()->position() + Vector3(-60, 0, 0));
    }
    const PixelBuffer plain = Frame(device, false, 1);
    const PixelBuffer own = Frame(device, true, 3);
    const Difference d = Compare(plain, own);
    EXPECT_EQ(d.maxChannel, 0) << d.pixels << " pixels differ";

    // The prepared copies our blitter drew kept no SDL texture; SDL drawing them again gets one
    // made from the blitter's pixels, and the frame stays the same.
    device.SetOwnBlitterEnabled(false);
    RenderPipeline::RenderFrame();
    const Difference again = Compare(own, device.ReadFrame());
    EXPECT_EQ(again.maxChannel, 0) << again.pixels << " pixels differ";
    EXPECT_EQ(device.ownDraws(), 0);

    // Sizes that change every frame (a zoom, a tween) are never kept: our blitter stretches only
    // the part of each sprite that shows, SDL the whole sprite, and the frames are the same.
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE("resized, step " + std::to_string(step));
        for (GameObject* item : items) item->transform()->SetLocalScale(item->transform()->localScale() * 1.07f);
        device.SetOwnBlitterEnabled(true);
        const PixelBuffer ownResized = Frame(device, true, 1);
        EXPECT_GT(device.ownDraws(), 15);  // the upright, unmirrored sprites, stretched by us
        device.SetOwnBlitterEnabled(false);
        const Difference resized = Compare(Frame(device, false, 1), ownResized);
        EXPECT_EQ(resized.maxChannel, 0) << resized.pixels << " pixels differ";
    }
}

TEST_F(SoftwareFrameTest, APictureReachingPastTheScreenKeepsWhatShowsAndPansAsSdlDraws)
{
    HeadlessPlatform platform(HeadlessPlatform::Options{300, 400});
    auto& device = static_cast<SdlRenderDevice&>(platform.renderDevice());
    auto* cam = GameObject::Create("Gameplay Camera")->AddComponent<Camera>();
    cam->orthographicSize = 150;  // the room at 400 / 300 of its size: 1333 x 533 on a 300 x 400 screen
    cam->backgroundColor = Color(0, 0, 0, 1);
    GameObject* room = GameObject::Create("Room");
    room->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(Art(1000, 400, true, 7));
    // Pans that stay inside the part kept, then ones that leave it on either side: SDL's plain
    // frames first, then ours, one pan after the other with the copies kept between them.
    const float pans[] = {0, 3.7f, -11, 40, 120, 260, -200, -330, 5};
    std::vector<PixelBuffer> sdl;
    device.SetOwnBlitterEnabled(false);
    for (const float x : pans) {
        cam->transform()->SetPosition({x, 0, -10});
        sdl.push_back(Frame(device, false, 1));
    }
    device.SetOwnBlitterEnabled(true);
    for (std::size_t i = 0; i < std::size(pans); ++i) {
        SCOPED_TRACE("camera at " + std::to_string(pans[i]));
        cam->transform()->SetPosition({pans[i], 0, -10});
        const PixelBuffer own = Frame(device, true, 2);
        // The copy kept is the shown part and its margin, well short of the whole room at its size.
        EXPECT_GT(device.preparedPixels(), 300 * 400);
        EXPECT_LT(device.preparedPixels(), 1333 * 533 * 3 / 4);
        const Difference d = Compare(sdl[i], own);
        EXPECT_EQ(d.maxChannel, 0) << d.pixels << " pixels differ";
    }
}
