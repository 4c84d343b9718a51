#pragma once

#include "engine/core/Event.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"

namespace eng {
class Button;
}

// A two-button switch: the visible button stands for the current value; tapping it flips it.
class ToggleBtn : public eng::Component
{
public:
    eng::Event<bool> OnValueChangedEvent;
    eng::Ref<eng::Button> OnBtn;
    eng::Ref<eng::Button> OffBtn;

    ToggleBtn() = default;
    ToggleBtn(const ToggleBtn& other);

    bool IsOn() const { return mIsOn; }
    void SetValue(bool val);
    void Deactivate(bool deactivate);
    bool IsDeactivated() const { return mIsDeactivated; }

protected:
    void Awake() override;

private:
    void onTapped(bool newValue);
    void showState();

    bool mIsOn = false;
    bool mIsDeactivated = false;
};
