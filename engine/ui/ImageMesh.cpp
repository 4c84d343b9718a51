/*
 * Builds the vertices and triangles that show a sprite in a rectangle whole, nine-sliced or partly
 * filled. Builders append to the caller's lists instead of clearing them, so indices are offset by
 * the vertices already there. Positions and texture coordinates are derived from fractions of the
 * rectangle, measured from its lower-left corner; Sliced alone needs different fractions for the
 * two. Vertex colours are not set here, as Graphic applies the tint later.
 */
#include "engine/ui/ImageMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/render/Sprite.h"

namespace eng {

namespace {

// Uses one pair of fractions for both position and texture, so a partial shape crops the sprite
// instead of squeezing it. Without a sprite, v is flipped: the top edge (fy = 1) gets v = 0.
Vertex MakeVertex(const Rect& r, const Sprite* sprite, float fx, float fy)
{
    Vertex v;
    v.x = r.x + fx * r.width;
    v.y = r.y + fy * r.height;
    const Vector2 uv = sprite ? sprite->UvAt(fx, fy) : Vector2{fx, 1.0f - fy};
    v.u = uv.x;
    v.v = uv.y;
    return v;
}

// Corners must be given in order around the quad, because the two triangles share the diagonal
// from a to c.
void AddQuad(std::vector<Vertex>& v, std::vector<int>& idx, const Vertex& a, const Vertex& b, const Vertex& c,
             const Vertex& d)
{
    const int base = static_cast<int>(v.size());
    v.insert(v.end(), {a, b, c, d});
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

void ImageMesh::Simple(const Rect& r, const Sprite* s, std::vector<Vertex>& v, std::vector<int>& idx)
{
    AddQuad(v, idx, MakeVertex(r, s, 0, 0), MakeVertex(r, s, 1, 0), MakeVertex(r, s, 1, 1), MakeVertex(r, s, 0, 1));
}

void ImageMesh::Sliced(const Rect& r, const Sprite* s, std::vector<Vertex>& v, std::vector<int>& idx)
{
    if (!s || (s->border().x <= 0 && s->border().y <= 0 && s->border().z <= 0 && s->border().w <= 0)) {
        Simple(r, s, v, idx);
        return;
    }
    const Vector4 b = s->border();  // left, bottom, right, top (sprite pixels)
    const float ppu = s->pixelsPerUnit();
    float left = b.x / ppu, bottom = b.y / ppu, right = b.z / ppu, top = b.w / ppu;
    // Borders too wide for the rectangle shrink in proportion: 40 + 40 in a width of 60 gives k =
    // 0.75, so 30 and 30 with no middle column. The second test keeps the division away from zero.
    if (left + right > r.width && left + right > 0) {
        const float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        const float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const Rect sr = s->rect();
    // Positions and sprite fractions of the four cuts on each axis.
    const float xs[4] = {r.x, r.x + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.y, r.y + bottom, r.yMax() - top, r.yMax()};
    // Fractions use the unshrunk border, so a squeezed corner still shows its whole piece of the
    // sprite: a left border of 10 in a 100 pixel sprite cuts at 0.1.
    const float fx[4] = {0, b.x / sr.width, 1 - b.z / sr.width, 1};
    const float fy[4] = {0, b.y / sr.height, 1 - b.w / sr.height, 1};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // Skips columns and rows without extent, such as a side with no border or a middle
            // used up by shrinking.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            auto at = [&](int xi, int yi) {
                Vertex vert;
                vert.x = xs[xi];
                vert.y = ys[yi];
                const Vector2 uv = s->UvAt(fx[xi], fy[yi]);
                vert.u = uv.x;
                vert.v = uv.y;
                return vert;
            };
            AddQuad(v, idx, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }
}

// Moves one edge of the unit square and keeps the opposite one fixed: horizontal from the right at
// 0.25 sets x0 = 0.75, showing the sprite's right quarter. An origin that doesn't belong to the
// method's axis falls back to bottom or left.
void ImageMesh::FilledLinear(const Rect& r, const Sprite* s, FillMethod method, FillOrigin origin, float amount,
                             std::vector<Vertex>& v, std::vector<int>& idx)
{
    amount = Mathf::Clamp01(amount);
    if (amount <= 0.0f) return;
    float x0 = 0, x1 = 1, y0 = 0, y1 = 1;
    if (method == FillMethod::Vertical) {
        if (origin == FillOrigin::Top) y0 = 1 - amount;
        else y1 = amount;
    } else {
        if (origin == FillOrigin::Right) x0 = 1 - amount;
        else x1 = amount;
    }
    AddQuad(v, idx, MakeVertex(r, s, x0, y0), MakeVertex(r, s, x1, y0), MakeVertex(r, s, x1, y1),
            MakeVertex(r, s, x0, y1));
}

void ImageMesh::FilledRadial(const Rect& r, const Sprite* s, FillOrigin origin, bool clockwise, float amount,
                             std::vector<Vertex>& v, std::vector<int>& idx)
{
    amount = Mathf::Clamp01(amount);
    if (amount <= 0.0f) return;
    // A full turn is just the rectangle, so the plain quad replaces the fan.
    if (amount >= 1.0f) {
        Simple(r, s, v, idx);
        return;
    }
    // Angles measured in the unit square around the centre, counter-clockwise from +x.
    float start = 0;
    switch (origin) {
    case FillOrigin::Bottom: start = -90; break;
    case FillOrigin::Right: start = 0; break;
    case FillOrigin::Top: start = 90; break;
    case FillOrigin::Left: start = 180; break;
    }
    // Positive angles run counter-clockwise, hence the negative sweep for clockwise: from the top
    // (90) at 0.25 it is -90 and ends at 0, the middle of the right edge.
    const float sweep = 360.0f * amount * (clockwise ? -1.0f : 1.0f);
    // Point on the square's boundary in direction a (degrees), as fractions 0..1 of the rect.
    auto edgePoint = [](float deg) {
        const float a = deg * Mathf::Deg2Rad;
        const float dx = std::cos(a), dy = std::sin(a);
        // Stretches the direction until its larger component reaches 0.5, which lands on the
        // square's edge: 45 degrees gives (1, 1). Working in fractions keeps that point on the
        // corner of a rectangle of any proportions.
        const float k = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
        return Vector2{0.5f + dx * k, 0.5f + dy * k};
    };
    std::vector<float> angles{start};
    // Square corners (45, 135, 225, 315) strictly inside the sweep keep the shape's edges straight.
    const float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
    std::vector<float> corners;
    for (int k = -2; k <= 4; ++k) {
        const float c = 45.0f + 90.0f * static_cast<float>(k);
        if (c > lo && c < hi) corners.push_back(c);
    }
    // The fan joins neighbouring points, so corners must follow the sweep: descending for
    // clockwise, ascending otherwise.
    if (clockwise) std::sort(corners.rbegin(), corners.rend());
    else std::sort(corners.begin(), corners.end());
    angles.insert(angles.end(), corners.begin(), corners.end());
    angles.push_back(start + sweep);

    const int centre = static_cast<int>(v.size());
    v.push_back(MakeVertex(r, s, 0.5f, 0.5f));
    for (float a : angles) {
        const Vector2 p = edgePoint(a);
        v.push_back(MakeVertex(r, s, p.x, p.y));
    }
    // N boundary points make N - 1 triangles around the centre. A clockwise quarter from the top
    // has angles 90, 45 and 0, giving two triangles, (0, 1, 2) and (0, 2, 3) in an empty list.
    for (size_t i = 1; i + 1 < angles.size() + 1; ++i)
        idx.insert(idx.end(), {centre, centre + static_cast<int>(i), centre + static_cast<int>(i) + 1});
}

// Adds up absolute triangle areas, so winding doesn't matter and overlaps count twice. A plain 4x2
// quad gives 4 + 4 = 8; leftover indices short of a triangle are ignored.
float ImageMesh::Area(const std::vector<Vertex>& v, const std::vector<int>& idx)
{
    float area = 0;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vertex& a = v[static_cast<size_t>(idx[i])];
        const Vertex& b = v[static_cast<size_t>(idx[i + 1])];
        const Vertex& c = v[static_cast<size_t>(idx[i + 2])];
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

}  // namespace eng
