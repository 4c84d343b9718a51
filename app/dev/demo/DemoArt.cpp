/*
 * Paints the demo's pictures pixel by pixel into a PixelBuffer and turns each buffer into a
 * texture. Shape() fills a polygon, such as one from Star(), RegularPolygon() or LShape(), with
 * the help of Inside() and DistanceToEdges(). Panel() works from a signed distance, and Ring() and
 * Dot() from the distance to the centre. Soft edges come from partial alpha. No state is kept
 * between calls.
 */
#include "DemoArt.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/render/Texture.h"

using eng::Color;
using eng::PixelBuffer;
using eng::Vector2;

namespace {

// Channels are clamped before scaling, so a sum above 1, as the warm light can give, saturates
// instead of wrapping round in the byte. A value of 0.5 becomes 128. The position is not checked
// here; callers loop within the buffer's size.
void Put(PixelBuffer& px, int x, int y, Color c)
{
    std::uint8_t* p = px.At(x, y);
    p[0] = static_cast<std::uint8_t>(std::lround(eng::Mathf::Clamp01(c.r) * 255.0f));
    p[1] = static_cast<std::uint8_t>(std::lround(eng::Mathf::Clamp01(c.g) * 255.0f));
    p[2] = static_cast<std::uint8_t>(std::lround(eng::Mathf::Clamp01(c.b) * 255.0f));
    p[3] = static_cast<std::uint8_t>(std::lround(eng::Mathf::Clamp01(c.a) * 255.0f));
}

// Even-odd test: each edge crossed by a ray to the right flips the answer. In a square from 0 to
// 10, the point (5, 5) crosses only the right edge and is inside. Edges whose ends lie on the same
// side of y are skipped, which also keeps a horizontal edge from dividing by zero. Starting j at
// the last point closes the polygon.
bool Inside(const std::vector<Vector2>& poly, float x, float y)
{
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vector2 a = poly[i], b = poly[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

float DistanceToEdges(const std::vector<Vector2>& poly, float x, float y)
{
    float best = 1e30f;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vector2 a = poly[j], b = poly[i];
        const Vector2 ab = b - a, ap = Vector2{x, y} - a;
        // Clamping t keeps the nearest point on the segment. For an edge from (0, 0) to (10, 0)
        // and the point (13, 4), t is cut from 1.3 to 1 and the distance is 5. The lower limit on
        // the divisor covers two equal points in a row.
        const float t = eng::Mathf::Clamp01(Vector2::Dot(ap, ab) / std::max(1e-6f, ab.sqrMagnitude()));
        best = std::min(best, (ap - ab * t).magnitude());
    }
    return best;
}

// Folding around the centre lets one corner stand for all four. In a 100 by 100 box with radius
// 20, the point (50, 3) has qx -30 and qy 17, which gives 17 - 20 = -3: three pixels inside the
// edge.
float RoundedRectDistance(float x, float y, float w, float h, float r)
{
    // Signed distance to a rounded rectangle, negative inside.
    const float qx = std::fabs(x - w * 0.5f) - (w * 0.5f - r);
    const float qy = std::fabs(y - h * 0.5f) - (h * 0.5f - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

}  // namespace

std::shared_ptr<eng::Texture> DemoArt::Room()
{
    const int W = 2048, H = 1536;
    PixelBuffer px(W, H);
    const float horizon = 900.0f;  // wall above, floor below (y down)
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const float fx = static_cast<float>(x) / W;
            Color c;
            if (y < horizon) {
                const float t = static_cast<float>(y) / horizon;
                c = Color(0.62f - 0.1f * t, 0.52f - 0.08f * t, 0.44f - 0.05f * t);
                // Wallpaper stripes.
                if ((x / 64) % 2 == 0) c = c * Color(0.95f, 0.95f, 0.97f);
                // A window of cool light.
                if (x > 1250 && x < 1700 && y > 160 && y < 640) {
                    // Offsets wrap at 225 across and 240 down, so a 14-pixel bar starts each of
                    // the two by two panes.
                    const bool frame = (x - 1250) % 225 < 14 || (y - 160) % 240 < 14;
                    c = frame ? Color(0.35f, 0.25f, 0.2f) : Color(0.6f, 0.75f, 0.9f);
                }
            } else {
                // Boards converge towards a vanishing point above the middle.
                const float depth = (static_cast<float>(y) - horizon) / (H - horizon);
                // The divisor grows from 0.3 at the horizon to 1 at the bottom, so a board is
                // about 51 pixels wide far away and 171 close up.
                const float u = (fx - 0.5f) / (0.3f + 0.7f * depth);
                // Rounding down, not towards zero, keeps the boards on either side of the middle
                // from merging into one of double width.
                const int board = static_cast<int>(std::floor(u * 12.0f));
                // Boards left of the middle have negative numbers and so remainders down to -2,
                // which puts the shade between 0.75 and 0.95.
                const float shade = 0.85f + 0.1f * static_cast<float>((board * 7) % 3) / 2.0f;
                c = Color(0.45f * shade, 0.3f * shade, 0.18f * shade) * Color(0.7f + 0.3f * depth, 0.7f + 0.3f * depth, 0.7f + 0.3f * depth);
                if (std::fabs(u * 12.0f - std::round(u * 12.0f)) < 0.03f) c = c * Color(0.6f, 0.6f, 0.6f);
            }
            // Warm light pool and vignette.
            const float dx = (fx - 0.3f), dy = (static_cast<float>(y) / H - 0.6f);
            // Distances are fractions of the picture. The glow peaks at 0.25 and fades outwards,
            // while the vignette below falls from 1 in the centre to 0.6 in the corners.
            const float warm = std::exp(-(dx * dx + dy * dy) * 6.0f) * 0.25f;
            c = Color(c.r + warm, c.g + warm * 0.7f, c.b + warm * 0.3f);
            const float vx = fx - 0.5f, vy = static_cast<float>(y) / H - 0.5f;
            const float vig = 1.0f - 0.8f * (vx * vx + vy * vy);
            c = c * Color(vig, vig, vig);
            c.a = 1.0f;
            Put(px, x, y, c);
        }
    }
    // A table on the left as a big dark shape.
    for (int y = 820; y < 1180; ++y)
        for (int x = 180; x < 900; ++x) {
            // The table is painted over finished pixels, so it gets neither the glow nor the
            // vignette.
            const bool top = y < 880;
            const bool leg = (x < 230 || x > 850) && y >= 880;
            if (top || leg) Put(px, x, y, top ? Color(0.3f, 0.18f, 0.1f) : Color(0.22f, 0.13f, 0.08f));
        }
    return eng::Texture::FromPixels(std::move(px), "demo_room");
}

std::shared_ptr<eng::Texture> DemoArt::Shape(int w, int h, const std::vector<Vector2>& poly, Color fill)
{
    PixelBuffer px(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The samples inside the polygon set the alpha: three of four give 0.75, which smooths
            // the slanted edges.
            int hits = 0;
            for (int s = 0; s < 4; ++s) {
                const int column = s % 2, row = s / 2; // four samples, two by two
                const float sx = static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(column);
                const float sy = static_cast<float>(y) + 0.25f + 0.5f * static_cast<float>(row);
                if (Inside(poly, sx, sy)) ++hits;
            }
            if (hits == 0) continue;
            const float d = DistanceToEdges(poly, x + 0.5f, y + 0.5f);
            const float shade = 0.75f + 0.25f * static_cast<float>(h - y) / static_cast<float>(h);
            // Only covered pixels get here, so the 6-pixel outline grows inwards from the edge.
            // The fill darkens from full colour at the top to about 0.75 at the bottom.
            Color c = d < 6.0f ? fill * Color(0.45f, 0.45f, 0.45f) : fill * Color(shade, shade, shade);
            c.a = static_cast<float>(hits) / 4.0f;
            Put(px, x, y, c);
        }
    }
    return eng::Texture::FromPixels(std::move(px), "demo_shape");
}

