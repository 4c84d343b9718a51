#pragma once

#include "engine/core/Event.h"
#include "engine/core/Vector2.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/tween/Tween.h"

namespace eng {
class Camera;
class RectTransform;
} // namespace eng

// The cursor of the multiplier bar: sweeps from the left end of its track to the right and back
// (1.5 s each way), reporting its screen position on every step.
class FinishScreenMultiplyPanelCursor : public eng::Component
{
public:
    static constexpr float kSweepSecs = 1.5f;

    eng::Event<eng::Vector2> OnScreenPosUpdatedEvent;
    eng::Tween mSeq;

    eng::RectTransform* RT();
    void ResetCursor();
    void StartMove(float moveZoneWidth);
    void StopCursor();

protected:
    void OnDisable() override { mSeq.Kill(); }
    void OnDestroy() override { mSeq.Kill(); }

private:
    void reportScreenPos();

    eng::Ref<eng::RectTransform> mRT;
    eng::Ref<eng::Camera> mUsedCamera;
};
