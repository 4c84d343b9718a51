/*
 * Keeps the list of enabled graphics and turns each graphic's local mesh into screen-space
 * triangles. DrawInCanvas asks the subclass for its mesh through PopulateMesh, moves it by the
 * rectangle's matrix and the canvas scale, tints it and hands it to MaterialPainter. The rectangle
 * and canvas lookups are cached in mutable fields, so const methods write to them.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/objects/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/MaterialPainter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {
std::vector<Graphic*>& Registry()
{
    static std::vector<Graphic*> list;
    return list;
}
}  // namespace

const std::vector<Graphic*>& Graphic::all() { return Registry(); }

void Graphic::OnEnable()
{
    auto& r = Registry();
    // Enabling twice must not list a graphic twice.
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void Graphic::OnDisable() { std::erase(Registry(), this); }

RectTransform* Graphic::rectTransform() const
{
    // The object's Transform may be swapped for a RectTransform after this was added.
    if (transform() != mRectFor) {
        // A failed cast is cached as well, so a plain Transform costs one dynamic_cast, not one
        // per call.
        mRectFor = transform();
        mRect = dynamic_cast<RectTransform*>(transform());
    }
    return mRect;
}

Canvas* Graphic::rootCanvas() const
{
    if (Canvas* c = mCanvas.Get()) {
        const GameObject* target = c->gameObject();
        const GameObject* go = gameObject();
        while (go && go != target) go = go->parent();
        // Still above us, and nothing above it (a canvas added higher up later is rare; a
        // reparent is caught by the walk).
        if (go && !target->parent()) return c;
    }
    // The walk runs on to the top, so a nested canvas is overwritten by one above it.
    Canvas* found = nullptr;
    for (const GameObject* go = gameObject(); go; go = go->parent())
        if (Canvas* c = go->GetComponent<Canvas>()) found = c;
    mCanvas = found;
    return found;
}

bool Graphic::Raycast(Vector2 canvasPoint) const
{
    const RectTransform* rt = rectTransform();
    return rt != nullptr && rt->ContainsWorldPoint(canvasPoint);
}

void Graphic::DrawInCanvas(DrawList& list, const CanvasDrawContext& ctx) const
{
    const RectTransform* rt = rectTransform();
    const float alpha = color.a * ctx.alpha;
    if (!rt || alpha <= 0.0f) return;
    std::vector<Vertex> v;
    std::vector<int> idx;
    PopulateMesh(v, idx);
    // A spotlight goes on even with an empty mesh; the painter still gets the rectangle's area.
    const bool spotlight = material && material->kind() == MaterialKind::Spotlight;
    if (!spotlight && (v.empty() || idx.empty())) return;

    const Matrix4x4 m = rt->localToWorldMatrix();
    const Color tint = color.WithAlpha(alpha);
    for (Vertex& vert : v) {
        const Vector3 w = m.MultiplyPoint({vert.x, vert.y, 0});
        // World position equals canvas position, so scaling gives pixels: x 540 at scale 0.5 lands
        // on 270.
        vert.x = w.x * ctx.scaleFactor;
        vert.y = w.y * ctx.scaleFactor;
        vert.color = vert.color * tint;
    }
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    // Taking the extremes of all four corners keeps the area upright when the rectangle is rotated
    // or flipped.
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Vector3& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    const Rect area(x0 * ctx.scaleFactor, y0 * ctx.scaleFactor, (x1 - x0) * ctx.scaleFactor, (y1 - y0) * ctx.scaleFactor);
    MaterialPainter::Draw(list, material.get(), mainTexture(), v, idx, area, tint);
}

}  // namespace eng
