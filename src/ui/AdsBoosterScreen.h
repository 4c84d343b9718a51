#pragma once

#include "ui/BaseScreen.h"

namespace eng {
class Button;
}

// One hint for a video, offered after the player left the hints shop empty-handed.
class AdsBoosterScreen : public BaseScreen
{
public:
    eng::Ref<eng::Button> closeBtn;
    eng::Ref<eng::Button> watchBtn;
    std::function<void()> mOnCloseCallback;

    AdsBoosterScreen() = default;
    AdsBoosterScreen(const AdsBoosterScreen& other)
        : BaseScreen(other), closeBtn(other.closeBtn), watchBtn(other.watchBtn)
    {
    }

    void Show(std::function<void()> onCloseCallback);
    void onWatchClicked();
    void onCloseClicked();

protected:
    eng::Button* backButton() const override;
    // the booster popup leaves the screen type as it is
    void setScreenType() override {}

private:
    eng::Task watchTask();
    void setButtons(bool interactable);
};
