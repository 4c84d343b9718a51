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
      disabledColor(other.disabledColor)
{
}

void Button::Awake()
{
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    if (Graphic* g = targetGraphic.Get()) mBaseColor = g->color;
}

bool Button::IsInteractable() const { return interactable && CanvasGroup::InteractableAt(gameObject()); }

void Button::ApplyTint()
{
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    Color tint = normalColor;
    if (!IsInteractable()) tint = disabledColor;
    else if (mPressed) tint = pressedColor;
    g->color = mBaseColor * tint;
    mTintSet = true;
}

void Button::LateUpdate()
{
    // Someone else changed the graphic's colour: that becomes the base colour.
    if (Graphic* g = targetGraphic.Get(); g && mTintSet) {
        Color tint = !IsInteractable() ? disabledColor : (mPressed ? pressedColor : normalColor);
        if (!(g->color == mBaseColor * tint)) mBaseColor = g->color;
    }
    ApplyTint();
}

void Button::OnDisable()
{
    mPressed = false;
    if (Graphic* g = targetGraphic.Get(); g && mTintSet) g->color = mBaseColor;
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
