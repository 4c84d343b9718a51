/*
 * Asks the player for a rating and stores a lasting mark once they rate. Show either skips the
 * prompt and calls back at once, or opens it and keeps the callback in mHideCallback. Rate, cancel
 * or a finished five-star animation then leads to close, which drops the star subscriptions and
 * delivers the callback after hiding. mStarsIndx carries the last choice into analytics, 0 if no
 * star was tapped.
 */
#include "ui/RateGameScreen.h"
#include "core/BuildSettings.h"

#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "core/GlobalGameData.h"
#include "ui/RateGameScreen_StarsController.h"

#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/device/Device.h"
#include "engine/objects/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"

using Analytics = GameEventsAnalyticsManager;

void RateGameScreen::Awake()
{
    BaseScreen::Awake();
    if (eng::Button* b = RateBtn.Get())
        b->onClick().Add(this, [this] { onRateClick(); });
    if (eng::Button* b = CancelBtn.Get())
        b->onClick().Add(this, [this] { onCancelClick(); });
}

eng::Button* RateGameScreen::backButton() const
{
    return CancelBtn.Get();
}

std::string RateGameScreen::StorePageUrl()
{
    if (eng::Application::hasStoreApp())
        return "market://details?id=" + eng::Application::identifier();
    // No store app to take the link: the listing's web page.
    return BuildSettings::StoreListingUrl();
}

void RateGameScreen::Show(std::function<void()> onHideCallback)
{
    const int sessions = GlobalGameData::SessionsCount();
    const bool inFirstSession = GlobalGameData::RatePopupShowInFirstSession() == 1;
    eng::Log::Info("[RateGameScreen::Show] SessionsCount:" + std::to_string(sessions) +
                   "; RatePopupShowInFirstSession:" + (inFirstSession ? "True" : "False"));
    // The mere presence of the key means rated. The session rule holds the prompt back only at a
    // count of exactly 1; session 2 passes whatever the setting says.
    if (eng::PlayerPrefs::HasKey(SAVEDATA_RATEGAME_SUCCESS) || (sessions == 1 && !inFirstSession)) {
        if (onHideCallback)
            onHideCallback();
        return;
    }
    setScreenType();
    mStarsIndx = 0;
    Analytics::SendEvent__rate_us_popup_show(GlobalGameData::Level());
    // The rate button too: a five-star choice cancelled before it rated left it locked.
    setButtonsInteractable(true);
    if (RateGameScreen_StarsController* stars = starsController.Get()) {
        stars->ResetAll();
        // These subscriptions last for one opening; close removes them.
        stars->OnStarClickedEvent.Add(this, [this](int k) { onStarClicked(k); });
        stars->On5StarAnimCompleteEvent.Add(this, [this] { on5StarAnimComplete(); });
    }
    mHideCallback = std::move(onHideCallback);
    showScreen(nullptr, mBackFadeValue);
}

void RateGameScreen::setButtonsInteractable(bool interactable)
{
    if (eng::Button* b = RateBtn.Get())
        b->interactable = interactable;
    if (eng::Button* b = CancelBtn.Get())
        b->interactable = interactable;
}

void RateGameScreen::onStarClicked(int stars)
{
    mStarsIndx = stars;
    if (stars == 5)
        if (eng::Button* b = RateBtn.Get())
            b->interactable = false;
}

void RateGameScreen::on5StarAnimComplete()
{
    // A lower star may have been tapped while the fifth was filling, and then the finished
    // animation is no answer.
    if (mStarsIndx == 5)
        onRateClick();
}

void RateGameScreen::onRateClick()
{
    // Locked first, so a second tap while the screen closes cannot answer again.
    setButtonsInteractable(false);
    eng::PlayerPrefs::SetInt(SAVEDATA_RATEGAME_SUCCESS, 1);
    // Saved before the store opens, because the player leaves the game there and may not come back
    // to it.
    eng::PlayerPrefs::Save();
    eng::Device::OpenURL(StorePageUrl());
    Analytics::SendEvent__rate_us(GlobalGameData::Level(), Analytics::RateUsAnswer::stars, mStarsIndx);
    close();
}

void RateGameScreen::onCancelClick()
{
    // No mark is written here, so a later Show can ask again.
    setButtonsInteractable(false);
    Analytics::SendEvent__rate_us(GlobalGameData::Level(), Analytics::RateUsAnswer::no, mStarsIndx);
    close();
}

void RateGameScreen::close()
{
    if (RateGameScreen_StarsController* stars = starsController.Get()) {
        stars->OnStarClickedEvent.Remove(this);
        stars->On5StarAnimCompleteEvent.Remove(this);
    }
    hideScreen([this] {
        // Moved out and cleared before the call, so a callback that opens the prompt again can
        // store a new one without losing it.
        auto callback = std::move(mHideCallback);
        mHideCallback = nullptr;
        if (callback)
            callback();
    });
}
