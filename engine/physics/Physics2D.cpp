/*
 * Keeps the list of enabled colliders and finds those under a world point. Colliders enter and
 * leave the list through their own enable and disable callbacks, and the queries ask each active
 * one whether it contains the point. FrontmostAt then ranks the hits by a key that mirrors drawing
 * order.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>

#include "engine/objects/Transform.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Renderer.h"

namespace eng {

namespace {
std::vector<PolygonCollider2D*>& Registry()
{
    static std::vector<PolygonCollider2D*> list;
    return list;
}

// Colliders on objects without a renderer sort as order 0, by their registration order.
struct DrawKey {
    int order = 0;
    float z = 0;
    long long serial = 0;
    size_t registration = 0;

    // True when this key is drawn earlier, so behind the other. Larger z is farther away: with
    // equal order, z 5 comes before z 2.
    bool Before(const DrawKey& o) const
    {
        if (order != o.order) return order < o.order;
        if (z != o.z) return z > o.z;
        if (serial != o.serial) return serial < o.serial;
        return registration < o.registration;
    }
};

DrawKey KeyOf(const PolygonCollider2D* c, size_t registration)
{
    DrawKey k;
    k.registration = registration;
    k.z = c->transform()->position().z;
    if (const Renderer* r = c->GetComponent<Renderer>()) {
        k.order = r->sortingOrder;
        k.serial = r->serial();
    }
    return k;
}
}  // namespace

const std::vector<PolygonCollider2D*>& Physics2D::colliders() { return Registry(); }

void Physics2D::Register(PolygonCollider2D* collider)
{
    auto& r = Registry();
    // A repeated registration keeps the first place, while disabling and enabling again moves a
    // collider to the end, which can change who wins a full tie.
    if (std::find(r.begin(), r.end(), collider) == r.end()) r.push_back(collider);
}

void Physics2D::Unregister(PolygonCollider2D* collider) { std::erase(Registry(), collider); }

std::vector<PolygonCollider2D*> Physics2D::OverlapPointAll(Vector2 world)
{
    std::vector<PolygonCollider2D*> out;
    for (PolygonCollider2D* c : Registry())
        if (c->isActiveAndEnabled() && c->OverlapPoint(world)) out.push_back(c);
    return out;
}

PolygonCollider2D* Physics2D::FrontmostAt(Vector2 world)
{
    PolygonCollider2D* best = nullptr;
    DrawKey bestKey;
    const auto& r = Registry();
    for (size_t i = 0; i < r.size(); ++i) {
        PolygonCollider2D* c = r[i];
        if (!c->isActiveAndEnabled()) continue;
        if (!c->OverlapPoint(world)) continue;
        const DrawKey key = KeyOf(c, i);
        // A hit behind the best so far is skipped; otherwise it takes over.
        if (best && key.Before(bestKey)) continue;
        best = c;
        bestKey = key;
    }
    return best;
}

}  // namespace eng
