/*
 * Maps a pointer position to a value from 0 to 1 and shows that value through anchors. Presses and
 * drags share SetFromScreen, which ends in SetValue; that stores the clamped value, moves the
 * visuals and then notifies listeners.
 */
#include "engine/ui/Slider.h"

#include "engine/core/Mathf.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace eng {

// Listeners are not copied, so the new slider notifies nobody until subscribed to.
Slider::Slider(const Slider& other)
    : Component(other),
      interactable(other.interactable),
      fillRect(other.fillRect),
      handleRect(other.handleRect),
      mValue(other.mValue)
{
}

void Slider::SetValue(float v)
{
    v = Mathf::Clamp01(v);
    if (v == mValue) return;
    mValue = v;
    UpdateVisuals();
    mOnValueChanged.Invoke(mValue);
}

void Slider::SetValueWithoutNotify(float v)
{
    mValue = Mathf::Clamp01(v);
    UpdateVisuals();
}

void Slider::UpdateVisuals()
{
    if (RectTransform* fill = fillRect.Get()) {
        fill->SetAnchors({0, 0}, {mValue, 1});
        // Zero sizeDelta makes the fill match its anchor span exactly: 0.25 covers the left
        // quarter. The handle below keeps its own sizeDelta, and so its width.
        fill->SetSizeDelta({0, 0});
        fill->SetAnchoredPosition({0, 0});
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->SetAnchors({mValue, 0}, {mValue, 1});
        handle->SetAnchoredPosition({0, 0});
    }
}

void Slider::SetFromScreen(const PointerEventData& data)
{
    if (!interactable || !CanvasGroup::InteractableAt(gameObject())) return;
    const auto* rt = dynamic_cast<const RectTransform*>(transform());
    const Canvas* canvas = GetComponentInParent<Canvas>();
    if (!rt || !canvas) return;
    const Vector2 p = canvas->ScreenToCanvas(data.position);
    const Vector3 local = rt->worldToLocalMatrix().MultiplyPoint({p.x, p.y, 0});
    const Rect r = rt->rect();
    // Guards the division below. With r.x = -100 and width 200, a local x of 50 gives 0.75; points
    // beyond the edges are clamped in SetValue.
    if (r.width <= 0) return;
    SetValue((local.x - r.x) / r.width);
}

void Slider::OnPointerDown(const PointerEventData& data) { SetFromScreen(data); }
void Slider::OnDrag(const PointerEventData& data) { SetFromScreen(data); }

}  // namespace eng
