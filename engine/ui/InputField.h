#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/input/PointerHandlers.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"

namespace eng {

class TextLabel;

// A one-line text entry. A tap focuses it and opens the platform's text input; typed text,
// Backspace and Return are read from Input while focused; Return or a tap elsewhere ends the edit.
class InputField : public Component, public IPointerClickHandler {
public:
    InputField() = default;
    InputField(const InputField& other);

    Ref<TextLabel> textComponent;
    Ref<TextLabel> placeholder;
    int characterLimit = 0;  // in characters; 0 = none

    const std::string& text() const { return mText; }
    void SetText(const std::string& text);
    bool isFocused() const { return mFocused; }
    void ActivateInputField();
    void DeactivateInputField();

    Event<const std::string&>& onValueChanged() { return mOnValueChanged; }
    Event<const std::string&>& onEndEdit() { return mOnEndEdit; }

    void OnPointerClick(const PointerEventData& data) override;

protected:
    void Update() override;
    void OnDisable() override;

private:
    void Refresh();

    std::string mText;
    bool mFocused = false;
    bool mFocusedThisFrame = false;
    Event<const std::string&> mOnValueChanged;
    Event<const std::string&> mOnEndEdit;
};

}  // namespace eng
