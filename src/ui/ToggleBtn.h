#pragma once

#include "engine/core/Event.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"

namespace eng {
class Button;
class GameObject;
class Graphic;
} // namespace eng

// A two-button switch: the visible button stands for the current value; tapping it flips it.
class ToggleBtn : public eng::Component
{
public:
    eng::Event<bool> OnValueChangedEvent;
    eng::Ref<eng::Button> OnBtn;
    eng::Ref<eng::Button> OffBtn;
    // Shown while the switch is locked (a padlock over it), so a switch that ignores taps does not
    // look like one that takes them; the row's label dims with it.
    eng::Ref<eng::GameObject> lockedMark;
    eng::Ref<eng::Graphic> label;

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
    void showLock();

    bool mIsOn = false;
    bool mIsDeactivated = false;
};
