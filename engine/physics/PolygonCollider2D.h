#pragma once

#include <vector>

#include "engine/core/Vector2.h"
#include "engine/objects/Component.h"
#include "engine/render/Rect.h"

namespace eng {

// The outline of an object as one or more closed paths in the object's local units (around its
// position, before rotation and scale). A point is inside by the even-odd rule over all paths,
// so a second path inside the first makes a hole. A disabled collider is invisible to taps.
class PolygonCollider2D : public Component {
public:
    PolygonCollider2D() = default;
    PolygonCollider2D(const PolygonCollider2D& other) = default;

    int pathCount() const { return static_cast<int>(mPaths.size()); }
    const std::vector<Vector2>& GetPath(int index) const;
    void SetPath(int index, std::vector<Vector2> points);
    void SetPaths(std::vector<std::vector<Vector2>> paths);
    const std::vector<std::vector<Vector2>>& paths() const { return mPaths; }

    bool OverlapLocalPoint(Vector2 local) const;
    bool OverlapPoint(Vector2 world) const;
    Rect localBounds() const { return mBounds; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void RecomputeBounds();

    std::vector<std::vector<Vector2>> mPaths;
    Rect mBounds;
};

}  // namespace eng
