/*
 * Opens a one-button popup whose button runs the stored callback and then hides the screen; Back
 * uses the same button.
 */
#include "ui/DailyHintScreen.h"

#include "engine/ui/Button.h"

void DailyHintScreen::Awake()
{
    BaseScreen::Awake();
    if (GetBtn)
        GetBtn->onClick().Add(this, [this] { onGetClicked(); });
}

void DailyHintScreen::Show(std::function<void()> onGetCallback)
{
    setScreenType();
    mGetCallback = std::move(onGetCallback);
    showScreen(nullptr, mBackFadeValue);
}

void DailyHintScreen::onGetClicked()
{
    // Emptied before the call, so a second click before the screen is gone finds no callback.
    auto callback = std::move(mGetCallback);
    mGetCallback = nullptr;
    if (callback)
        callback();
    hideScreen(nullptr);
}

eng::Button* DailyHintScreen::backButton() const
{
    return GetBtn.Get();
}
