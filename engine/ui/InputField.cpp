/*
 * Keeps an editable string and edits it once per frame while focused. A click sets the focus;
 * Update then builds the next text from typed input and Backspace and passes it to SetText, which
 * applies the limit, refreshes the two labels and raises the change event. Return, a press
 * elsewhere or disabling the component leads to DeactivateInputField, which raises the end event
 * once per focus.
 */
#include "engine/ui/InputField.h"

#include "engine/device/Platform.h"
#include "engine/input/Input.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"

namespace eng {

namespace {

size_t Utf8Length(const std::string& s)
{
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Drops bytes from the back until a lead or ASCII byte has gone, so a three-byte character takes
// three passes. An empty string is left alone.
void PopUtf8(std::string& s)
{
    while (!s.empty()) {
        const unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) return;
    }
}

}  // namespace

// Focus and event listeners are not copied: the new field starts unfocused and without
// subscribers.
InputField::InputField(const InputField& other)
    : Component(other),
      textComponent(other.textComponent),
      placeholder(other.placeholder),
      characterLimit(other.characterLimit),
      mText(other.mText)
{
}

void InputField::SetText(const std::string& text)
{
    std::string t;
    // Appending one character at a time keeps the limit on whole characters.
    for (size_t i = 0; i < text.size();) {
        size_t len = 1;
        while (i + len < text.size() && (static_cast<unsigned char>(text[i + len]) & 0xC0) == 0x80) ++len;
        // A limit of 3 counts three code points, whatever their byte length; a limit of 0 or less
        // lets everything through.
        if (characterLimit > 0 && Utf8Length(t) >= static_cast<size_t>(characterLimit)) break;
        t.append(text, i, len);
        i += len;
    }
    if (t == mText) return;
    mText = t;
    Refresh();
    mOnValueChanged.Invoke(mText);
}

void InputField::Refresh()
{
    if (TextLabel* label = textComponent.Get()) label->SetText(mText);
    if (TextLabel* ph = placeholder.Get()) ph->gameObject()->SetActive(mText.empty() && !mFocused);
}

void InputField::ActivateInputField()
{
    if (mFocused) return;
    mFocused = true;
    mFocusedThisFrame = true;
    if (Platform* p = Platform::Current()) p->SetTextInputActive(true);
    Refresh();
}

void InputField::DeactivateInputField()
{
    if (!mFocused) return;
    // Cleared before the event, so a handler that calls this method again returns at the guard
    // above.
    mFocused = false;
    if (Platform* p = Platform::Current()) p->SetTextInputActive(false);
    Refresh();
    mOnEndEdit.Invoke(mText);
}

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }

void InputField::Update()
{
    if (!mFocused) return;
    std::string next = mText + Input::inputString();
    // Backspace comes after the typed input, so it removes a character typed in the same frame
    // first.
    if (Input::GetKeyDown(Key::Backspace)) PopUtf8(next);
    if (next != mText) SetText(next);
    if (Input::GetKeyDown(Key::Return)) {
        DeactivateInputField();
        return;
    }
    // A press anywhere else ends the edit.
    if (!mFocusedThisFrame) {
        // Skipped in the first Update after focusing, so a press already listed then cannot end
        // the edit at once. The parent walk lets a hit on a child count as a hit on the field.
        for (const Touch& t : Input::touches()) {
            if (t.phase != TouchPhase::Began) continue;
            GameObject* hit = Canvas::RaycastAll(t.position);
            bool onSelf = false;
            for (GameObject* go = hit; go; go = go->parent())
                if (go == gameObject()) onSelf = true;
            if (!onSelf) {
                DeactivateInputField();
                return;
            }
        }
    }
    mFocusedThisFrame = false;
}

void InputField::OnDisable() { DeactivateInputField(); }

}  // namespace eng
