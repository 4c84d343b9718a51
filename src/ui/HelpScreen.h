/*
 * Declares a popup with one button, which also serves as its back button.
 */
#pragma once

#include "ui/BaseScreen.h"

namespace eng {
class Button;
}

// How to play: a static page.
class HelpScreen : public BaseScreen
{
public:
    eng::Ref<eng::Button> okBtn;

    HelpScreen() = default;
    // mBackFadeValue and other base state are left to the BaseScreen copy constructor.
    HelpScreen(const HelpScreen& other) : BaseScreen(other), okBtn(other.okBtn) {}

    void Show();
    void onOkClicked();

protected:
    eng::Button* backButton() const override;
    void Awake() override;
    void setScreenType() override { CurrentScreenType = ScreenTypes::Other; }
};
