/*
 * Declares a popup with two choices, reported through one callback as a BtnTypes value; the
 * callback goes in with Show and the popup closes with Hide.
 */
#pragma once

#include "ui/BaseScreen.h"

namespace eng {
class Button;
class TextLabel;
} // namespace eng

// The bomb went off: a video defuses it, closing loses the level.
class BombScreen : public BaseScreen
{
public:
    enum class BtnTypes
    {
        AdBtn = 0,
        CloseBtn = 1,
    };

    eng::Ref<eng::Button> adBtn;
    eng::Ref<eng::Button> closeBtn;
    eng::Ref<eng::TextLabel> helpDescrText;
    std::function<void(BtnTypes)> mOnBtnClickCallback;

    BombScreen() = default;
    // Copies the widget references but not the callback, so a copied screen reports to nobody
    // until its own Show.
    BombScreen(const BombScreen& other)
        : BaseScreen(other), adBtn(other.adBtn), closeBtn(other.closeBtn), helpDescrText(other.helpDescrText)
    {
    }

    void Show(std::function<void(BtnTypes)> onBtnClick);
    void Hide(std::function<void()> complete);

    void onAdClicked();
    void onCloseClicked();

protected:
    eng::Button* backButton() const override;
    void Awake() override;
    void setScreenType() override { CurrentScreenType = ScreenTypes::Other; }
};
