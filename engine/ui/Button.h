#pragma once

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/input/PointerHandlers.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"

namespace eng {

class Graphic;

// A pressable control. Press and release events fire for every press; click fires when the
// finger lifts over the button. Nothing fires while it is not interactable (itself or through a
// CanvasGroup above it). The target graphic is tinted by state: its own colour times the state's
// tint. A colour written to the graphic by anyone else becomes its own colour.
class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    Button() = default;
    Button(const Button& other);

    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    Event<>& onClick() { return mOnClick; }
    Event<>& onPress() { return mOnPress; }
    Event<>& onRelease() { return mOnRelease; }

    bool IsInteractable() const;
    // A click from code (the back key standing for this button): runs the click handlers when the
    // button is shown and takes taps, as a finger on it would. Returns whether it did.
    bool TryClick();
    bool isPressed() const { return mPressed; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void ApplyTint();

    Event<> mOnClick;
    Event<> mOnPress;
    Event<> mOnRelease;
    bool mPressed = false;
    bool mTintSet = false;
    Color mBaseColor = Color::white();     // the graphic's own colour, untinted
    Color mAppliedColor = Color::white();  // what the tint last wrote to the graphic
};

}  // namespace eng
