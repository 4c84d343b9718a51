#pragma once

#include <vector>

#include "engine/core/Vector2.h"

namespace eng {

class PolygonCollider2D;

// Point queries over the enabled colliders.
class Physics2D {
public:
    static std::vector<PolygonCollider2D*> OverlapPointAll(Vector2 world);
    // The collider under the point that is drawn on top: highest sorting order of the object's
    // renderer, then nearest depth, then the one drawn last. Null when none.
    static PolygonCollider2D* FrontmostAt(Vector2 world);

    static const std::vector<PolygonCollider2D*>& colliders();
    static void Register(PolygonCollider2D* collider);
    static void Unregister(PolygonCollider2D* collider);
};

}  // namespace eng
