// Our blitter against SDL's own surface blits and fills, pixel for pixel, on small surfaces: both
// byte orders on either side, every blend weight (clear, barely there, half, nearly and fully
// opaque texels), colour and alpha modulation, a clip that cuts the picture and a picture that
// hangs over the surface's edge; each on every set of row loops the machine runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/backend/sdl/SoftwareBlitter.h"

using namespace eng;

namespace {

// Owns one 32-bit SDL surface and frees it at the end of its scope. The helpers take it by
// reference, since a copy would hold the same pointer and free it twice. At steps down by pitch,
// which is in bytes and may exceed w * 4, then across in whole pixels.
struct Surface {
    SDL_Surface* s = nullptr;
    Surface(int w, int h, Uint32 format) : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format)) {}
    ~Surface() { SDL_FreeSurface(s); }
    std::uint32_t* At(int x, int y) { return reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch) + x; }
};

// Fills the surface from a seeded generator, so a seed gives the same picture on each run and a
// failure can be repeated. Without edgeAlphas the top byte is random too; with it that byte, alpha
// in both source formats, comes from the short table instead.
void Noise(Surface& surface, unsigned seed, bool edgeAlphas)
{
    std::mt19937 rng(seed);
    const Uint8 alphas[] = {0, 1, 2, 64, 127, 128, 129, 200, 253, 254, 255, 255, 0};
    for (int y = 0; y < surface.s->h; ++y)
        for (int x = 0; x < surface.s->w; ++x) {
            std::uint32_t p = rng();
            if (edgeAlphas) p = (p & 0x00ffffffu) | (std::uint32_t{alphas[rng() % std::size(alphas)]} << 24);
            *surface.At(x, y) = p;
        }
    // One opaque row and one clear row, which the blitter copies or skips whole.
    if (edgeAlphas && surface.s->h > 3) {
        for (int x = 0; x < surface.s->w; ++x) {
            *surface.At(x, 1) |= 0xff000000u;
            *surface.At(x, 2) &= 0x00ffffffu;
        }
    }
}

// Packs the surface into the blitter's own image type without SDL's modulation or blend state,
// which sit beside the pixels and leave them unchanged. The format check is an EXPECT, because
// ASSERT returns without a value and cannot be used in a function that returns one.
SoftwareBlitter::Image ImageOf(Surface& surface)
{
    bool redLow = false;
    EXPECT_TRUE(SoftwareBlitter::Knows(surface.s->format->format, redLow));
    std::vector<std::uint32_t> px(static_cast<std::size_t>(surface.s->w) * surface.s->h);
    // Row by row, because the surface's rows lie pitch bytes apart while the image's lie exactly w
    // * 4 apart.
    for (int y = 0; y < surface.s->h; ++y) std::memcpy(&px[static_cast<std::size_t>(y) * surface.s->w], surface.At(0, y), static_cast<std::size_t>(surface.s->w) * 4);
    SoftwareBlitter::Image image;
    image.Assign(std::move(px), surface.s->w, surface.s->h, redLow);
    return image;
}

// Points the blitter at the surface's own memory, so its draws land where Differences reads them,
// and the surface has to outlive them. A null clip leaves the whole target open, as it does in
// SDL.
void Aim(SoftwareBlitter& blitter, Surface& target, const SDL_Rect* clip)
{
    bool redLow = false;
    ASSERT_TRUE(SoftwareBlitter::Knows(target.s->format->format, redLow));
    blitter.SetTarget(target.s->pixels, target.s->pitch, target.s->w, target.s->h, redLow);
    blitter.SetClip(clip);
}

// A surface without alpha is compared on its colours: its top byte is never shown.
int Differences(Surface& a, Surface& b, std::string& first)
{
    const std::uint32_t shown = a.s->format->Amask ? 0xffffffffu : 0x00ffffffu;
    int n = 0;
    for (int y = 0; y < a.s->h; ++y)
        for (int x = 0; x < a.s->w; ++x)
            if ((*a.At(x, y) & shown) != (*b.At(x, y) & shown)) {
                if (n++ == 0) {
                    char buf[96];
                    std::snprintf(buf, sizeof buf, "first at %d,%d: sdl %08x ours %08x", x, y, *a.At(x, y), *b.At(x, y));
                    first = buf;
                }
            }
    return n;
}

