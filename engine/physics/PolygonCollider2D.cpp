/*
 * Stores outlines in local units and tests points against them. Both setters refresh the cached
 * bounds, which the tests use to reject points early. OverlapPoint brings a world point into local
 * space and leaves the even-odd test to OverlapLocalPoint.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <algorithm>

#include "engine/objects/Transform.h"
#include "engine/physics/Physics2D.h"

namespace eng {

const std::vector<Vector2>& PolygonCollider2D::GetPath(int index) const
{
    // A bad index yields this shared empty path, so the returned reference is valid either way.
    static const std::vector<Vector2> none;
    return index >= 0 && index < pathCount() ? mPaths[static_cast<size_t>(index)] : none;
}

void PolygonCollider2D::SetPath(int index, std::vector<Vector2> points)
{
    if (index < 0) return;
    // Setting path 3 on an empty collider creates paths 0 to 2 empty; the overlap test skips them.
    if (index >= pathCount()) mPaths.resize(static_cast<size_t>(index) + 1);
    mPaths[static_cast<size_t>(index)] = std::move(points);
    RecomputeBounds();
}

void PolygonCollider2D::SetPaths(std::vector<std::vector<Vector2>> paths)
{
    mPaths = std::move(paths);
    RecomputeBounds();
}

void PolygonCollider2D::RecomputeBounds()
{
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const auto& path : mPaths) {
        for (const Vector2& p : path) {
            // The first point seeds the box, so the origin is not included by accident; with no
            // points the box stays zero.
            if (!any) {
                x0 = x1 = p.x;
                y0 = y1 = p.y;
                any = true;
            }
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    }
    mBounds = Rect(x0, y0, x1 - x0, y1 - y0);
}

bool PolygonCollider2D::OverlapLocalPoint(Vector2 p) const
{
    if (mPaths.empty() || !mBounds.Contains(p)) return false;
    bool inside = false;
    for (const auto& path : mPaths) {
        const size_t n = path.size();
        if (n < 3) continue;
        // j trails i and starts at the last point, which closes the path without repeating its
        // first point.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const Vector2& a = path[i];
            const Vector2& b = path[j];
            // Only edges that cross the point's height count, so b.y - a.y is never zero here. For
            // a square from (0,0) to (2,2) and the point (1,1), the right edge toggles and the
            // left does not, leaving it inside.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
    }
    return inside;
}

bool PolygonCollider2D::OverlapPoint(Vector2 world) const
{
    if (mPaths.empty()) return false;
    const Matrix4x4 m = transform()->localToWorldMatrix();
    // Cheap rejection against the world box of the outline before inverting the matrix.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    // All four corners are needed because rotation can make any of them the extreme one.
    for (Vector2 c : {mBounds.min(), mBounds.max(), Vector2{mBounds.x, mBounds.yMax()}, Vector2{mBounds.xMax(), mBounds.y}}) {
        const Vector3 w = m.MultiplyPoint({c.x, c.y, 0});
        x0 = std::min(x0, w.x);
        y0 = std::min(y0, w.y);
        x1 = std::max(x1, w.x);
        y1 = std::max(y1, w.y);
    }
    if (world.x < x0 || world.x > x1 || world.y < y0 || world.y > y1) return false;
    const Vector3 local = m.inverse().MultiplyPoint({world.x, world.y, m.GetPosition().z});
    return OverlapLocalPoint({local.x, local.y});
}

void PolygonCollider2D::OnEnable() { Physics2D::Register(this); }
void PolygonCollider2D::OnDisable() { Physics2D::Unregister(this); }

}  // namespace eng
