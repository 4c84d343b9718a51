#pragma once

#include "ui/BaseScreen.h"

#include <string>

namespace eng {
class Button;
class TextLabel;
} // namespace eng

// Time is up: a video buys extra seconds and hints, closing loses the level.
class AddTimeScreen : public BaseScreen
{
public:
    enum class BtnTypes
    {
        AdsBtn = 0,
        CloseBtn = 1,
    };

    eng::Ref<eng::Button> AdsBtn;
    eng::Ref<eng::Button> closeBtn;
    eng::Ref<eng::TextLabel> adsBtnText;
    eng::Ref<eng::TextLabel> helpDescrText;
    std::function<void(BtnTypes)> mBtnClickCallback;

    AddTimeScreen() = default;
    AddTimeScreen(const AddTimeScreen& other);

    void Show(std::function<void(BtnTypes)> onBtnClickCallback);
    void Hide(std::function<void()> complete);
    // "key_addtimescreen_get_btn_" followed by the plural form of the seconds.
    static std::string AdsButtonKey(int seconds);

    void onAdsClicked();
    void onCloseClicked();

protected:
    eng::Button* backButton() const override;
    void Awake() override;
    void setScreenType() override { CurrentScreenType = ScreenTypes::Other; }
};
