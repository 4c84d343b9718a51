#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"

namespace eng {
class Button;
class GameObject;
class InputField;
} // namespace eng

// A hidden developer panel that jumps to a level.
class DebugPanel : public eng::Component
{
public:
    eng::Ref<eng::GameObject> optionsScreen;
    eng::Ref<eng::InputField> inputField;
    eng::Ref<eng::Button> restartBtn;

    DebugPanel() = default;
    DebugPanel(const DebugPanel& other)
        : eng::Component(other), optionsScreen(other.optionsScreen), inputField(other.inputField),
          restartBtn(other.restartBtn)
    {
    }

    void updateState();
    void ActivateRestart();
    // The level a typed text jumps to, or 0 when the text is not a number.
    static int ParseLevel(const std::string& text);

protected:
    void OnEnable() override;
};
