#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/input/PointerDispatcher.h"
#include "engine/objects/GameObject.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasElement.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {

std::vector<Canvas*>& Registry()
{
    static std::vector<Canvas*> list;
    return list;
}

const Canvas* RootCanvasOf(const Canvas* c)
{
    const Canvas* root = c;
    for (GameObject* go = c->gameObject()->parent(); go; go = go->parent())
        if (Canvas* p = go->GetComponent<Canvas>()) root = p;
    return root;
}

bool HasOwnCanvas(const GameObject* go)
{
    const Canvas* c = go->GetComponent<Canvas>();
    return c && c->enabled();
}

void DrawTree(const GameObject* go, DrawList& list, CanvasDrawContext ctx, bool isRoot)
{
    if (!go->activeInHierarchy()) return;
    if (!isRoot && HasOwnCanvas(go)) return;  // a nested canvas draws itself in its own turn
    for (CanvasGroup* g : go->GetComponents<CanvasGroup>())
        if (g->enabled()) ctx.alpha *= g->alpha;
    if (ctx.alpha <= 0.0f) return;
    for (int i = 0; i < go->componentCount(); ++i) {
        Component* c = go->ComponentAt(i);
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* element = dynamic_cast<CanvasElement*>(c)) element->DrawInCanvas(list, ctx);
    }
    for (GameObject* child : go->children()) DrawTree(child, list, ctx, false);
}

GameObject* RaycastTree(GameObject* go, Vector2 point, bool isRoot)
{
    if (!go->activeInHierarchy()) return nullptr;
    if (!isRoot && HasOwnCanvas(go)) return nullptr;
    for (CanvasGroup* g : go->GetComponents<CanvasGroup>())
        if (g->enabled() && !g->blocksRaycasts) return nullptr;
    const auto& children = go->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (GameObject* hit = RaycastTree(*it, point, false)) return hit;
    for (Graphic* g : go->GetComponents<Graphic>())
        if (g->isActiveAndEnabled() && g->raycastTarget && g->Raycast(point)) return go;
    return nullptr;
}

}  // namespace

void Canvas::Awake()
{
    RenderPipeline::SetOverlayPass(&Canvas::DrawAll);
    PointerDispatcher::SetUiRaycast(&Canvas::RaycastAll);
}

void Canvas::OnEnable()
{
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
    Refresh();
}

void Canvas::OnDisable() { std::erase(Registry(), this); }

std::vector<Canvas*> Canvas::allCanvases()
{
    std::vector<Canvas*> out = Registry();
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

void Canvas::Refresh()
{
    const Canvas* root = RootCanvasOf(this);
    if (root != this) {
        mScaleFactor = root->mScaleFactor;
        mSize = root->mSize;
        return;
    }
    const float sw = static_cast<float>(Screen::width());
    const float sh = static_cast<float>(Screen::height());
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    const float scale = scaler ? scaler->ScaleFor(sw, sh) : 1.0f;
    const Vector2 size{sw / scale, sh / scale};
    auto* rt = dynamic_cast<RectTransform*>(transform());
    mScaleFactor = scale;
    if (!rt) {
        mSize = size;
        return;
    }
    if (size == mSize && rt->sizeDelta() == size && rt->pivot() == Vector2{0.5f, 0.5f}) return;
    mSize = size;
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetPosition({size.x * 0.5f, size.y * 0.5f, 0.0f});
}

void Canvas::DrawAll(DrawList& list)
{
    for (Canvas* c : allCanvases()) {
        if (!c->isActiveAndEnabled()) continue;
        c->Refresh();
        CanvasDrawContext ctx;
        ctx.canvas = c;
        ctx.scaleFactor = c->mScaleFactor;
        ctx.alpha = CanvasGroup::AlphaOf(c->gameObject()->parent());
        DrawTree(c->gameObject(), list, ctx, true);
    }
}

GameObject* Canvas::RaycastAll(Vector2 screen)
{
    std::vector<Canvas*> canvases = allCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* c = *it;
        if (!c->isActiveAndEnabled()) continue;
        c->Refresh();
        if (!CanvasGroup::BlocksRaycastsAt(c->gameObject()->parent())) continue;
        if (GameObject* hit = RaycastTree(c->gameObject(), c->ScreenToCanvas(screen), true)) return hit;
    }
    return nullptr;
}

}  // namespace eng
