/*
 * Runs the settings popup. Each Show loads the saved vibration and timer values into their
 * toggles, puts sounds and music to off and locks them, and attaches the toggle handlers last, so
 * that filling in the toggles does not count as a change by the player. A later change passes
 * through the toggle's event to a handler that reports it to analytics and then writes it to
 * GlobalGameData. The timer value remembered at the first opening of a pause is what
 * NeedRestartLevel compares with the current one.
 */
#include "ui/OptionsScreen.h"

#include "ads/AdsManager.h"
#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "core/GlobalGameData.h"
#include "services/GDPRManager.h"
#include "ui/ToggleBtn.h"

#include "engine/device/Device.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"

using Analytics = GameEventsAnalyticsManager;

namespace {
Analytics::SettingsStatus statusOf(bool value)
{
    return value ? Analytics::SettingsStatus::on : Analytics::SettingsStatus::off;
}
} // namespace

// The remembered timer value is not copied: mTimerEnabledOnShow starts at false in the copy until
// its own Show sets it.
OptionsScreen::OptionsScreen(const OptionsScreen& other)
    : BaseScreen(other), soundsToggle(other.soundsToggle), musicToggle(other.musicToggle),
      vibroToggle(other.vibroToggle), timerToggle(other.timerToggle), restorePurchasesBtn(other.restorePurchasesBtn),
      okBtn(other.okBtn), policyPrivacyBtn(other.policyPrivacyBtn), gdprBtn(other.gdprBtn),
      timerTogglePanel(other.timerTogglePanel), privacyPolicyUrl(other.privacyPolicyUrl)
{
}

void OptionsScreen::Awake()
{
    BaseScreen::Awake();
    if (okBtn)
        okBtn->onClick().Add(this, [this] { onOkClicked(); });
    if (policyPrivacyBtn)
        policyPrivacyBtn->onClick().Add(this, [this] { onPolicyPrivacyClicked(); });
    if (gdprBtn)
        gdprBtn->onClick().Add(this, [this] { onGdprClicked(); });
}

void OptionsScreen::Show(bool firstOfPause)
{
    setScreenType();
    Analytics::SendEvent__popup_show(Analytics::PopupShowTypes::settings, Analytics::PopupShowStatus::show, false);
    if (restorePurchasesBtn)
        restorePurchasesBtn->gameObject()->SetActive(false);
    if (timerTogglePanel)
        timerTogglePanel->SetActive(GlobalGameData::TimerToggleActive());

    // Handlers left from an earlier Show come off first. Otherwise SetValue below could run them
    // as if the player had tapped, and the later Add could leave two handlers on one toggle.
    for (ToggleBtn* toggle : {soundsToggle.Get(), musicToggle.Get(), vibroToggle.Get(), timerToggle.Get()})
        if (toggle)
            toggle->OnValueChangedEvent.Remove(this);
    for (ToggleBtn* locked : {soundsToggle.Get(), musicToggle.Get()}) {
        if (!locked)
            continue;
        // Changes the display only: no handler of this screen is attached here, so the saved sound
        // and music settings stay as they were.
        locked->SetValue(false);
        locked->Deactivate(true);
    }
    if (gdprBtn)
        gdprBtn->gameObject()->SetActive(GDPRManager::CanShowGDPRBtn());

    // The value goes in before the handler, so the stored setting is not reported and saved again
    // at each opening.
    if (vibroToggle) {
        vibroToggle->SetValue(GlobalGameData::VibroEnabled());
        vibroToggle->OnValueChangedEvent.Add(this, [this](bool v) { onVibroToggle(v); });
    }
    if (timerToggle) {
        timerToggle->SetValue(GlobalGameData::TimerEnabled());
        timerToggle->OnValueChangedEvent.Add(this, [this](bool v) { onTimerToggle(v); });
    }
    if (firstOfPause)
        mTimerEnabledOnShow = GlobalGameData::TimerEnabled();
    showScreen(nullptr, mBackFadeValue);
}

// Compares the two ends and ignores what happened between: off, then on gives true; off, on, off
// again gives false; a timer that was on at the first opening gives false whatever follows.
bool OptionsScreen::NeedRestartLevel() const
{
    return !mTimerEnabledOnShow && GlobalGameData::TimerEnabled();
}

void OptionsScreen::onVibroToggle(bool value)
{
    Analytics::SendEvent__settings(Analytics::SettingsTypes::vibro, statusOf(value));
    GlobalGameData::SetVibroEnabled(value);
}

void OptionsScreen::onTimerToggle(bool value)
{
    Analytics::SendEvent__settings(Analytics::SettingsTypes::timer, statusOf(value));
    GlobalGameData::SetTimerEnabled(value);
}

void OptionsScreen::onSoundsToggle(bool value)
{
    Analytics::SendEvent__settings(Analytics::SettingsTypes::sounds, statusOf(value));
    GlobalGameData::SetSoundsEnabled(value);
}

void OptionsScreen::onMusicToggle(bool value)
{
    Analytics::SendEvent__settings(Analytics::SettingsTypes::music, statusOf(value));
    GlobalGameData::SetMusicEnabled(value);
}

void OptionsScreen::onOkClicked()
{
    Analytics::SendEvent__popup_show(Analytics::PopupShowTypes::settings, Analytics::PopupShowStatus::close, false);
    hideScreen(nullptr);
    // Brings back the banner that onGdprClicked hides before its popup.
    AdsManager::ShowBannerAd();
}

void OptionsScreen::onPolicyPrivacyClicked()
{
    eng::Device::OpenURL(privacyPolicyUrl);
}

void OptionsScreen::onGdprClicked()
{
    AdsManager::HideBannerAd();
    GDPRManager::ShowPrivacySettingsPopup();
}

eng::Button* OptionsScreen::backButton() const
{
    return okBtn.Get();
}
