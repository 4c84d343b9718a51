/*
 * Stores only local position, angles and scale, and derives world values on demand by walking up
 * the parents. The hierarchy itself lives in GameObject and World: parent lookups go through the
 * GameObject, and moves are handed to World::Reparent. World setters convert into the parent's
 * space and then use the local setters, which call Touch to raise the version and notify
 * subclasses.
 */
#include "engine/objects/Transform.h"

#include "engine/core/Log.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/World.h"

#include <algorithm>
#include <cmath>

namespace eng {

Transform::Transform() { mIsTransform = true; }

// Only the local values carry over. The version restarts at 0, and the copy's place in the
// hierarchy is set later by World.
Transform::Transform(const Transform& other)
    : Component(other), mLocalPosition(other.mLocalPosition), mLocalEuler(other.mLocalEuler), mLocalScale(other.mLocalScale)
{
    mIsTransform = true;
}

void Transform::SetLocalPosition(Vector3 p)
{
    mLocalPosition = p;
    Touch();
}

void Transform::SetLocalEulerAngles(Vector3 e)
{
    mLocalEuler = e;
    Touch();
}

void Transform::SetLocalScale(Vector3 s)
{
    mLocalScale = s;
    Touch();
}

Matrix4x4 Transform::localMatrix() const { return Matrix4x4::TRS(mLocalPosition, mLocalEuler, mLocalScale); }

Matrix4x4 Transform::localToWorldMatrix() const
{
    const Transform* p = parent();
    // Nothing is cached, so each call costs one matrix product per ancestor. The parent goes on
    // the left so that the local transform applies first.
    return p ? p->localToWorldMatrix() * localMatrix() : localMatrix();
}

Vector3 Transform::position() const
{
    const Transform* p = parent();
    return p ? p->localToWorldMatrix().MultiplyPoint(mLocalPosition) : mLocalPosition;
}

void Transform::SetPosition(Vector3 worldPosition)
{
    const Transform* p = parent();
    SetLocalPosition(p ? p->worldToLocalMatrix().MultiplyPoint(worldPosition) : worldPosition);
}

Vector3 Transform::eulerAngles() const
{
    const Transform* p = parent();
    return p ? p->eulerAngles() + mLocalEuler : mLocalEuler;
}

void Transform::SetEulerAngles(Vector3 worldEuler)
{
    const Transform* p = parent();
    // Inverse of the sum in eulerAngles: a world z of 45 under a parent at 30 stores 15. Angles
    // are not wrapped to a range.
    SetLocalEulerAngles(p ? worldEuler - p->eulerAngles() : worldEuler);
}

Vector3 Transform::lossyScale() const
{
    const Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), mLocalScale) : mLocalScale;
}

Transform* Transform::parent() const
{
    GameObject* go = gameObject();
    // Null for a root, and also while no GameObject has been assigned yet.
    return go && go->parent() ? go->parent()->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays)
{
    GameObject* go = gameObject();
    GameObject* target = newParent ? newParent->gameObject() : nullptr;
    if (target == go->parent())
        return;
    // The walk starts at the target itself, so parenting an object to itself is refused as well.
    for (GameObject* a = target; a; a = a->parent())
        if (a == go) {
            Log::Error("[Transform::SetParent] " + go->name() + " cannot become a child of itself or its children");
            return;
        }
    // Read before Reparent, because afterwards these getters would go through the new parent.
    const Vector3 worldPos = position();
    const Vector3 worldEuler = eulerAngles();
    const Vector3 worldScale = lossyScale();
    World::Reparent(go, target, -1);
    if (worldPositionStays) {
        if (newParent) {
            const Vector3 ps = newParent->lossyScale();
            // A world scale of 6 under a parent scale of 2 becomes 3. A parent scale near zero
            // cannot be divided out, so the world value is kept.
            auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
            mLocalScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        } else {
            mLocalScale = worldScale;
        }
        SetEulerAngles(worldEuler);
        SetPosition(worldPos);
    }
    Touch();
    OnParentChanged();
}

int Transform::childCount() const { return gameObject()->childCount(); }

Transform* Transform::GetChild(int index) const
{
    GameObject* child = gameObject()->GetChild(index);
    return child ? child->transform() : nullptr;
}

Transform* Transform::Find(std::string_view path) const
{
    GameObject* found = gameObject()->Find(path);
    return found ? found->transform() : nullptr;
}

Transform* Transform::root() const
{
    GameObject* go = gameObject();
    while (go->parent())
        go = go->parent();
    return go->transform();
}

bool Transform::IsChildOf(const Transform* ancestor) const
{
    // Starts at this transform, so it counts as a child of itself; a null ancestor gives false.
    for (const Transform* t = this; t; t = t->parent())
        if (t == ancestor)
            return true;
    return false;
}

int Transform::GetSiblingIndex() const
{
    const GameObject* go = gameObject();
    const auto& list = go->parent() ? go->parent()->children() : World::roots();
    const auto it = std::find(list.begin(), list.end(), go);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index)
{
    // The parent is unchanged, so Reparent only reorders the list and activation is not evaluated.
    GameObject* go = gameObject();
    World::Reparent(go, go->parent(), index);
    Touch();
}

void Transform::SetAsLastSibling()
{
    GameObject* go = gameObject();
    World::Reparent(go, go->parent(), -1);
    Touch();
}

} // namespace eng
