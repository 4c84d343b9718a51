/*
 * Draws simple shapes into alpha masks and checks the polygons OutlineTracer returns for them:
 * corners, area, vertex count and which points lie inside. The helpers share one convention: pixel
 * (x, y) covers the square from (x, y) to (x + 1, y + 1), and outlines run along pixel edges.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "OutlineTracer.h"

using baker::OutlineTracer;
using baker::Point;

namespace {

// Starts fully transparent, stored row by row, so pixel (x, y) sits at y * width + x.
OutlineTracer::Mask Blank(int w, int h) {
    OutlineTracer::Mask m;
    m.width = w;
    m.height = h;
    m.alpha.assign(static_cast<size_t>(w) * h, 0);
    return m;
}

// x1 and y1 are exclusive: 5 to 25 fills columns 5 up to 24, which is 20 pixels wide.
void FillRect(OutlineTracer::Mask& m, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) m.alpha[y * m.width + x] = 255;
}

// A pixel is filled when its centre is within the radius, hence the 0.5. The value overwrites what
// was there, so 0 cuts a hole and a low value makes a faint disc.
void FillDisc(OutlineTracer::Mask& m, double cx, double cy, double r, uint8_t value = 255) {
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r) m.alpha[y * m.width + x] = value;
}

// The shoelace formula: cross products of neighbouring corners, with the modulo closing the last
// edge back to the first. The absolute value makes the result independent of the winding
// direction.
double Area(const std::vector<Point>& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Point& u = p[i];
        const Point& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return std::fabs(a) / 2;
}

}  // namespace

TEST(OutlineTracer, RectangleBecomesItsFourCorners) {
    auto mask = Blank(40, 30);
    FillRect(mask, 5, 7, 25, 19);
    const auto paths = OutlineTracer::Trace(mask);
    ASSERT_EQ(paths.size(), 1u);
    ASSERT_EQ(paths[0].size(), 4u);
    EXPECT_DOUBLE_EQ(Area(paths[0]), 20.0 * 12.0);
    // The far corners are at 25 and 19, the outer edges of the last filled pixels, not at 24 and
    // 18.
    for (const Point& p : paths[0]) {
        EXPECT_TRUE(p.x == 5 || p.x == 25) << p.x;
        EXPECT_TRUE(p.y == 7 || p.y == 19) << p.y;
    }
}

TEST(OutlineTracer, DiscOutlineHugsTheShapeWithinTheVertexBudget) {
    auto mask = Blank(140, 140);
    FillDisc(mask, 70, 70, 60);
    const auto paths = OutlineTracer::Trace(mask, 40);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_LE(paths[0].size(), 40u);
    // A lower bound too, so that a coarse polygon cannot pass just by being short.
    EXPECT_GE(paths[0].size(), 12u);
    const double discArea = M_PI * 60 * 60;
    EXPECT_NEAR(Area(paths[0]), discArea, discArea * 0.03);
    // hugging: inside well within the disc, outside well beyond it
    for (int a = 0; a < 360; a += 15) {
        // The probes lie at radius 56 and 64, four pixels either side of the true edge at 60,
        // every 15 degrees.
        const double rad = a * M_PI / 180;
        EXPECT_TRUE(OutlineTracer::Contains(paths[0], 70 + 56 * std::cos(rad), 70 + 56 * std::sin(rad))) << a;
        EXPECT_FALSE(OutlineTracer::Contains(paths[0], 70 + 64 * std::cos(rad), 70 + 64 * std::sin(rad))) << a;
    }
}

TEST(OutlineTracer, SeparateBlobsGetSeparatePathsAndCrumbsAreDropped) {
    auto mask = Blank(200, 100);
    FillDisc(mask, 40, 50, 30);
    FillDisc(mask, 150, 50, 35);
    FillRect(mask, 100, 5, 102, 7);  // a 4-pixel speck of antialiasing dust
    const auto paths = OutlineTracer::Trace(mask, 40);
    ASSERT_EQ(paths.size(), 2u);
    // The budget of 40 is for the whole mask: both paths together must stay within it.
    size_t total = 0;
    for (const auto& p : paths) total += p.size();
    EXPECT_LE(total, 40u);
    // Either blob may come first, so each centre is looked for in both paths.
    EXPECT_TRUE(OutlineTracer::Contains(paths[0], 150, 50) || OutlineTracer::Contains(paths[1], 150, 50));
    EXPECT_TRUE(OutlineTracer::Contains(paths[0], 40, 50) || OutlineTracer::Contains(paths[1], 40, 50));
}

TEST(OutlineTracer, RingKeepsOnlyItsOuterBoundary) {
    auto mask = Blank(100, 100);
    FillDisc(mask, 50, 50, 40);
    // Clears the middle again, leaving a band between radius 20 and 40.
    FillDisc(mask, 50, 50, 20, 0);
    const auto paths = OutlineTracer::Trace(mask);
    ASSERT_EQ(paths.size(), 1u);
    // a tap in the hole of a ring still counts as the ring
    EXPECT_TRUE(OutlineTracer::Contains(paths[0], 50, 50));
}

TEST(OutlineTracer, FaintPixelsAndEmptyMasksGiveNoOutline) {
    auto mask = Blank(50, 50);
    EXPECT_TRUE(OutlineTracer::Trace(mask).empty());
    FillDisc(mask, 25, 25, 20, 40);  // a soft shadow below the alpha threshold
    EXPECT_TRUE(OutlineTracer::Trace(mask).empty());
}

TEST(OutlineTracer, DiagonalNeighboursBelongToOneOutline) {
    auto mask = Blank(20, 20);
    FillRect(mask, 2, 2, 8, 8);
    FillRect(mask, 8, 8, 14, 14);  // touches the first square only at a corner
    const auto paths = OutlineTracer::Trace(mask);
    // Pixels (7, 7) and (8, 8) share just the corner point (8, 8), yet count as connected. The
    // probes below show that the single path encloses both squares.
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_TRUE(OutlineTracer::Contains(paths[0], 4, 4));
    EXPECT_TRUE(OutlineTracer::Contains(paths[0], 11, 11));
}
