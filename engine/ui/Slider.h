#pragma once

#include "engine/core/Event.h"
#include "engine/input/PointerHandlers.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"

namespace eng {

class RectTransform;

// A horizontal 0..1 control: pressing or dragging on it sets the value from the finger's place
// across its rectangle. The fill rectangle's right anchor and the handle's anchors follow the value.
class Slider : public Component, public IPointerDownHandler, public IDragHandler {
public:
    Slider() = default;
    Slider(const Slider& other);

    bool interactable = true;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    float value() const { return mValue; }
    // Clamped to 0..1; raises onValueChanged when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    Event<float>& onValueChanged() { return mOnValueChanged; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

protected:
    void OnEnable() override { UpdateVisuals(); }

private:
    void SetFromScreen(const PointerEventData& data);
    void UpdateVisuals();

    float mValue = 0.0f;
    Event<float> mOnValueChanged;
};

}  // namespace eng
