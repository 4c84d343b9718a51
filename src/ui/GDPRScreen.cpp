/*
 * Shows a terms popup at most once per saved preferences and tells the caller when to go on. Show
 * either skips straight to the callback or opens the screen and keeps the callback in
 * mHideCallback. The yes button leads through hide, which closes the screen and releases that
 * callback.
 */
#include "ui/GDPRScreen.h"

#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "localization/LocalizationManager.h"

#include "engine/device/Device.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"

using Analytics = GameEventsAnalyticsManager;

namespace {
constexpr const char* kShowedKey = "savedata_gdpr_showed";
}

void GDPRScreen::Awake()
{
    BaseScreen::Awake();
    if (termsBtn)
        termsBtn->onClick().Add(this, [this] { onTermsClicked(); });
    if (yesBtn)
        yesBtn->onClick().Add(this, [this] { onYesClicked(); });
}

void GDPRScreen::Show(Callback onHideCallback)
{
    // Either condition is enough to skip: a locale without terms, or a stored flag of 1. The
    // callback still runs, so the caller's flow goes on.
    if (!LocalizationManager::TOSisActiveForCurLocale() || eng::PlayerPrefs::GetInt(kShowedKey, 0) == 1) {
        if (onHideCallback)
            onHideCallback();
        return;
    }
    setScreenType();
    Analytics::SendEvent__popup_show(Analytics::PopupShowTypes::gdpr, Analytics::PopupShowStatus::show, false);
    mHideCallback = std::move(onHideCallback);
    showScreen(nullptr, mBackFadeValue);
    // The flag is stored on showing, not on the yes tap, so the next Show takes the early return
    // above.
    eng::PlayerPrefs::SetInt(kShowedKey, 1);
    eng::PlayerPrefs::Save();
}

void GDPRScreen::onTermsClicked() { eng::Device::OpenURL(privacyPolicyUrl); }

void GDPRScreen::onYesClicked()
{
    // A yes tap sends two events: accept here, then close from hide.
    Analytics::SendEvent__popup_show(Analytics::PopupShowTypes::gdpr, Analytics::PopupShowStatus::accept, false);
    hide(nullptr);
}

void GDPRScreen::hide(Callback complete)
{
    Analytics::SendEvent__popup_show(Analytics::PopupShowTypes::gdpr, Analytics::PopupShowStatus::close, false);
    hideScreen(std::move(complete));
    // The member is emptied before the call, so the callback runs once and may store a new one
    // without it being overwritten here.
    Callback callback = std::move(mHideCallback);
    mHideCallback = nullptr;
    if (callback)
        callback();
}

eng::Button* GDPRScreen::backButton() const { return yesBtn.Get(); }
