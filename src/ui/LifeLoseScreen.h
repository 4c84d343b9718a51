/*
 * Declares a popup that reports a choice through a callback and leaves closing to its owner
 * through Hide.
 */
#pragma once

#include "ui/BaseScreen.h"
#include "ui/LifeLoseScreenBtnTypes.h"

namespace eng {
class Button;
class TextLabel;
} // namespace eng

// "You lost a life": replay or give up. Every tap reports.
class LifeLoseScreen : public BaseScreen
{
public:
    eng::Ref<eng::TextLabel> levelText;
    eng::Ref<eng::Button> closeBtn;
    eng::Ref<eng::Button> replayBtn;
    // Set by Show and called on every tap, so it can fire more than once per showing.
    std::function<void(LifeLoseScreenBtnTypes)> mOnBtnClickCallback;

    LifeLoseScreen() = default;
    // The callback is not copied, so a copy has none until its own Show.
    LifeLoseScreen(const LifeLoseScreen& other)
        : BaseScreen(other), levelText(other.levelText), closeBtn(other.closeBtn), replayBtn(other.replayBtn)
    {
    }

    void Show(std::function<void()> onShowDone, std::function<void(LifeLoseScreenBtnTypes)> onBtnClickCallback);
    void Hide(std::function<void()> complete);

    void onCloseClicked();
    void onReplayClicked();

protected:
    eng::Button* backButton() const override;
    void Awake() override;
    void OnEnable() override;
    void setScreenType() override { CurrentScreenType = ScreenTypes::Other; }
};
