/*
 * Keeps the endless tween so that disabling and destruction can stop it.
 */
#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/tween/Sequence.h"

namespace eng {
class Transform;
}

// Turns forever, one full turn every 5 seconds.
class RotatedElement : public eng::Component
{
public:
    eng::Tween seq;
    // Filled with the component's own transform at first enabling if left unset.
    eng::Ref<eng::Transform> mTr;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};
