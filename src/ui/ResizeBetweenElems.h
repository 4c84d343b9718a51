#pragma once

#include "engine/core/Vector2.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"

namespace eng {
class RectTransform;
}

// Stretches its rectangle to fill the space between a top and a bottom element.
class ResizeBetweenElems : public eng::Component
{
public:
    eng::Ref<eng::RectTransform> topRT;
    eng::Ref<eng::RectTransform> bottomRT;
    eng::Ref<eng::RectTransform> mRT;
    eng::Vector2 mDefSize;

protected:
    void Awake() override;
    void OnEnable() override;
};
