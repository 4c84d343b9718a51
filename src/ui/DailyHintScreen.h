#pragma once

#include "ui/BaseScreen.h"

namespace eng {
class Button;
}

// Announces the free hint of the day.
class DailyHintScreen : public BaseScreen
{
public:
    eng::Ref<eng::Button> GetBtn;
    std::function<void()> mGetCallback;

    DailyHintScreen() = default;
    DailyHintScreen(const DailyHintScreen& other) : BaseScreen(other), GetBtn(other.GetBtn) {}

    void Show(std::function<void()> onGetCallback);
    void onGetClicked();

protected:
    // Back: the only button: the hint is taken and the popup closes.
    eng::Button* backButton() const override;
    void Awake() override;
    void setScreenType() override { CurrentScreenType = ScreenTypes::Other; }
};
