/*
 * Walks a UI tree from the root's children downwards and flips each node's horizontal placement,
 * label alignment and horizontal fill origin. Mirroring the same tree twice brings the layout
 * back.
 */
#include "engine/ui/LayoutMirror.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace eng {

void LayoutMirror::MirrorOne(Transform* node)
{
    GameObject* go = node->gameObject();
    if (auto* rt = dynamic_cast<RectTransform*>(node)) {
        const Vector2 pos = rt->anchoredPosition();
        const Vector2 min = rt->anchorMin();
        const Vector2 max = rt->anchorMax();
        // Min and max trade places so that min stays the smaller: anchors 0 to 0.25 become 0.75 to
        // 1.
        rt->SetAnchors({1.0f - max.x, min.y}, {1.0f - min.x, max.y});
        rt->SetPivot({1.0f - rt->pivot().x, rt->pivot().y});
        // With anchors and pivot flipped, the reference point is mirrored too, so an offset of 40
        // to the right becomes 40 to the left.
        rt->SetAnchoredPosition({-pos.x, pos.y});
    }
    if (auto* label = go->GetComponent<TextLabel>()) {
        if (label->horizontalAlign == HorizontalAlign::Left)
            label->horizontalAlign = HorizontalAlign::Right;
        else if (label->horizontalAlign == HorizontalAlign::Right)
            label->horizontalAlign = HorizontalAlign::Left;
    }
    if (auto* image = go->GetComponent<Image>(); image && image->fillMethod == FillMethod::Horizontal) {
        if (image->fillOrigin == FillOrigin::Left)
            image->fillOrigin = FillOrigin::Right;
        else if (image->fillOrigin == FillOrigin::Right)
            image->fillOrigin = FillOrigin::Left;
    }
}

namespace {
void mirrorTree(Transform* node, const LayoutMirror::KeepAsIs& keepAsIs)
{
    // Returning before the recursion is what keeps the whole subtree as it is.
    if (keepAsIs && keepAsIs(node->gameObject()))
        return;
    LayoutMirror::MirrorOne(node);
    for (int i = 0; i < node->childCount(); ++i)
        mirrorTree(node->GetChild(i), keepAsIs);
}
} // namespace

void LayoutMirror::Mirror(Transform* root, const KeepAsIs& keepAsIs)
{
    if (!root)
        return;
    for (int i = 0; i < root->childCount(); ++i)
        mirrorTree(root->GetChild(i), keepAsIs);
}

}  // namespace eng