// The names give the bytes of the 32-bit value from the top down. Here red is the low byte, so an
// opaque blue of 200 reads 0xffc80000; in kArgb blue is the low byte and the same colour reads
// 0xff0000c8.
constexpr Uint32 kAbgr = SDL_PIXELFORMAT_ABGR8888;
constexpr Uint32 kArgb = SDL_PIXELFORMAT_ARGB8888;
constexpr Uint32 kXrgb = SDL_PIXELFORMAT_RGB888;  // a window's surface

}  // namespace

TEST(SoftwareBlitterTest, CopiesMatchSdlBlitsPixelForPixel)
{
    struct Case {
        const char* name;
        Uint32 src, dst;
        bool blend;
        Uint8 r, g, b, a;
        int x, y;
        bool clip;
    };
    // The offsets decide what is cut. The picture is 19 by 13 and the target 37 by 27, so at (-7,
    // -5) 12 by 8 pixels remain and at (30, 20) 7 by 7. The clip spans x 6 to 16 and y 5 to 11,
    // inside the picture at (4, 3), which reaches 22 and 15, so it cuts on all four sides.
    const Case cases[] = {
        {"blend, same order", kAbgr, kAbgr, true, 255, 255, 255, 255, 3, 2, false},
        {"blend, red and blue swapped", kArgb, kAbgr, true, 255, 255, 255, 255, 3, 2, false},
        {"blend onto ARGB", kArgb, kArgb, true, 255, 255, 255, 255, 1, 4, false},
        {"blend, swapped onto ARGB", kAbgr, kArgb, true, 255, 255, 255, 255, 1, 4, false},
        {"alpha mod", kAbgr, kAbgr, true, 255, 255, 255, 140, 2, 2, false},
        {"colour mod", kAbgr, kAbgr, true, 255, 153, 102, 255, 2, 2, false},
        {"colour and alpha mod, swapped", kArgb, kAbgr, true, 30, 200, 90, 77, 2, 2, false},
        {"colour and alpha mod onto ARGB", kAbgr, kArgb, true, 250, 1, 128, 254, 2, 2, false},
        {"plain copy", kAbgr, kAbgr, false, 255, 255, 255, 255, 5, 1, false},
        {"plain copy, swapped", kArgb, kAbgr, false, 255, 255, 255, 255, 5, 1, false},
        {"cut by the clip", kAbgr, kAbgr, true, 255, 255, 255, 200, 4, 3, true},
        {"cut by the clip, swapped", kArgb, kAbgr, true, 255, 255, 255, 255, 4, 3, true},
        {"over the top-left edge", kAbgr, kAbgr, true, 255, 128, 255, 255, -7, -5, false},
        {"over the bottom-right edge", kArgb, kAbgr, true, 255, 255, 255, 255, 30, 20, false},
        {"blend onto a window's XRGB", kAbgr, kXrgb, true, 255, 255, 255, 255, 3, 2, false},
        {"same order onto XRGB", kArgb, kXrgb, true, 255, 255, 255, 255, 3, 2, true},
        {"modulated onto XRGB", kAbgr, kXrgb, true, 200, 100, 50, 90, 3, 2, false},
        {"plain copy onto XRGB", kAbgr, kXrgb, false, 255, 255, 255, 255, -2, 6, false},
    };
    for (const BlendRows* rows : BlendRows::Available())
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(rows->name) + ": " + c.name);
        Surface src(19, 13, c.src), sdl(37, 27, c.dst), ours(37, 27, c.dst);
        Noise(src, 7, true);
        Noise(sdl, 11, false);
        // Both targets start from the same noise, so a pixel that neither side should touch
        // compares equal and a stray write shows up. Same width and format give the same pitch, so
        // one block copy is enough.
        std::memcpy(ours.s->pixels, sdl.s->pixels, static_cast<std::size_t>(sdl.s->pitch) * sdl.s->h);
        const SDL_Rect clip{6, 5, 11, 7};

        SDL_SetSurfaceBlendMode(src.s, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetSurfaceColorMod(src.s, c.r, c.g, c.b);
        SDL_SetSurfaceAlphaMod(src.s, c.a);
        SDL_SetClipRect(sdl.s, c.clip ? &clip : nullptr);
        // Not const: SDL takes only the position from it and writes the clipped rectangle back, so
        // it is built anew for each case.
        SDL_Rect at{c.x, c.y, src.s->w, src.s->h};
        ASSERT_EQ(SDL_BlitSurface(src.s, nullptr, sdl.s, &at), 0) << SDL_GetError();

        SoftwareBlitter blitter;
        blitter.UseRows(*rows);
        Aim(blitter, ours, c.clip ? &clip : nullptr);
        ASSERT_TRUE(blitter.Copy(ImageOf(src), c.x, c.y, c.blend, c.r, c.g, c.b, c.a));
        std::string first;
        // There is no Flush between the copy and this check, so Copy must have written its pixels
        // by the time it returns.
        EXPECT_EQ(Differences(sdl, ours, first), 0) << first;
    }
}

