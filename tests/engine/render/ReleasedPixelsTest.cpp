// A window's device lets go of a picture's CPU copy once it has the picture: the memory goes, and
// what is drawn afterwards (the picture itself, and its flat silhouette made later from the alpha
// that was kept) stays the same.
#include <gtest/gtest.h>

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

// Left of `fromX` clear, the rest opaque red: fromX 0 makes an opaque picture, like a room's.
std::shared_ptr<Texture> RedFrom(int fromX, int w, int h)
{
    // Only red and alpha are written below, so the picture counts on a new PixelBuffer being all
    // zero: texels left of fromX keep alpha 0 and the rest stay pure red.
    PixelBuffer px(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = fromX; x < w; ++x) {
            std::uint8_t* p = px.At(x, y);
            p[0] = 220;
            p[3] = 255;
        }
    return Texture::FromPixels(std::move(px), "red");
}

// Frame rows run from the top, four bytes a pixel: (10, 32) in a 64 wide frame starts at byte (32
// * 64 + 10) * 4 = 8232. The pointer looks into the frame, which has to outlive it.
const std::uint8_t* Pixel(const PixelBuffer& frame, int x, int yFromTop) { return frame.rgba.data() + (static_cast<size_t>(yFromTop) * frame.width + x) * 4; }

}  // namespace

TEST(ReleasedPixelsTest, APictureDrawsTheSameAndItsSilhouetteKeepsItsAlphaAfterTheCopyIsReleased)
{
    struct Case {
        const char* what;
        int redFrom;
        // How much may stay alive after the release: 64 * 64 / 4 is 1024 bytes, a quarter byte a
        // texel, against 16384 for the full copy.
        std::int64_t maxKeptBytes;
        std::vector<int> silhouetteLeft;
    };
    const Case cases[] = {
        {"half clear", 32, 64 * 64 / 4, {0, 0, 255}},
        {"opaque", 0, 0, {0, 255, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StaticState::ResetAll();
        {
            HeadlessPlatform platform(HeadlessPlatform::Options{64, 64});
            auto& device = static_cast<SdlRenderDevice&>(platform.renderDevice());
            auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
            // Half the view's height: 64 world units over 64 pixels, so with camera and sprite
            // both centred on (32, 32) the picture fills the frame exactly, texel on pixel.
            cam->orthographicSize = 32;
            cam->backgroundColor = Color(0, 0, 1, 1);
            cam->transform()->SetPosition({32, 32, -10});
            const std::shared_ptr<Texture> texture = RedFrom(c.redFrom, 64, 64);
            GameObject* go = GameObject::Create("Sprite");
            go->transform()->SetPosition({32, 32, 0});
            auto* renderer = go->AddComponent<SpriteRenderer>();
            renderer->sprite = Sprite::Create(texture);

            RenderPipeline::RenderFrame();
            const PixelBuffer kept = device.ReadFrame();
            EXPECT_FALSE(texture->released()) << "a device that may be replaced keeps the copies";

            device.SetReleasesUploadedPixels(true);
            // A fresh upload: the texture made again, as a window's device would first meet it.
            const std::shared_ptr<Texture> again = RedFrom(c.redFrom, 64, 64);
            renderer->sprite = Sprite::Create(again);
            // Taken once the second texture exists but before the frame that uploads it. The first
            // texture is still alive and counted on both sides, so the difference is the release
            // alone.
            const std::int64_t before = Texture::AliveBytes();
            RenderPipeline::RenderFrame();
            EXPECT_TRUE(again->released());
            EXPECT_TRUE(again->pixels().rgba.empty());
            EXPECT_GE(Texture::AliveBytes(), before - 64L * 64 * 4);
            // With the line above this brackets the drop: between 15360 and 16384 bytes for the
            // half clear picture, exactly 16384 for the opaque one, where both bounds meet.
            EXPECT_LE(Texture::AliveBytes(), before - 64L * 64 * 4 + c.maxKeptBytes)
                << "a clear border and an opaque middle keep little; an opaque picture keeps nothing";
            EXPECT_EQ(device.ReadFrame().rgba, kept.rgba);

            auto silhouette = Material::CreateSilhouette();
            silhouette->SetVector("_Color", {0, 1, 0, 1});
            renderer->material = silhouette;
            RenderPipeline::RenderFrame();
            const PixelBuffer flat = device.ReadFrame();
            // Column 10 lies left of the half clear picture's edge at 32 and shows the blue
            // background; in the opaque picture it is covered and turns green.
            const std::uint8_t* left = Pixel(flat, 10, 32);
            const std::uint8_t* right = Pixel(flat, 54, 32);
            EXPECT_EQ((std::vector<int>{left[0], left[1], left[2]}), c.silhouetteLeft) << "a clear texel stays clear";
            EXPECT_EQ((std::vector<int>{right[0], right[1], right[2]}), (std::vector<int>{0, 255, 0})) << "opaque turns flat green";
        }
        StaticState::ResetAll();
    }
}
