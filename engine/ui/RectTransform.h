#pragma once

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/objects/Transform.h"
#include "engine/render/Rect.h"

namespace eng {

// A UI rectangle placed relative to its parent's rectangle. Anchors (normalised corners in the
// parent's rectangle) say where it is attached; the pivot is the point of the rectangle that sits
// at its position; sizeDelta is its size minus the anchors' span; anchoredPosition is the pivot's
// offset from the anchor reference point. The local position of the Transform stays the truth:
// anchoredPosition is derived from it, so tweens of either move the same thing.
class RectTransform : public Transform {
public:
    RectTransform() = default;
    RectTransform(const RectTransform& other) = default;

    Vector2 anchorMin() const { return mAnchorMin; }
    Vector2 anchorMax() const { return mAnchorMax; }
    Vector2 pivot() const { return mPivot; }
    Vector2 sizeDelta() const { return mSizeDelta; }
    Vector2 anchoredPosition() const;
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;

    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Width and height directly (sizeDelta adjusted for the anchors' span).
    void SetSize(Vector2 size);

    // The rectangle in local space: its corner is at -pivot * size.
    Rect rect() const;
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 out[4]) const;
    // A world point (or canvas point) inside the rectangle?
    bool ContainsWorldPoint(Vector2 world) const;

private:
    // The parent's rectangle (empty at the origin when the parent has none).
    Rect parentRect() const;
    Vector2 AnchorReference(const Rect& parent) const;
    // Runs a change that moves or resizes this rectangle, keeping the anchored positions of it
    // and everything below it.
    template <typename Fn>
    void Relayout(Fn&& change);

    Vector2 mAnchorMin{0.5f, 0.5f};
    Vector2 mAnchorMax{0.5f, 0.5f};
    Vector2 mPivot{0.5f, 0.5f};
    Vector2 mSizeDelta{100.0f, 100.0f};
    // The parent as a RectTransform, looked up again when the parent changes.
    mutable const Transform* mParentFor = nullptr;
    mutable const RectTransform* mParentRect = nullptr;
};

}  // namespace eng