TEST(SoftwareBlitterTest, FillsMatchSdlsRendererAndAWholeClearWaitsForTheNextDraw)
{
    struct Case {
        const char* name;
        Uint32 dst;
        SDL_Rect rect;
        Uint8 r, g, b, a;
        bool blend, clip;
    };
    // The second rectangle spans x -4 to 20 and y 3 to 32, of which 21 by 24 pixels lie on the
    // target. Alphas 1 and 254 sit next to the ends of the range, where a rounding slip shows. A
    // store does not weigh by alpha but writes it: the translucent one has to leave 100 in the
    // pixels.
    const Case cases[] = {
        {"store", kAbgr, {3, 2, 20, 9}, 10, 200, 30, 255, false, false},
        {"half blend", kAbgr, {-4, 3, 25, 30}, 250, 20, 130, 128, true, false},
        {"faint blend onto ARGB", kArgb, {0, 0, 37, 27}, 90, 91, 92, 1, true, false},
        {"nearly opaque, clipped", kAbgr, {0, 0, 37, 27}, 255, 0, 77, 254, true, true},
        {"translucent store", kArgb, {5, 5, 9, 9}, 1, 2, 3, 100, false, true},
        {"blend onto XRGB", kXrgb, {2, 2, 30, 20}, 40, 180, 220, 77, true, false},
        {"store onto XRGB", kXrgb, {2, 2, 30, 20}, 40, 180, 220, 255, false, true},
    };
    for (const BlendRows* rows : BlendRows::Available())
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(rows->name) + ": " + c.name);
        Surface sdl(37, 27, c.dst), ours(37, 27, c.dst);
        Noise(sdl, 5, false);
        std::memcpy(ours.s->pixels, sdl.s->pixels, static_cast<std::size_t>(sdl.s->pitch) * sdl.s->h);
        const SDL_Rect clip{6, 4, 13, 10};
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(sdl.s);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        SDL_RenderSetClipRect(renderer, c.clip ? &clip : nullptr);
        SDL_SetRenderDrawBlendMode(renderer, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(renderer, &c.rect);
        // The renderer queues its commands, so they are flushed into the surface before the
        // renderer goes. Destroying it leaves the surface, which sdl still owns.
        SDL_RenderFlush(renderer);
        SDL_DestroyRenderer(renderer);

        SoftwareBlitter blitter;
        blitter.UseRows(*rows);
        Aim(blitter, ours, c.clip ? &clip : nullptr);
        blitter.Fill(c.rect, c.r, c.g, c.b, c.a, c.blend);
        blitter.Flush();
        std::string first;
        EXPECT_EQ(Differences(sdl, ours, first), 0) << first;
    }

    // Two whole clears and a blend: the blend lands on the second clear's colour, the first is gone.
    Surface ours(8, 4, kAbgr);
    SoftwareBlitter blitter;
    Aim(blitter, ours, nullptr);
    blitter.Fill(SDL_Rect{0, 0, 8, 4}, 255, 0, 0, 255, false);
    // Larger than the 8 by 4 target on every side, so after clipping it still covers all of it and
    // counts as a whole clear.
    blitter.Fill(SDL_Rect{-2, -2, 20, 20}, 0, 0, 200, 255, false);
    EXPECT_NE(*ours.At(0, 0), 0xffc80000u) << "a whole clear is held back until something else draws";
    // This store covers only 2 by 2 pixels, so the waiting clear has to land first. (5, 3) lies
    // outside it and shows blue 200, 0xffc80000; (1, 1) lies inside and shows green, 0xff00ff00.
    blitter.Fill(SDL_Rect{0, 0, 2, 2}, 0, 255, 0, 255, false);
    EXPECT_EQ(*ours.At(5, 3), 0xffc80000u);
    EXPECT_EQ(*ours.At(1, 1), 0xff00ff00u);

    // An opaque picture over part of a held-back clear: the clear lands only around it, and the
    // frame is the one the clear and then the copy would make.
    for (bool blend : {false, true}) {
        SCOPED_TRACE(blend ? "opaque blend" : "plain copy");
        Surface picture(5, 3, kAbgr), expected(9, 7, kAbgr), got(9, 7, kAbgr);
        Noise(picture, 9, false);
        // With alpha 255 throughout, a blend gives the same pixels as a plain copy, so both rounds
        // may skip the clear under the picture. At (2, 3) it covers x 2 to 6 and y 3 to 5, 15 of
        // the 63 pixels, which leaves 48 for the clear.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) *picture.At(x, y) |= 0xff000000u;
        Noise(got, 4, false);
        SoftwareBlitter reference, lazy;
        Aim(reference, expected, nullptr);
        reference.Fill(SDL_Rect{0, 0, 9, 7}, 1, 2, 3, 255, false);
        // Flushing here forces the full clear before the copy and gives the plain order of draws;
        // the lazy blitter flushes only at the end.
        reference.Flush();
        reference.Copy(ImageOf(picture), 2, 3, blend, 255, 255, 255, 255);
        Aim(lazy, got, nullptr);
        lazy.Fill(SDL_Rect{0, 0, 9, 7}, 1, 2, 3, 255, false);
        lazy.Copy(ImageOf(picture), 2, 3, blend, 255, 255, 255, 255);
        lazy.Flush();
        std::string first;
        EXPECT_EQ(Differences(expected, got, first), 0) << first;
    }
}

