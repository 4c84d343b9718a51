/*
 * Declares a component that scales a button, or another transform, down on press and back on
 * release.
 */
#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/tween/Sequence.h"

namespace eng {
class Button;
class Transform;
} // namespace eng

// Squeezes a button while it is held.
class ButtonAnim : public eng::Component
{
public:
    float pointerDownSizeScale = 0.9f;
    // Optional: when unset, the component's own transform is scaled.
    eng::Ref<eng::Transform> targetTransform;
    eng::Ref<eng::Button> targetBtn;
    eng::Tween seq;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void scaleTo(float scale);
};
