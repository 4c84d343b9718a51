// Windows of our bilinear stretch against SDL's whole stretch of the same picture, bit for bit:
// enlarged and shrunk, one texel wide or high, windows on every edge of the result and inside it.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/backend/sdl/LinearStretch.h"

using namespace eng;

namespace {

// A source of sw x sh texels is stretched to dw x dh pixels; window is the part of that result to
// compute, in result pixels.
struct Case {
    const char* name;
    int sw, sh, dw, dh;
    SDL_Rect window;
};

// Gives the reference picture. Both surfaces wrap the vectors' memory without copying, so SDL
// writes straight into out, and freeing the surfaces leaves the pixels alone. The source is not
// const because SDL takes a plain pointer.
std::vector<std::uint32_t> SdlStretch(std::vector<std::uint32_t>& source, int sw, int sh, int dw, int dh)
{
    std::vector<std::uint32_t> out(static_cast<std::size_t>(dw) * dh);
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(source.data(), sw, sh, 32, sw * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(out.data(), dw, dh, 32, dw * 4, SDL_PIXELFORMAT_RGBA32);
    EXPECT_EQ(SDL_SoftStretchLinear(from, nullptr, to, nullptr), 0) << SDL_GetError();
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
    return out;
}

}  // namespace

TEST(LinearStretchTest, EveryWindowIsThatPartOfSdlsWholeStretch)
{
    // Bit for bit equality is only asked for where the stretch was matched, so the test stops here
    // otherwise.
    ASSERT_TRUE(LinearStretch::Available()) << "SDL's stretch was not matched on this machine";
    const Case cases[] = {
        {"room enlarged, the screen's part", 205, 154, 256, 192, {74, 3, 108, 189}},
        {"enlarged, whole", 13, 9, 40, 31, {0, 0, 40, 31}},
        {"shrunk, whole", 64, 48, 23, 17, {0, 0, 23, 17}},
        {"shrunk, bottom right corner", 64, 48, 23, 17, {15, 9, 8, 8}},
        {"left and top edges (before the first centre)", 10, 10, 37, 41, {0, 0, 5, 6}},
        {"right and bottom edges (past the last centre)", 10, 10, 37, 41, {30, 35, 7, 6}},
        {"one texel wide", 1, 12, 30, 40, {3, 5, 20, 30}},
        {"one texel high", 12, 1, 30, 40, {0, 0, 30, 40}},
        {"one texel", 1, 1, 9, 9, {2, 2, 4, 4}},
        {"wider, same height", 20, 16, 51, 16, {10, 0, 30, 16}},
        {"a single pixel inside", 31, 29, 97, 83, {48, 40, 1, 1}},
    };
    // A fixed seed makes a failure repeatable; the generator runs on through the cases, so each
    // gets other noise.
    std::mt19937 random(20270102);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint32_t> source(static_cast<std::size_t>(c.sw) * c.sh);
        for (std::uint32_t& t : source) t = random();
        const std::vector<std::uint32_t> whole = SdlStretch(source, c.sw, c.sh, c.dw, c.dh);
        // The filler makes a pixel that Window leaves unwritten show up as a wrong one.
        std::vector<std::uint32_t> window(static_cast<std::size_t>(c.window.w) * c.window.h, 0xdeadbeefu);
        ASSERT_TRUE(LinearStretch::Window(source.data(), c.sw * 4, c.sw, c.sh, c.dw, c.dh, c.window, window.data()));
        int wrong = 0;
        for (int y = 0; y < c.window.h; ++y)
            for (int x = 0; x < c.window.w; ++x) {
                // The window is packed without gaps, while the whole result steps by dw. In the
                // first case window pixel 0,0 is entry 3 * 256 + 74 = 842 of the whole.
                const std::uint32_t want = whole[static_cast<std::size_t>(c.window.y + y) * c.dw + c.window.x + x];
                const std::uint32_t got = window[static_cast<std::size_t>(y) * c.window.w + x];
                // Every mismatch is counted, but only the first three are printed, so a wholly
                // wrong window does not flood the log.
                if (want != got && ++wrong <= 3)
                    ADD_FAILURE() << "pixel " << x << "," << y << " of the window: " << std::hex << got << " not "
                                  << want;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(LinearStretchTest, RefusesWindowsOutsideTheResultAndWritesNothing)
{
    std::vector<std::uint32_t> source(16, 0x11223344u);
    // The result is 8 x 8. The windows start before it, run past it (5 + 4 = 9), are wider than
    // it, or have an empty or negative side.
    const SDL_Rect outside[] = {{-1, 0, 4, 4}, {0, -1, 4, 4}, {5, 0, 4, 4}, {0, 0, 9, 1}, {0, 0, 0, 3}, {2, 2, 3, -1}};
    for (const SDL_Rect& w : outside) {
        std::vector<std::uint32_t> out(64, 7u);
        EXPECT_FALSE(LinearStretch::Window(source.data(), 16, 4, 4, 8, 8, w, out.data(), LinearStretch::Rounding::KeepsFraction))
            << w.x << "," << w.y << " " << w.w << "x" << w.h;
        // out has room for the whole result, so a partial write anywhere in it would show.
        EXPECT_EQ(out, std::vector<std::uint32_t>(64, 7u));
    }
    std::vector<std::uint32_t> out(4);
    // This window lies well inside the result, so it is the width of 70000 that has to be refused.
    EXPECT_FALSE(LinearStretch::Window(source.data(), 16, 4, 4, 70000, 2, SDL_Rect{0, 0, 2, 2}, out.data(),
                                       LinearStretch::Rounding::KeepsFraction));
}
