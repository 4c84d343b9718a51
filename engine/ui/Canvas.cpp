/*
 * Keeps a registry of enabled canvases and uses it to lay out, draw and hit-test the UI. Awake
 * hands DrawAll and RaycastAll to the render pipeline and the pointer dispatcher, and both refresh
 * canvases before relying on their scale. Drawing goes parent first, then children in sibling
 * order; the hit test rebuilds that order from sort order and tree paths, so a change to one must
 * be matched in the other.
 */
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

// Climbs to the very top instead of stopping at the first canvas, so the outermost one wins;
// returns c itself when none is above.
const Canvas* RootCanvasOf(const Canvas* c)
{
    const Canvas* root = c;
    for (GameObject* go = c->gameObject()->parent(); go; go = go->parent())
        if (Canvas* p = go->GetComponent<Canvas>()) root = p;
    return root;
}

// ctx is passed by value, so a group's alpha reaches this object and its descendants but not its
// siblings: a 0.5 group inside a 0.5 group draws at 0.25.
void DrawTree(const GameObject* go, DrawList& list, CanvasDrawContext ctx)
{
    if (!go->activeInHierarchy()) return;
    // Groups are gathered before anything is drawn, so they also fade elements on their own
    // object, whatever the component order.
    for (int i = 0; i < go->componentCount(); ++i)
        if (auto* g = dynamic_cast<CanvasGroup*>(go->ComponentAt(i)); g && g->enabled()) ctx.alpha *= g->alpha;
    if (ctx.alpha <= 0.0f) return;
    for (int i = 0; i < go->componentCount(); ++i) {
        Component* c = go->ComponentAt(i);
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* element = dynamic_cast<CanvasElement*>(c)) element->DrawInCanvas(list, ctx);
    }
    for (GameObject* child : go->children()) DrawTree(child, list, ctx);
}

// Sibling indices from the root: a later path is drawn later (on top).
std::vector<int> TreePath(const GameObject* go)
{
    // The third child of a root's second child gives {0, 1, 2}. Vectors compare lexicographically,
    // so its parent's {0, 1} sorts before it and the child counts as on top.
    std::vector<int> path;
    for (; go; go = go->parent()) {
        const GameObject* p = go->parent();
        int index = 0;
        if (p) {
            const auto& siblings = p->children();
            index = static_cast<int>(std::find(siblings.begin(), siblings.end(), go) - siblings.begin());
        }
        path.push_back(index);
    }
    std::reverse(path.begin(), path.end());
    return path;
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
    // Sorts a copy: the registry has to stay in enable order, which the stable sort preserves for
    // ties.
    std::vector<Canvas*> out = Registry();
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

void Canvas::Refresh()
{
    const Canvas* root = RootCanvasOf(this);
    if (root != this) {
        // A nested canvas takes the values of the root's latest Refresh and leaves its own
        // rectangle alone.
        mScaleFactor = root->mScaleFactor;
        mSize = root->mSize;
        return;
    }
    const float sw = static_cast<float>(Screen::width());
    const float sh = static_cast<float>(Screen::height());
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    const float scale = scaler ? scaler->ScaleFor(sw, sh) : 1.0f;
    const Vector2 size{sw / scale, sh / scale};
    // At scale 1 on a 1080x2400 screen this gives an orthographic size of 1200 and a centre of
    // (540, 1200); the camera's depth is kept.
    if (Camera* cam = uiCamera.Get()) {
        cam->orthographicSize = size.y * 0.5f;
        cam->rect = Rect(0, 0, 1, 1);
        const float z = cam->transform()->position().z;
        cam->transform()->SetPosition({size.x * 0.5f, size.y * 0.5f, z});
    }
    auto* rt = dynamic_cast<RectTransform*>(transform());
    mScaleFactor = scale;
    if (!rt) {
        mSize = size;
        return;
    }
    // Comparing mSize alone would not do: it starts at 1080x1920, so on a screen of that canvas
    // size it would match before the rectangle had ever been set.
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
        // A canvas inside another is drawn with it, in its place in the tree.
        if (!c->isActiveAndEnabled() || RootCanvasOf(c) != c) continue;
        c->Refresh();
        CanvasDrawContext ctx;
        ctx.canvas = c;
        ctx.scaleFactor = c->mScaleFactor;
        // DrawTree applies the groups from the canvas object downward, so only those above it go
        // in here; starting at the object itself would count its own group twice.
        ctx.alpha = CanvasGroup::AlphaOf(c->gameObject()->parent());
        DrawTree(c->gameObject(), list, ctx);
    }
}

GameObject* Canvas::RaycastAll(Vector2 screen)
{
    // Test every raycast target's rectangle first (cheap), then order the few hits: canvas
    // order, then tree order; the last drawn is on top.
    const std::vector<Canvas*> canvases = allCanvases();
    for (Canvas* c : canvases) c->Refresh();
    Graphic* best = nullptr;
    size_t bestCanvas = 0;
    std::vector<int> bestPath;
    for (Graphic* g : Graphic::all()) {
        if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
        Canvas* canvas = g->rootCanvas();
        if (!canvas || !canvas->isActiveAndEnabled()) continue;
        if (!g->Raycast(canvas->ScreenToCanvas(screen))) continue;
        if (!CanvasGroup::BlocksRaycastsAt(g->gameObject())) continue;
        const size_t canvasIndex =
            static_cast<size_t>(std::find(canvases.begin(), canvases.end(), canvas) - canvases.begin());
        std::vector<int> path = TreePath(g->gameObject());
        // Equal paths mean two graphics on one object, where either gives the same result.
        if (best && (canvasIndex < bestCanvas || (canvasIndex == bestCanvas && path <= bestPath))) continue;
        best = g;
        bestCanvas = canvasIndex;
        bestPath = std::move(path);
    }
    return best ? best->gameObject() : nullptr;
}

}  // namespace eng
