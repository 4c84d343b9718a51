/*
 * Turns pointer callbacks into press, release and click events and keeps the target graphic tinted
 * for the current state. The pointer handlers tint at once, while LateUpdate tints again so that a
 * change to interactable or to a CanvasGroup above shows without any notification.
 */
#include "engine/ui/Button.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace eng {

// Handlers belong to the original's owners; a copy starts with none.
Button::Button(const Button& other)
    : Component(other),
      interactable(other.interactable),
      targetGraphic(other.targetGraphic),
      normalColor(other.normalColor),
      pressedColor(other.pressedColor),
      disabledColor(other.disabledColor),
      mTintSet(other.mTintSet),
      mBaseColor(other.mBaseColor),
      mAppliedColor(other.mAppliedColor)
{
}

void Button::Awake()
{
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

bool Button::IsInteractable() const { return interactable && CanvasGroup::InteractableAt(gameObject()); }

bool Button::TryClick()
{
    if (!gameObject()->activeInHierarchy() || !IsInteractable()) return false;
    mOnClick.Invoke();
    return true;
}

// Compares the graphic's colour with the last tint written, so repeated calls don't compound:
// white pressed at 0.78 stays at 0.78, where tinting the result again would give about 0.61.
void Button::ApplyTint()
{
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    // Not tinted yet, or recoloured since the last tint: what the graphic shows is its own colour.
    if (!mTintSet || !(g->color == mAppliedColor)) mBaseColor = g->color;
    Color tint = normalColor;
    if (!IsInteractable()) tint = disabledColor;
    else if (mPressed) tint = pressedColor;
    mAppliedColor = mBaseColor * tint;
    g->color = mAppliedColor;
    mTintSet = true;
}

void Button::LateUpdate() { ApplyTint(); }

void Button::OnDisable()
{
    mPressed = false;
    // Restores the graphic's own colour only while it still shows our tint; a colour written since
    // then is kept.
    if (Graphic* g = targetGraphic.Get(); g && mTintSet && g->color == mAppliedColor) g->color = mBaseColor;
    mTintSet = false;
}

void Button::OnPointerDown(const PointerEventData&)
{
    if (!IsInteractable()) return;
    mPressed = true;
    ApplyTint();
    mOnPress.Invoke();
}

void Button::OnPointerUp(const PointerEventData&)
{
    // Release pairs with an accepted press, even if the button stopped being interactable
    // meanwhile. OnDisable clears the flag, so a later lift fires nothing.
    if (!mPressed) return;
    mPressed = false;
    ApplyTint();
    mOnRelease.Invoke();
}

void Button::OnPointerClick(const PointerEventData&)
{
    if (!IsInteractable()) return;
    mOnClick.Invoke();
}

}  // namespace eng
