#pragma once

#include "ui/BaseScreen.h"

#include <string>

namespace eng {
class Button;
}

// The game's own terms screen: shown once where the locale asks for terms, with a link to the
// privacy policy and a yes button. No launch flow opens it today.
class GDPRScreen : public BaseScreen
{
public:
    eng::Ref<eng::Button> termsBtn;
    eng::Ref<eng::Button> yesBtn;
    std::string privacyPolicyUrl;

    GDPRScreen() = default;
    GDPRScreen(const GDPRScreen& other)
        : BaseScreen(other), termsBtn(other.termsBtn), yesBtn(other.yesBtn), privacyPolicyUrl(other.privacyPolicyUrl)
    {
    }

    void Show(Callback onHideCallback);

    void onTermsClicked();
    void onYesClicked();

protected:
    void Awake() override;
    void setScreenType() override { CurrentScreenType = ScreenTypes::Other; }
    // Back taps yes, the screen's only way out.
    eng::Button* backButton() const override;

private:
    void hide(Callback complete);

    Callback mHideCallback;
};