std::shared_ptr<eng::Texture> DemoArt::Panel(int size, int radius, Color fill, Color border)
{
    PixelBuffer px(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = RoundedRectDistance(x + 0.5f, y + 0.5f, static_cast<float>(size), static_cast<float>(size),
                                                static_cast<float>(radius));
            if (d > 0.5f) continue;
            // Alpha runs from 1 at half a pixel inside the edge to 0 at half a pixel outside, with
            // 0.5 on the edge itself. It is multiplied into the colour's own alpha, so translucent
            // colours stay so.
            const float a = eng::Mathf::Clamp01(0.5f - d);
            Color c = d > -6.0f ? border : fill;
            c.a *= a;
            Put(px, x, y, c);
        }
    return eng::Texture::FromPixels(std::move(px), "demo_panel");
}

std::shared_ptr<eng::Texture> DemoArt::Ring(int size, float thickness, Color color)
{
    PixelBuffer px(size, size);
    // The outer radius stops one pixel short of the box, which leaves room for the soft edge.
    const float c = size * 0.5f, outer = size * 0.5f - 1.0f, inner = outer - thickness;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
            // One ramp fades the outer edge and the other the inner. With size 100 and thickness
            // 10 the radii are 49 and 39, and a pixel at distance 39 gets 1 * 0.5.
            const float a = eng::Mathf::Clamp01(outer - d + 0.5f) * eng::Mathf::Clamp01(d - inner + 0.5f);
            if (a > 0) Put(px, x, y, color.WithAlpha(color.a * a));
        }
    return eng::Texture::FromPixels(std::move(px), "demo_ring");
}

