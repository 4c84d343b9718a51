/*
 * Turns a sprite into a textured screen quad. WorldCorners places the sprite's local bounds in the
 * world through the transform; WorldBounds and DrawWorld both start from those corners, and
 * DrawWorld projects them through the camera and passes the quad to MaterialPainter.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <vector>

#include "engine/objects/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/MaterialPainter.h"

namespace eng {

void SpriteRenderer::WorldCorners(Vector3 out[4]) const
{
    const Rect b = sprite ? sprite->localBounds() : Rect();
    const Matrix4x4 m = transform()->localToWorldMatrix();
    out[0] = m.MultiplyPoint({b.xMin(), b.yMin(), 0});
    out[1] = m.MultiplyPoint({b.xMax(), b.yMin(), 0});
    out[2] = m.MultiplyPoint({b.xMax(), b.yMax(), 0});
    out[3] = m.MultiplyPoint({b.xMin(), b.yMax(), 0});
}

Rect SpriteRenderer::WorldBounds() const
{
    Vector3 c[4];
    WorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    // Rotation or negative scale can make any corner the extreme one, so all four are compared.
    for (const Vector3& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

void SpriteRenderer::DrawWorld(DrawList& list, const Camera& camera) const
{
    if (!sprite || !sprite->texture() || color.a <= 0.0f) return;
    Vector3 c[4];
    WorldCorners(c);
    // These fractions must follow the corner order of WorldCorners, or the picture would be turned
    // or mirrored on the quad.
    static const float kFx[4] = {0, 1, 1, 0};
    static const float kFy[4] = {0, 0, 1, 1};
    std::vector<Vertex> v(4);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 0; i < 4; ++i) {
        const Vector3 s = camera.WorldToScreenPoint(c[i]);
        const Vector2 uv = sprite->UvAt(kFx[i], kFy[i]);
        v[static_cast<size_t>(i)] = Vertex{s.x, s.y, color, uv.x, uv.y};
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
    // Two triangles sharing the diagonal from bottom-left (0) to top-right (2).
    static const std::vector<int> kQuad = {0, 1, 2, 0, 2, 3};
    MaterialPainter::Draw(list, material.get(), sprite->texture().get(), v, kQuad, Rect(x0, y0, x1 - x0, y1 - y0),
                          color);
}

}  // namespace eng
