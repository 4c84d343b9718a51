/*
 * Derives a rectangle from its parent's rectangle, its anchors, pivot and size delta, and converts
 * between anchored and local positions. Only the local position is stored, so setters that change
 * the geometry go through Relayout, which records anchored positions, makes the change and writes
 * them back down the tree. Sizes need no such pass, as rect() works them out from the parent on
 * each call.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/objects/GameObject.h"

namespace eng {

namespace {

// Lists a node before its children. The descent stops at a child that is not a RectTransform, so
// rectangles below such a child are not recorded.
void Collect(RectTransform* rt, std::vector<std::pair<RectTransform*, Vector2>>& out)
{
    out.push_back({rt, rt->anchoredPosition()});
    for (int i = 0; i < rt->childCount(); ++i)
        if (auto* child = dynamic_cast<RectTransform*>(rt->GetChild(i))) Collect(child, out);
}

}  // namespace

template <typename Fn>
void RectTransform::Relayout(Fn&& change)
{
    // Must be gathered before the change: anchoredPosition() is computed from the current anchors,
    // pivot and parent size, and would give other values afterwards.
    std::vector<std::pair<RectTransform*, Vector2>> kept;
    Collect(this, kept);
    change();
    // Parents come before their children, so each child is placed in its parent's new rectangle.
    for (auto& [rt, anchored] : kept) rt->SetAnchoredPosition(anchored);
}

Rect RectTransform::parentRect() const
{
    const Transform* p = parent();
    if (p != mParentFor) {
        mParentFor = p;
        mParentRect = dynamic_cast<const RectTransform*>(p);
    }
    return mParentRect ? mParentRect->rect() : Rect();
}

Vector2 RectTransform::AnchorReference(const Rect& p) const
{
    // The pivot picks the point between the anchors: anchors 0.2 to 0.6 with pivot 0.5 give 0.4,
    // which in a parent from -50 with width 100 is x = -10.
    const float ax = mAnchorMin.x + (mAnchorMax.x - mAnchorMin.x) * mPivot.x;
    const float ay = mAnchorMin.y + (mAnchorMax.y - mAnchorMin.y) * mPivot.y;
    return {p.x + p.width * ax, p.y + p.height * ay};
}

Vector2 RectTransform::anchoredPosition() const
{
    const Vector3 lp = localPosition();
    return Vector2{lp.x, lp.y} - AnchorReference(parentRect());
}

void RectTransform::SetAnchoredPosition(Vector2 v)
{
    const Vector2 p = AnchorReference(parentRect()) + v;
    SetLocalPosition({p.x, p.y, localPosition().z});
}

Rect RectTransform::rect() const
{
    const Rect p = parentRect();
    // With anchors 0 to 1 in a parent 200 wide, a size delta of -20 gives a width of 180.
    const float w = p.width * (mAnchorMax.x - mAnchorMin.x) + mSizeDelta.x;
    const float h = p.height * (mAnchorMax.y - mAnchorMin.y) + mSizeDelta.y;
    return Rect(-mPivot.x * w, -mPivot.y * h, w, h);
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Vector2::Scale(mSizeDelta, mPivot); }

Vector2 RectTransform::offsetMax() const
{
    return anchoredPosition() + Vector2::Scale(mSizeDelta, Vector2{1.0f - mPivot.x, 1.0f - mPivot.y});
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max)
{
    Relayout([&] {
        mAnchorMin = min;
        mAnchorMax = max;
    });
}

void RectTransform::SetPivot(Vector2 v)
{
    Relayout([&] { mPivot = v; });
}

void RectTransform::SetSizeDelta(Vector2 v)
{
    Relayout([&] { mSizeDelta = v; });
}

void RectTransform::SetSize(Vector2 size)
{
    const Rect p = parentRect();
    // Solves rect()'s size formula for the size delta, using the parent's size at this moment; a
    // stretched rectangle still follows later parent changes.
    SetSizeDelta({size.x - p.width * (mAnchorMax.x - mAnchorMin.x), size.y - p.height * (mAnchorMax.y - mAnchorMin.y)});
}

void RectTransform::SetOffsetMin(Vector2 v)
{
    const Vector2 offset = v - offsetMin();
    // Moves the lower-left corner and leaves the upper-right one in place. With pivot 0.5, raising
    // the offset by 10 takes 10 off the size and moves the pivot by 5.
    const Vector2 anchored = anchoredPosition() + Vector2::Scale(offset, Vector2{1.0f - mPivot.x, 1.0f - mPivot.y});
    SetSizeDelta(mSizeDelta - offset);
    SetAnchoredPosition(anchored);
}

void RectTransform::SetOffsetMax(Vector2 v)
{
    const Vector2 offset = v - offsetMax();
    // Here the lower-left corner stays, so the pivot moves by its own share of the growth: 10 more
    // at pivot 0.25 moves it 2.5.
    const Vector2 anchored = anchoredPosition() + Vector2::Scale(offset, mPivot);
    SetSizeDelta(mSizeDelta + offset);
    SetAnchoredPosition(anchored);
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const
{
    const Rect r = rect();
    const Matrix4x4 m = localToWorldMatrix();
    out[0] = m.MultiplyPoint({r.xMin(), r.yMin(), 0});
    out[1] = m.MultiplyPoint({r.xMin(), r.yMax(), 0});
    out[2] = m.MultiplyPoint({r.xMax(), r.yMax(), 0});
    out[3] = m.MultiplyPoint({r.xMax(), r.yMin(), 0});
}

bool RectTransform::ContainsWorldPoint(Vector2 world) const
{
    const Matrix4x4 m = localToWorldMatrix();
    const Rect r = rect();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vector2 c : {r.min(), r.max(), Vector2{r.x, r.yMax()}, Vector2{r.xMax(), r.y}}) {
        const Vector3 w = m.MultiplyPoint({c.x, c.y, 0});
        x0 = std::min(x0, w.x);
        y0 = std::min(y0, w.y);
        x1 = std::max(x1, w.x);
        y1 = std::max(y1, w.y);
    }
    // Rejects most far points before the costlier matrix inverse.
    if (world.x < x0 || world.x > x1 || world.y < y0 || world.y > y1) return false;
    // The upright bounds of a rotated rectangle are larger than the rectangle itself, so the final
    // test is made in local space.
    const Vector3 local = m.inverse().MultiplyPoint({world.x, world.y, 0});
    return r.Contains({local.x, local.y});
}

}  // namespace eng
