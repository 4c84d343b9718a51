/*
 * A popup with a single button: the caller passes the outcome to Show, and both OK and Back lead
 * to closing.
 */
#pragma once

#include "ui/BaseScreen.h"

namespace eng {
class Button;
class TextLabel;
} // namespace eng

// Tells the player how restoring their purchases went.
class RestorePurchasesScreen : public BaseScreen
{
public:
    eng::Ref<eng::TextLabel> descrText;
    eng::Ref<eng::Button> okBtn;

    RestorePurchasesScreen() = default;
    // Besides the base part, this takes over the widget references; the click handler is added in
    // Awake.
    RestorePurchasesScreen(const RestorePurchasesScreen& other)
        : BaseScreen(other), descrText(other.descrText), okBtn(other.okBtn)
    {
    }

    void Show(bool restoreSuccess);
    void OnOkClick();

protected:
    // Back taps OK.
    eng::Button* backButton() const override { return okBtn.Get(); }
    void Awake() override;
    void setScreenType() override { CurrentScreenType = ScreenTypes::Other; }
};
