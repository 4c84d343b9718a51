/*
 * Creates child objects with a placed rectangle and, on request, a flat colour image, for views
 * built in code.
 */
#include "engine/sdk/local/SdkViewKit.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace eng::sdkview {

// With equal anchors the offsets alone give the size: -60 to 60 makes 120 units around the anchor
// point.
RectTransform* AddRect(GameObject* parent, const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 offsetMin,
                       Vector2 offsetMax)
{
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetOffsetMin(offsetMin);
    rt->SetOffsetMax(offsetMax);
    return rt;
}

Image* AddFill(RectTransform* rt, Color color)
{
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->color = color;
    return image;
}

}  // namespace eng::sdkview
