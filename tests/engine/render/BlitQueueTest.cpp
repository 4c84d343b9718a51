// The blitter's queue leaves out what a later draw hides, and only that: a frame drawn through it
// is the frame the same draws make one after another, and the pixels under an opaque, unmodulated
// picture are not drawn at all, while those under a translucent or modulated one are.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/backend/sdl/BlitQueue.h"
#include "engine/backend/sdl/SoftwareBlitter.h"

using namespace eng;

namespace {

constexpr int kW = 256, kH = 160;  // large enough for the queue to cut the background under others

std::vector<std::uint32_t> NoisePixels(int w, int h, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
    for (std::uint32_t& p : px) p = rng();
    return px;
}

// A sprite as the level draws them: a translucent rim around an opaque body, with a clear corner.
SoftwareBlitter::Image Sprite(int w, int h, std::uint32_t bodyAlpha, unsigned seed)
{
    std::vector<std::uint32_t> px = NoisePixels(w, h, seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool rim = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
            const std::uint32_t alpha = x < 3 && y < 3 ? 0 : rim ? 100 : bodyAlpha;
            std::uint32_t& p = px[static_cast<std::size_t>(y) * w + x];
            p = (p & 0x00ffffffu) | (alpha << 24);
        }
    SoftwareBlitter::Image image;
    image.Assign(std::move(px), w, h, true);
    return image;
}

SoftwareBlitter::Image Picture(int w, int h, unsigned seed)
{
    std::vector<std::uint32_t> px = NoisePixels(w, h, seed);
    for (std::uint32_t& p : px) p |= 0xff000000u;
    SoftwareBlitter::Image image;
    image.Assign(std::move(px), w, h, true);
    return image;
}

struct Mods {
    Uint8 r, g, b, a;
};

}  // namespace

TEST(BlitQueueTest, LeavesOutOnlyWhatALaterOpaqueUnmodulatedDrawReplaces)
{
    const SoftwareBlitter::Image background = Picture(kW, kH, 1);
    const SoftwareBlitter::Image half = Sprite(70, 50, 128, 2);  // a picture drawn between the two
    struct Case {
        const char* name;
        std::uint32_t bodyAlpha;  // of the sprite on top
        Mods mods;
        bool fillOnTop;  // a fill instead of the sprite
        Uint8 fillAlpha;
        bool hides;
    };
    const Case cases[] = {
        {"opaque sprite", 255, {255, 255, 255, 255}, false, 0, true},
        {"translucent sprite", 254, {255, 255, 255, 255}, false, 0, false},
        {"alpha-modulated sprite", 255, {255, 255, 255, 128}, false, 0, false},
        {"colour-modulated sprite", 255, {200, 255, 90, 255}, false, 0, false},
        {"opaque fill", 0, {}, true, 255, true},
        {"translucent fill", 0, {}, true, 200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SoftwareBlitter::Image top = Sprite(90, 80, c.bodyAlpha, 3);
        std::vector<std::uint32_t> expected = NoisePixels(kW, kH, 9), got = expected;
        const SDL_Rect clip{4, 2, kW - 10, kH - 6};

        // One draw after another, straight into the pixels.
        SoftwareBlitter direct;
        direct.SetTarget(expected.data(), kW * 4, kW, kH, true);
        direct.SetClip(&clip);
        direct.Fill(SDL_Rect{0, 0, kW, kH}, 7, 8, 9, 255, false);
        ASSERT_TRUE(direct.Copy(background, 0, 0, false, 255, 255, 255, 255));
        ASSERT_TRUE(direct.Copy(half, 60, 40, true, 255, 255, 255, 255));
        if (c.fillOnTop) direct.Fill(SDL_Rect{50, 30, 100, 90}, 30, 200, 60, c.fillAlpha, c.fillAlpha != 255);
        else ASSERT_TRUE(direct.Copy(top, 50, 30, true, c.mods.r, c.mods.g, c.mods.b, c.mods.a));
        direct.Flush();

        SoftwareBlitter blitter;
        blitter.SetTarget(got.data(), kW * 4, kW, kH, true);
        blitter.SetClip(&clip);
        BlitQueue queue(blitter);
        queue.Fill(SDL_Rect{0, 0, kW, kH}, 7, 8, 9, 255, false);
        ASSERT_TRUE(queue.Copy(background, 0, 0, false, 255, 255, 255, 255));
        ASSERT_TRUE(queue.Copy(half, 60, 40, true, 255, 255, 255, 255));
        if (c.fillOnTop) queue.Fill(SDL_Rect{50, 30, 100, 90}, 30, 200, 60, c.fillAlpha, c.fillAlpha != 255);
        else ASSERT_TRUE(queue.Copy(top, 50, 30, true, c.mods.r, c.mods.g, c.mods.b, c.mods.a));
        // A later clip changes nothing of what was queued under the earlier one.
        blitter.SetClip(nullptr);
        EXPECT_EQ(got, NoisePixels(kW, kH, 9)) << "nothing is drawn before the flush";
        queue.Flush();

        int differing = 0;
        for (std::size_t i = 0; i < got.size(); ++i) differing += got[i] != expected[i] ? 1 : 0;
        EXPECT_EQ(differing, 0);
        // The clear is always hidden by the background's plain copy; the background only by an
        // opaque, unmodulated picture or an opaque fill above it.
        const std::int64_t clearHidden = static_cast<std::int64_t>(clip.w) * clip.h;
        if (c.hides) EXPECT_GT(queue.hiddenPixels(), clearHidden + 40L * 40);
        else EXPECT_EQ(queue.hiddenPixels(), clearHidden);
    }
}

TEST(BlitQueueTest, DeclinesAsTheBlitterDoesAndDrawsNothingWithoutATarget)
{
    const SoftwareBlitter::Image picture = Picture(8, 8, 4);
    SoftwareBlitter blitter;
    BlitQueue queue(blitter);
    EXPECT_FALSE(queue.Copy(picture, 0, 0, true, 255, 255, 255, 255)) << "no target yet";
    std::vector<std::uint32_t> px(64, 0x11223344u);
    blitter.SetTarget(px.data(), 8 * 4, 8, 8, true);
    EXPECT_FALSE(queue.Copy(picture, 0, 0, false, 255, 255, 255, 100)) << "a modulated plain copy is SDL's";
    EXPECT_TRUE(queue.Copy(picture, 20, 20, true, 255, 255, 255, 255)) << "off the surface: drawn as nothing";
    queue.Flush();
    EXPECT_EQ(px, std::vector<std::uint32_t>(64, 0x11223344u));
}
