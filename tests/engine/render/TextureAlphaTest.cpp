// The alpha a released texture keeps reads back exactly as the pixels had it, in any order, and
// takes little room for the shapes pictures have.
#include "engine/render/TextureAlpha.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <random>

using eng::PixelBuffer;
using eng::TextureAlpha;

namespace {

PixelBuffer WithAlpha(int w, int h, const std::function<std::uint8_t(int, int)>& alpha)
{
    PixelBuffer px(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px.At(x, y)[3] = alpha(x, y);
    return px;
}

}  // namespace

TEST(TextureAlphaTest, ReadsBackEveryPixelAndKeepsLittleForPictureShapes)
{
    std::mt19937 rng(7);
    std::vector<std::uint8_t> noise(std::size_t{300} * 40);
    for (auto& b : noise) b = static_cast<std::uint8_t>(rng());
    struct Case {
        const char* what;
        int w, h;
        std::function<std::uint8_t(int, int)> alpha;
        std::size_t maxBytes;  // what the plane may keep
    };
    const Case cases[] = {
        {"all clear", 64, 64, [](int, int) { return 0; }, 64 * 64 / 8},
        // A disc with a soft rim: clear, a ramp, opaque, a ramp, clear on each row.
        {"soft disc", 120, 120,
         [](int x, int y) {
             const float d = std::hypot(x - 60.f, y - 60.f);
             return d < 40 ? 255 : d > 44 ? 0 : static_cast<std::uint8_t>(255 * (44 - d) / 4);
         },
         120 * 120 / 4},
        // Runs longer than a run can count (256) and rows that end in the middle of one.
        {"long rows", 700, 3, [](int x, int) { return x < 520 ? 0 : 200; }, 700 * 3 / 2},
        {"single pixel", 1, 1, [](int, int) { return 77; }, 16},
        {"noise", 300, 40, [&](int x, int y) { return noise[static_cast<std::size_t>(y) * 300 + static_cast<std::size_t>(x)]; }, std::size_t{300} * 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PixelBuffer px = WithAlpha(c.w, c.h, c.alpha);
        const TextureAlpha alpha(px);
        const std::size_t count = static_cast<std::size_t>(c.w) * c.h;
        std::vector<std::size_t> order(count);
        std::iota(order.begin(), order.end(), 0);
        for (int pass = 0; pass < 2; ++pass) {
            int wrong = 0;
            for (std::size_t i : order)
                if (alpha.At(i) != px.rgba[i * 4 + 3] && ++wrong < 4)
                    ADD_FAILURE() << "pixel " << i << " reads " << int(alpha.At(i)) << ", was " << int(px.rgba[i * 4 + 3]);
            EXPECT_EQ(wrong, 0) << (pass == 0 ? "in row order" : "in random order");
            std::shuffle(order.begin(), order.end(), rng);
        }
        EXPECT_LE(alpha.Bytes(), c.maxBytes);
    }
}
