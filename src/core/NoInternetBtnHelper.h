#pragma once

#include "engine/input/PointerHandlers.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"

namespace eng {
class Button;
}

// On a button that needs the network: a touch while offline (when the button is disabled) says why,
// by showing the no-internet banner at once.
class NoInternetBtnHelper : public eng::Component, public eng::IPointerDownHandler
{
public:
    eng::Ref<eng::Button> btn;

    void OnPointerDown(const eng::PointerEventData& data) override;

protected:
    void Awake() override;
};
