#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/tween/Sequence.h"

namespace eng {
class Image;
class RectTransform;
} // namespace eng

// The first level's pointing hand: sits on the tutorial item (through the gameplay camera and the
// HUD camera, so it follows pans and zooms) and mimes a tap, 1.3 s per loop.
class TutorHand : public eng::Component
{
public:
    eng::Ref<eng::RectTransform> handRT;
    eng::Ref<eng::RectTransform> circleRT;
    eng::Ref<eng::RectTransform> fingerRT;
    eng::Ref<eng::RectTransform> mRT;
    eng::Tween mSeq;

    void ShowAnim();
    void Hide();

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void placeOnItem();
    void resetRipple();
};
