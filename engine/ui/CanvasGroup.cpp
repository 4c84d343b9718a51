/*
 * Combines group settings by climbing from an object to its root, counting every enabled group on
 * the way. A null object yields the neutral answer, 1 or true, which lets callers pass the parent
 * of a root.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/objects/GameObject.h"

namespace eng {

float CanvasGroup::AlphaOf(const GameObject* go)
{
    float a = 1.0f;
    for (; go; go = go->parent())
        for (CanvasGroup* g : go->GetComponents<CanvasGroup>())
            if (g->enabled()) a *= g->alpha;
    return a;
}

// One enabled group that is switched off decides for the whole branch; a group further down can't
// switch it back on.
bool CanvasGroup::InteractableAt(const GameObject* go)
{
    for (; go; go = go->parent())
        for (CanvasGroup* g : go->GetComponents<CanvasGroup>())
            if (g->enabled() && !g->interactable) return false;
    return true;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject* go)
{
    for (; go; go = go->parent())
        for (CanvasGroup* g : go->GetComponents<CanvasGroup>())
            if (g->enabled() && !g->blocksRaycasts) return false;
    return true;
}

}  // namespace eng
