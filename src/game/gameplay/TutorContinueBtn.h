/*
 * Declares a button wrapper with animated show and hide, each taking an optional-step callback
 * that is passed on to the pop animation.
 */
#pragma once

#include "engine/core/Event.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/tween/Sequence.h"

#include <functional>

namespace eng {
class Button;
}

// The button that ends a tutorial step.
class TutorContinueBtn : public eng::Component
{
public:
    eng::Ref<eng::Button> mBtn;
    eng::Tween mSeq;

    eng::Event<>& OnClick();
    void Show(std::function<void()> complete);
    void Hide(std::function<void()> complete);

protected:
    void OnDisable() override;
    void OnDestroy() override;
};