TEST(SoftwareBlitterTest, DeclinesWhatItDoesNotReproduce)
{
    bool redLow = true;
    EXPECT_FALSE(SoftwareBlitter::Knows(SDL_PIXELFORMAT_RGB565, redLow));
    // 32 bits a pixel is not enough: BGR888 has red in the low byte and no alpha, and is declined,
    // while kXrgb, with blue there, is accepted.
    EXPECT_FALSE(SoftwareBlitter::Knows(SDL_PIXELFORMAT_BGR888, redLow));
    Surface src(4, 4, kAbgr), target(8, 8, kAbgr);
    Noise(src, 3, true);
    // A snapshot of all 8 * 8 = 64 pixels, to show below that a declined copy wrote nothing: false
    // has to mean the target is untouched.
    const std::vector<std::uint32_t> before(static_cast<std::uint32_t*>(target.s->pixels),
                                            static_cast<std::uint32_t*>(target.s->pixels) + 64);
    SoftwareBlitter blitter;
    EXPECT_FALSE(blitter.Copy(ImageOf(src), 0, 0, true, 255, 255, 255, 255)) << "no target yet";
    Aim(blitter, target, nullptr);
    // A plain copy with modulation goes through SDL's generic converters: the blitter leaves it.
    EXPECT_FALSE(blitter.Copy(ImageOf(src), 0, 0, false, 255, 255, 255, 100));
    EXPECT_FALSE(blitter.Copy(ImageOf(src), 0, 0, false, 10, 255, 255, 255));
    EXPECT_EQ(std::memcmp(before.data(), target.s->pixels, std::size_t{64} * 4), 0);
}