std::shared_ptr<eng::Texture> DemoArt::Dot(int size)
{
    PixelBuffer px(size, size);
    const float c = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x + 0.5f - c, y + 0.5f - c) / c;
            const float a = eng::Mathf::Clamp01(1.0f - d);
            // Squaring makes the dot fall off faster: halfway out the alpha is 0.25. Fully clear
            // pixels are written white too, so texture filtering doesn't pull in a dark rim.
            Put(px, x, y, Color(1, 1, 1, a * a));
        }
    return eng::Texture::FromPixels(std::move(px), "demo_dot");
}

std::vector<Vector2> DemoArt::Star(float size, int points, float inner)
{
    std::vector<Vector2> out;
    const float c = size * 0.5f, r = size * 0.48f;
    // Even steps are tips and odd ones notches, starting at the top because y points down. With
    // size 100, 5 points and inner 0.4, the step is 36 degrees, the radii are 48 and 19.2, and the
    // first tip is at (50, 2).
    for (int i = 0; i < points * 2; ++i) {
        const float a = -eng::Mathf::PI / 2 + eng::Mathf::PI * static_cast<float>(i) / points;
        const float rr = i % 2 == 0 ? r : r * inner;
        out.push_back({c + std::cos(a) * rr, c + std::sin(a) * rr});
    }
    return out;
}

// The first corner is at the top. Size 100 with 4 sides gives (50, 2), (98, 50), (50, 98) and (2,
// 50), a square on its tip.
std::vector<Vector2> DemoArt::RegularPolygon(float size, int sides)
{
    std::vector<Vector2> out;
    const float c = size * 0.5f, r = size * 0.48f;
    for (int i = 0; i < sides; ++i) {
        const float a = -eng::Mathf::PI / 2 + 2 * eng::Mathf::PI * static_cast<float>(i) / sides;
        out.push_back({c + std::cos(a) * r, c + std::sin(a) * r});
    }
    return out;
}

// A concave outline, which the even-odd test in Inside() handles. At size 100 the upright spans x
// 5 to 40 and the foot y 60 to 95.
std::vector<Vector2> DemoArt::LShape(float s)
{
    return {{s * 0.05f, s * 0.05f}, {s * 0.4f, s * 0.05f}, {s * 0.4f, s * 0.6f}, {s * 0.95f, s * 0.6f},
            {s * 0.95f, s * 0.95f}, {s * 0.05f, s * 0.95f}};
}
