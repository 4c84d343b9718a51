#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/tween/Sequence.h"

namespace eng {
class Button;
class CanvasGroup;
class RectTransform;
} // namespace eng

// A restart button that slides in two seconds after it is asked to.
class OnFailRestartBtn : public eng::Component
{
public:
    float showPosY = 0.0f;
    float hidePosY = -200.0f;
    eng::Sequence mSeq;

    OnFailRestartBtn() = default;
    OnFailRestartBtn(const OnFailRestartBtn& other)
        : eng::Component(other), showPosY(other.showPosY), hidePosY(other.hidePosY)
    {
    }

    void ShowWithDelay();

protected:
    void Awake() override;
    void OnDestroy() override { mSeq.Kill(); }

private:
    eng::Ref<eng::Button> mBtn;
    eng::Ref<eng::CanvasGroup> mCG;
    eng::Ref<eng::RectTransform> mRT;
};
