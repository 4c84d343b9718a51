/*
 * Checks the vertices and triangles that ImageMesh builds for partly filled and nine-sliced
 * images. Each case passes a rectangle and a pair of buffers, then judges the mesh by its bounds,
 * area or cut positions, leaving the vertex order open. Texture coordinates are compared with
 * positions to show that a cut doesn't distort the picture.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/ImageMesh.h"

using namespace eng;

namespace {

// Starts inside out, so the first vertex sets all four sides; an empty vertex list leaves it that
// way, with x0 greater than x1.
struct Bounds {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};

Bounds BoundsOf(const std::vector<Vertex>& v)
{
    Bounds b;
    for (const Vertex& p : v) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

}  // namespace

TEST(ImageMeshTest, HorizontalAndVerticalFillCoverTheirShare)
{
    const Rect r(-100, -50, 200, 100);
    struct Case {
        FillMethod method;
        FillOrigin origin;
        float amount;
        // Follows from the 200x100 rectangle: a quarter from the right is 50 wide, x 50 to 100,
        // and a tenth from the top is 10 high, y 40 to 50.
        Bounds expected;
    };
    const Case cases[] = {
        {FillMethod::Horizontal, FillOrigin::Left, 0.25f, {-100, -50, -50, 50}},
        {FillMethod::Horizontal, FillOrigin::Right, 0.25f, {50, -50, 100, 50}},
        {FillMethod::Vertical, FillOrigin::Bottom, 0.5f, {-100, -50, 100, 0}},
        {FillMethod::Vertical, FillOrigin::Top, 0.1f, {-100, 40, 100, 50}},
        {FillMethod::Horizontal, FillOrigin::Left, 7.0f, {-100, -50, 100, 50}},  // clamped
    };
    for (const Case& c : cases) {
        std::vector<Vertex> v;
        std::vector<int> idx;
        // With no sprite, u runs from 0 to 1 over the whole rectangle, not over the filled part. A
        // quarter from the right starts at x = 50, where u is (50 + 100) / 200 = 0.75.
        ImageMesh::FilledLinear(r, nullptr, c.method, c.origin, c.amount, v, idx);
        const Bounds b = BoundsOf(v);
        EXPECT_NEAR(b.x0, c.expected.x0, 1e-3f);
        EXPECT_NEAR(b.y0, c.expected.y0, 1e-3f);
        EXPECT_NEAR(b.x1, c.expected.x1, 1e-3f);
        EXPECT_NEAR(b.y1, c.expected.y1, 1e-3f);
        // The texture is cut, not squeezed: u follows x.
        for (const Vertex& p : v) EXPECT_NEAR(p.u, (p.x - r.x) / r.width, 1e-5f);
    }
    std::vector<Vertex> v;
    std::vector<int> idx;
    ImageMesh::FilledLinear(r, nullptr, FillMethod::Horizontal, FillOrigin::Left, 0.0f, v, idx);
    EXPECT_TRUE(idx.empty());
}

TEST(ImageMeshTest, RadialFillSweepsFromTheOriginByAngle)
{
    // The area check needs a square: each 45 degree step round the centre cuts off a triangle of
    // 50 * 50 / 2 = 1250, an eighth of 10000. In a longer rectangle the shares would differ.
    const Rect r(0, 0, 100, 100);
    const float full = 100 * 100;
    // Whole octants of a square sweep exact shares of its area.
    for (float amount : {0.125f, 0.25f, 0.5f, 0.625f, 0.75f, 1.0f}) {
        std::vector<Vertex> v;
        std::vector<int> idx;
        ImageMesh::FilledRadial(r, nullptr, FillOrigin::Top, true, amount, v, idx);
        EXPECT_NEAR(ImageMesh::Area(v, idx), full * amount, 0.5f) << amount;
    }
    // A quarter from the top, clockwise, is the top-right quadrant.
    std::vector<Vertex> v;
    std::vector<int> idx;
    ImageMesh::FilledRadial(r, nullptr, FillOrigin::Top, true, 0.25f, v, idx);
    Bounds b = BoundsOf(v);
    EXPECT_NEAR(b.x0, 50, 1e-3f);
    EXPECT_NEAR(b.y0, 50, 1e-3f);
    // Counter-clockwise it is the top-left one.
    v.clear();
    idx.clear();
    ImageMesh::FilledRadial(r, nullptr, FillOrigin::Top, false, 0.25f, v, idx);
    b = BoundsOf(v);
    EXPECT_NEAR(b.x1, 50, 1e-3f);
    EXPECT_NEAR(b.y0, 50, 1e-3f);
    // From the bottom, clockwise: bottom-left quadrant.
    v.clear();
    idx.clear();
    ImageMesh::FilledRadial(r, nullptr, FillOrigin::Bottom, true, 0.25f, v, idx);
    b = BoundsOf(v);
    EXPECT_NEAR(b.x1, 50, 1e-3f);
    EXPECT_NEAR(b.y1, 50, 1e-3f);
    // Nothing at zero.
    v.clear();
    idx.clear();
    ImageMesh::FilledRadial(r, nullptr, FillOrigin::Top, true, 0.0f, v, idx);
    EXPECT_TRUE(idx.empty());
}

TEST(ImageMeshTest, SlicedKeepsCornersAndShrinksBordersThatDoNotFit)
{
    auto sprite = Sprite::Create(Texture::FromPixels(PixelBuffer(100, 100), "panel"), {0.5f, 0.5f},
                                 Vector4(20, 30, 20, 30));
    std::vector<Vertex> v;
    std::vector<int> idx;
    ImageMesh::Sliced(Rect(0, 0, 400, 300), sprite.get(), v, idx);
    // Nine cells of two triangles each.
    EXPECT_EQ(idx.size(), 9u * 6u);
    EXPECT_NEAR(ImageMesh::Area(v, idx), 400 * 300, 0.5f);
    // The cut positions: 20 from the left and right, 30 from the bottom and top.
    std::vector<float> xs, ys;
    for (const Vertex& p : v) {
        xs.push_back(p.x);
        ys.push_back(p.y);
        // These checks are skipped when no vertex has that exact coordinate; the searches after
        // the loop prove that the cuts exist, so both parts are needed.
        if (p.x == 20) {
            EXPECT_NEAR(p.u, 0.2f, 1e-5f);
        }
        if (p.x == 380) {
            EXPECT_NEAR(p.u, 0.8f, 1e-5f);
        }
        if (p.y == 30) {
            EXPECT_NEAR(p.v, 0.7f, 1e-5f);  // 30 up from the bottom = 70 down from the top
        }
    }
    for (float want : {0.0f, 20.0f, 380.0f, 400.0f}) EXPECT_NE(std::find(xs.begin(), xs.end(), want), xs.end()) << want;
    for (float want : {0.0f, 30.0f, 270.0f, 300.0f}) EXPECT_NE(std::find(ys.begin(), ys.end(), want), ys.end()) << want;

    // Narrower than both borders: they shrink in proportion and the middle disappears.
    v.clear();
    idx.clear();
    ImageMesh::Sliced(Rect(0, 0, 20, 300), sprite.get(), v, idx);
    EXPECT_NEAR(ImageMesh::Area(v, idx), 20 * 300, 0.5f);
    // The borders ask for 20 + 20 = 40 in a width of 20, so each is scaled by 20 / 40 to 10 and
    // both cuts meet at x = 10.
    for (const Vertex& p : v) EXPECT_TRUE(p.x == 0 || p.x == 10 || p.x == 20) << p.x;
}
