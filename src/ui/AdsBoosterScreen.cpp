/*
 * Trades a watched video for one hint. A tap on watch locks both buttons and starts a task that
 * waits for the ad; a Watched or Clicked result adds the hint and leaves through the same path as
 * the close button. Any other outcome, including an ad that is not ready, unlocks the buttons for
 * another try.
 */
#include "ui/AdsBoosterScreen.h"

#include "ads/AdsManager.h"
#include "core/GlobalGameData.h"

#include "engine/tasks/Completion.h"
#include "engine/ui/Button.h"

void AdsBoosterScreen::setButtons(bool interactable)
{
    if (closeBtn)
        closeBtn->interactable = interactable;
    if (watchBtn)
        watchBtn->interactable = interactable;
}

void AdsBoosterScreen::Show(std::function<void()> onCloseCallback)
{
    mOnCloseCallback = std::move(onCloseCallback);
    if (closeBtn)
        closeBtn->onClick().Add(this, [this] { onCloseClicked(); });
    if (watchBtn)
        watchBtn->onClick().Add(this, [this] { onWatchClicked(); });
    setButtons(true);
    showScreen(nullptr, mBackFadeValue);
}

void AdsBoosterScreen::onWatchClicked()
{
    setButtons(false);
    StartTask(watchTask());
}

eng::Task AdsBoosterScreen::watchTask()
{
    bool success = false;
    if (AdsManager::AdIsReady(PlacementId::hint)) {
        AdShowResTypes result = AdShowResTypes::NotReady;
        eng::Completion<AdShowResTypes> adShown;
        AdsManager::ShowAd(PlacementId::hint, adShown.Callback(), -1);
        result = co_await adShown;
        success = result == AdShowResTypes::Watched || result == AdShowResTypes::Clicked;
    }
    if (success) {
        GlobalGameData::IncreaseBoosterHint();
        onCloseClicked();
    } else {
        setButtons(true);
    }
}

void AdsBoosterScreen::onCloseClicked()
{
    setButtons(false);
    hideScreen([this] {
        auto callback = std::move(mOnCloseCallback);
        // A moved-from std::function has an unspecified value, so it is cleared explicitly.
        // Emptying the member before the call also lets the callback store a new one through Show
        // without it being wiped afterwards.
        mOnCloseCallback = nullptr;
        if (callback)
            callback();
    });
}

eng::Button* AdsBoosterScreen::backButton() const
{
    return closeBtn.Get();
}
