/*
 * Takes images from file to screen: a PNG round trip, failed loads, sprite UV and bounds
 * arithmetic, material parameters, and drawing one texture on several devices. The tests that
 * load, write or draw build a HeadlessPlatform first; the sprite and material tests do without
 * one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Paths.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

using namespace eng;

TEST(TextureTest, PngWrittenAndReadBackKeepsPixelsAndAlpha)
{
    HeadlessPlatform platform;
    PixelBuffer px(3, 2);
    // Six pixels of four bytes. The third is blue with alpha 0 and the fifth has alpha 4, so
    // comparing the raw bytes fails if colour is dropped or rescaled under low alpha.
    const std::uint8_t values[] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 255, 1, 2, 3, 4, 200, 100, 50, 25};
    px.rgba.assign(std::begin(values), std::end(values));
    const std::string path = Paths::Join(Paths::UseTemporaryDataDir(), "t.png");
    std::string error;
    ASSERT_TRUE(ImageCodec::Current()->WritePng(path, px, error)) << error;

    auto tex = Texture::LoadFromFile(path);
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 3);
    EXPECT_EQ(tex->height(), 2);
    EXPECT_EQ(tex->pixels().rgba, px.rgba);
}

TEST(TextureTest, DamagedOrMissingImagesGiveNullAndALoggedError)
{
    HeadlessPlatform platform;
    LogCapture log(true);
    // The first four bytes match the PNG signature and the rest do not, so a look at the opening
    // letters is not enough to reject it.
    const std::vector<std::uint8_t> garbage = {0x89, 'P', 'N', 'G', 1, 2, 3};
    EXPECT_EQ(Texture::LoadFromMemory(garbage, "broken.png"), nullptr);
    EXPECT_EQ(Texture::LoadFromMemory({}, "empty.png"), nullptr);
    EXPECT_EQ(Texture::LoadFromFile("/nonexistent/dir/x.png"), nullptr);
    // One error for each source, carrying its name, so a failed load can be traced and is not
    // reported twice.
    EXPECT_EQ(log.Count(LogLevel::Error, "broken.png"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "empty.png"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "/nonexistent/dir/x.png"), 1);
}

TEST(TextureTest, SpriteRectCountsFromTheTopOfTheImage)
{
    PixelBuffer px(100, 50);
    auto tex = Texture::FromPixels(px, "sheet");
    // The sprite is the 20x10 block whose top-left pixel is (10, 5).
    auto sprite = Sprite::Create(tex, Rect(10, 5, 20, 10), {0, 0});
    // The sprite's v runs up while image rows run down: its bottom edge is row 5 + 10 = 15, giving
    // v 15/50, and its top edge is row 5, giving 5/50. Across, 10/100 and 30/100.
    const Vector2 bottomLeft = sprite->UvAt(0, 0);
    const Vector2 topRight = sprite->UvAt(1, 1);
    EXPECT_FLOAT_EQ(bottomLeft.x, 0.1f);
    EXPECT_FLOAT_EQ(bottomLeft.y, 15.0f / 50.0f);
    EXPECT_FLOAT_EQ(topRight.x, 0.3f);
    EXPECT_FLOAT_EQ(topRight.y, 5.0f / 50.0f);
    EXPECT_EQ(sprite->localBounds(), Rect(0, 0, 20, 10));
    // The pivot is a fraction of the size from the bottom left: 0.5 * 20 = 10 and 0.25 * 10 = 2.5,
    // so the bounds start at (-10, -2.5).
    EXPECT_EQ(Sprite::Create(tex, Rect(0, 0, 20, 10), {0.5f, 0.25f})->localBounds(), Rect(-10, -2.5f, 20, 10));
}

TEST(MaterialTest, BuiltinsCarryTheirParametersAndUnknownNamesFallBack)
{
    auto spot = Material::Create("spotlight");
    EXPECT_EQ(spot->kind(), MaterialKind::Spotlight);
    for (const char* p : {"_Position", "_Radius", "_Aspect", "_SmoothStep"}) EXPECT_TRUE(spot->HasProperty(p)) << p;
    spot->SetVector("_Position", {0.25f, -0.5f, 0, 0});
    EXPECT_EQ(spot->GetVector("_Position"), Vector4(0.25f, -0.5f, 0, 0));
    // Instances do not share parameters.
    EXPECT_EQ(Material::Create("spotlight")->GetVector("_Position"), Vector4());

    EXPECT_EQ(Material::Create("silhouette")->kind(), MaterialKind::Silhouette);
    LogCapture log(true);
    EXPECT_EQ(Material::Create("glow")->kind(), MaterialKind::Sprite);
    EXPECT_EQ(log.Count(LogLevel::Warning, "glow"), 1);
}

// A texture kept across platforms (a shared white pixel, a cached icon) is uploaded again by each
// new device instead of reusing the dead device's upload.
TEST(TextureTest, TextureOutlivesItsDeviceAndDrawsOnTheNextOne)
{
    auto red = Texture::FromPixels([] {
        PixelBuffer px(4, 4);
        for (size_t i = 0; i < px.rgba.size(); i += 4) {
            px.rgba[i] = 255;
            px.rgba[i + 3] = 255;
        }
        return px;
    }(), "red");
    for (int round = 0; round < 3; ++round) {
        HeadlessPlatform::Options o;
        o.width = 8;
        o.height = 8;
        HeadlessPlatform platform(o);
        RenderDevice& device = platform.renderDevice();
        // Cleared to blue, so a quad that did not draw leaves red 0 and blue 255 at the sampled
        // pixel.
        device.BeginFrame(Color(0, 0, 1));
        const Vertex quad[4] = {{0, 0, Color::white(), 0, 1}, {8, 0, Color::white(), 1, 1},
                                {8, 8, Color::white(), 1, 0}, {0, 8, Color::white(), 0, 0}};
        // Two triangles share the diagonal from corner 0 to corner 2, and pixel (4, 4) sits on it,
        // so a gap along the seam would show too.
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        device.DrawTriangles(red.get(), TextureVariant::Normal, quad, 4, idx, 6);
        const PixelBuffer frame = device.ReadFrame();
        EXPECT_EQ(frame.At(4, 4)[0], 255) << "round " << round;
        EXPECT_EQ(frame.At(4, 4)[2], 0) << "round " << round;
    }
}