TEST(SoftwareBlitterTest, APremodulatedCopyBlendsAsSdlBlendsTheModulatedPicture)
{
    struct Case {
        const char* name;
        Uint32 src, dst;
        Uint8 r, g, b, a;
    };
    const Case cases[] = {
        {"colour and alpha, same order", kAbgr, kAbgr, 56, 41, 51, 235},
        {"colour only, swapped", kArgb, kAbgr, 250, 242, 224, 255},
        {"alpha only onto ARGB", kAbgr, kArgb, 255, 255, 255, 89},
        {"faint, onto XRGB", kArgb, kXrgb, 26, 18, 26, 1},
    };
    for (const BlendRows* rows : BlendRows::Available())
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(rows->name) + ": " + c.name);
        Surface src(23, 9, c.src), sdl(37, 27, c.dst), ours(37, 27, c.dst);
        Noise(src, 21, true);
        Noise(sdl, 22, false);
        std::memcpy(ours.s->pixels, sdl.s->pixels, static_cast<std::size_t>(sdl.s->pitch) * sdl.s->h);
        SDL_SetSurfaceBlendMode(src.s, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceColorMod(src.s, c.r, c.g, c.b);
        SDL_SetSurfaceAlphaMod(src.s, c.a);
        SDL_Rect at{5, 3, src.s->w, src.s->h};
        ASSERT_EQ(SDL_BlitSurface(src.s, nullptr, sdl.s, &at), 0) << SDL_GetError();

        SoftwareBlitter blitter;
        blitter.UseRows(*rows);
        Aim(blitter, ours, nullptr);
        SoftwareBlitter::Image modulated;
        // The image is made for the target's byte order, so Aim has to come first, or targetRedLow
        // would not describe this target. An opaque texel with red 255 under the first case's 56
        // and 235 becomes red 56 with alpha 235.
        modulated.Premodulate(ImageOf(src), c.r, c.g, c.b, c.a, blitter.targetRedLow());
        // A second round of 56 would turn that red into about 12, so the copy has to decline
        // factors other than 255.
        EXPECT_FALSE(blitter.Copy(modulated, 5, 3, true, c.r, c.g, c.b, c.a)) << "modulated only once";
        ASSERT_TRUE(blitter.Copy(modulated, 5, 3, true, 255, 255, 255, 255));
        std::string first;
        EXPECT_EQ(Differences(sdl, ours, first), 0) << first;
    }
}

