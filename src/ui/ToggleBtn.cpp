/*
 * Keeps a boolean and mirrors it in two buttons, of which the one matching the value is active. A
 * tap and SetValue both store the value and refresh the buttons, but only a tap raises the change
 * event. Locking is kept apart from the value: it blocks both buttons and drives the lock mark and
 * the label's alpha.
 */
#include "ui/ToggleBtn.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

ToggleBtn::ToggleBtn(const ToggleBtn& other)
    : eng::Component(other), OnBtn(other.OnBtn), OffBtn(other.OffBtn), lockedMark(other.lockedMark),
      label(other.label), mIsOn(other.mIsOn),
      mIsDeactivated(other.mIsDeactivated)
{
}

void ToggleBtn::Awake()
{
    // The On button is showing while the value is true, so a tap on it asks for false.
    if (OnBtn)
        OnBtn->onClick().Add(this, [this] { onTapped(false); });
    if (OffBtn)
        OffBtn->onClick().Add(this, [this] { onTapped(true); });
    showState();
    showLock();
}

void ToggleBtn::onTapped(bool newValue)
{
    mIsOn = newValue;
    showState();
    OnValueChangedEvent.Invoke(mIsOn);
}

void ToggleBtn::showState()
{
    if (mIsDeactivated)
        return;
    if (OnBtn)
        OnBtn->gameObject()->SetActive(mIsOn);
    if (OffBtn)
        OffBtn->gameObject()->SetActive(!mIsOn);
}

void ToggleBtn::SetValue(bool val)
{
    mIsOn = val;
    showState();
}

void ToggleBtn::Deactivate(bool deactivate)
{
    if (OnBtn)
        OnBtn->interactable = !deactivate;
    if (OffBtn)
        OffBtn->interactable = !deactivate;
    mIsDeactivated = deactivate;
    showLock();
}

void ToggleBtn::showLock()
{
    constexpr float kLockedAlpha = 0.45f;
    if (eng::GameObject* mark = lockedMark.Get())
        mark->SetActive(mIsDeactivated);
    if (eng::Graphic* text = label.Get())
        text->color.a = mIsDeactivated ? kLockedAlpha : 1.0f;
}
