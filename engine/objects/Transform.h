#pragma once
// Position, rotation and scale of a GameObject relative to its parent, and the way to reach the
// hierarchy. Local position has depth in z; rotation is Euler degrees (z turns in the 2D plane);
// a negative scale component mirrors.
#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector3.h"
#include "engine/objects/Component.h"

#include <cstdint>
#include <string_view>

namespace eng {

class Transform : public Component {
public:
    Transform();
    Transform(const Transform& other);

    Vector3 localPosition() const { return mLocalPosition; }
    void SetLocalPosition(Vector3 p);
    Vector3 localEulerAngles() const { return mLocalEuler; }
    void SetLocalEulerAngles(Vector3 e);
    Vector3 localScale() const { return mLocalScale; }
    void SetLocalScale(Vector3 s);

    Vector3 position() const;
    void SetPosition(Vector3 worldPosition);
    // Sum of the Euler angles up the hierarchy (exact for rotations about z, which is what 2D uses).
    Vector3 eulerAngles() const;
    void SetEulerAngles(Vector3 worldEuler);
    Vector3 lossyScale() const;
    void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }

    Matrix4x4 localMatrix() const;
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(Vector3 local) const { return localToWorldMatrix().MultiplyPoint(local); }
    Vector3 InverseTransformPoint(Vector3 world) const { return worldToLocalMatrix().MultiplyPoint(world); }
    Vector3 TransformVector(Vector3 local) const { return localToWorldMatrix().MultiplyVector(local); }

    Transform* parent() const;
    // worldPositionStays keeps the world position, rotation and scale; otherwise the local values
    // are kept. Null makes the object a root. Refused (logged) when it would make a cycle.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    Transform* Find(std::string_view path) const;
    Transform* root() const;
    bool IsChildOf(const Transform* ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Increases whenever this transform's local values or its place in the hierarchy change.
    uint32_t version() const { return mVersion; }

protected:
    // For subclasses that derive layout from the parent (UI rectangles).
    virtual void OnParentChanged() {}
    virtual void OnLocalChanged() {}
    void Touch() { ++mVersion; OnLocalChanged(); }

private:
    friend class GameObject;
    Vector3 mLocalPosition;
    Vector3 mLocalEuler;
    Vector3 mLocalScale{1, 1, 1};
    uint32_t mVersion = 0;
};

} // namespace eng