// Rows of every length from one pixel to past two of the widest groups, so every group size and
// every leftover count at a row's end is drawn, each draw of every kind, and nothing beside the
// row (the pixels either side of it, the rows above and below) may change.
TEST(SoftwareBlitterTest, EveryRowLengthMatchesSdlAndStaysInsideItsRow)
{
    struct Kind {
        const char* name;
        Uint32 src, dst;
        bool blend;
        Uint8 r, g, b, a;
        bool premodulated;
    };
    const Kind kinds[] = {
        {"blend, same order", kAbgr, kAbgr, true, 255, 255, 255, 255, false},
        {"blend, swapped", kArgb, kAbgr, true, 255, 255, 255, 255, false},
        {"modulated, swapped", kArgb, kAbgr, true, 30, 200, 90, 77, false},
        {"modulated, same order", kAbgr, kAbgr, true, 250, 1, 128, 254, false},
        {"plain copy, swapped", kArgb, kAbgr, false, 255, 255, 255, 255, false},
        {"premodulated", kAbgr, kAbgr, true, 56, 41, 51, 235, true},
    };
    for (const BlendRows* rows : BlendRows::Available())
        for (const Kind& k : kinds)
            for (int w = 1; w <= 19; ++w) {
                SCOPED_TRACE(std::string(rows->name) + ": " + k.name + ", width " + std::to_string(w));
                // Source rows with only translucent texels, so no row is skipped or copied whole.
                Surface src(w, 3, k.src), sdl(w + 4, 5, k.dst), ours(w + 4, 5, k.dst);
                Noise(src, 30 + static_cast<unsigned>(w), true);
                // Alphas run from 1 to 253: (7, 0) gives 1 + 259 % 253 = 7. This replaces the 0
                // and 255 that Noise may have set.
                for (int y = 0; y < 3; ++y)
                    for (int x = 0; x < w; ++x) *src.At(x, y) = (*src.At(x, y) & 0x00ffffffu) | (static_cast<std::uint32_t>(1 + (x * 37 + y * 11) % 253) << 24);
                Noise(sdl, 40 + static_cast<unsigned>(w), false);
                std::memcpy(ours.s->pixels, sdl.s->pixels, static_cast<std::size_t>(sdl.s->pitch) * sdl.s->h);
                SDL_SetSurfaceBlendMode(src.s, k.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
                SDL_SetSurfaceColorMod(src.s, k.r, k.g, k.b);
                SDL_SetSurfaceAlphaMod(src.s, k.a);
                // Leaves a border of two pixels left and right and one row above and below.
                // Differences walks the border too, so a group written past the row's end is
                // caught.
                SDL_Rect at{2, 1, w, 3};
                ASSERT_EQ(SDL_BlitSurface(src.s, nullptr, sdl.s, &at), 0) << SDL_GetError();

                SoftwareBlitter blitter;
                blitter.UseRows(*rows);
                Aim(blitter, ours, nullptr);
                if (k.premodulated) {
                    SoftwareBlitter::Image modulated;
                    modulated.Premodulate(ImageOf(src), k.r, k.g, k.b, k.a, blitter.targetRedLow());
                    ASSERT_TRUE(blitter.Copy(modulated, 2, 1, true, 255, 255, 255, 255));
                } else {
                    ASSERT_TRUE(blitter.Copy(ImageOf(src), 2, 1, k.blend, k.r, k.g, k.b, k.a));
                }
                std::string first;
                EXPECT_EQ(Differences(sdl, ours, first), 0) << first;
            }

    // Fills of every length, blended and stored, against SDL's renderer.
    for (const BlendRows* rows : BlendRows::Available())
        for (bool blend : {false, true})
            for (int w = 1; w <= 19; ++w) {
                SCOPED_TRACE(std::string(rows->name) + (blend ? ": blended fill" : ": stored fill") + ", width " + std::to_string(w));
                Surface sdl(w + 4, 5, kArgb), ours(w + 4, 5, kArgb);
                Noise(sdl, 50 + static_cast<unsigned>(w), false);
                std::memcpy(ours.s->pixels, sdl.s->pixels, static_cast<std::size_t>(sdl.s->pitch) * sdl.s->h);
                const SDL_Rect rect{2, 1, w, 3};
                SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(sdl.s);
                ASSERT_NE(renderer, nullptr) << SDL_GetError();
                SDL_SetRenderDrawBlendMode(renderer, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer, 250, 20, 130, 97);
                SDL_RenderFillRect(renderer, &rect);
                SDL_RenderFlush(renderer);
                SDL_DestroyRenderer(renderer);

                SoftwareBlitter blitter;
                blitter.UseRows(*rows);
                Aim(blitter, ours, nullptr);
                // The rectangle stops short of the edges, so this is never a whole clear that
                // would wait, and the pixels can be compared without a Flush.
                blitter.Fill(rect, 250, 20, 130, 97, blend);
                std::string first;
                EXPECT_EQ(Differences(sdl, ours, first), 0) << first;
            }
}

// The machine's fastest set is the one a blitter draws with unless told otherwise, and the list
// always holds the one-pixel loops to compare the others with.
TEST(SoftwareBlitterTest, DrawsWithTheFastestRowLoopsTheMachineRuns)
{
    // The list starts with the one-pixel loops and ends with the set a blitter takes by default.
    // Where nothing else runs, both are the same entry.
    const std::vector<const BlendRows*> all = BlendRows::Available();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front(), &BlendRows::Scalar());
    EXPECT_EQ(&SoftwareBlitter().rows(), all.back());
#if defined(__x86_64__)
    EXPECT_NE(BlendRows::Sse2(), nullptr) << "every x86-64 processor has SSE2";
    // Avx2 gives null where the processor lacks it, so the two sides have to agree either way:
    // present when supported, absent when not.
    EXPECT_EQ(BlendRows::Avx2() != nullptr, __builtin_cpu_supports("avx2") != 0);
#endif
}
