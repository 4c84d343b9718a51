#pragma once

#include <functional>
#include <string>

#include "ui/BaseScreen.h"

#include "engine/objects/Ref.h"

namespace eng {
class Button;
class TextLabel;
}

// Shown when no level can be set up at all (no level table, no picture that loads, even after the
// generated fallback): it says that the game's content could not be loaded and waits for OK (or
// Back). The session then returns to the start screen, whose Play tries again.
class LoadErrorScreen : public BaseScreen
{
public:
    static constexpr const char* kTitleKey = "key_load_error_title";
    static constexpr const char* kDescrKey = "key_load_error_descr";
    static constexpr const char* kOkKey = "key_ok_btn";

    eng::Ref<eng::Button> okBtn;
    eng::Ref<eng::TextLabel> titleLabel;
    eng::Ref<eng::TextLabel> descrLabel;
    eng::Ref<eng::TextLabel> okLabel;

    // onClosed once, when the player has closed the screen.
    void Show(std::function<void()> onClosed);
    bool Waiting() const { return static_cast<bool>(mOnClosed); }

    // The text of a key, or the English text when the strings table lacks it (the same damage that
    // stops the level may have taken the strings).
    static std::string TextOr(const std::string& key, const std::string& english);

protected:
    // Back closes it the way OK does.
    eng::Button* backButton() const override;
    void Awake() override;
    void OnDestroy() override;
    void setScreenType() override;

private:
    void close();

    std::function<void()> mOnClosed;
};
