/*
 * Offers extra seconds and hints after the time runs out, and reports the player's choice through
 * the callback given to Show. Awake wires the buttons; Show picks the reward for the current mode,
 * fills the labels and starts the opening animation. Neither click closes the screen, so the owner
 * has to call Hide, which also ends the network watch on the ads button.
 */
#include "ui/AddTimeScreen.h"

#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "core/GlobalGameData.h"
#include "core/InternetChecker.h"
#include "core/LevelDiff.h"
#include "localization/LocalizationManager.h"
#include "tools/ZephTools.h"

#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

using Analytics = GameEventsAnalyticsManager;

// The click callback is not copied, so a copy reports nothing until its own Show.
AddTimeScreen::AddTimeScreen(const AddTimeScreen& other)
    : BaseScreen(other), AdsBtn(other.AdsBtn), closeBtn(other.closeBtn), adsBtnText(other.adsBtnText),
      helpDescrText(other.helpDescrText)
{
}

void AddTimeScreen::Awake()
{
    BaseScreen::Awake();
    if (AdsBtn)
        AdsBtn->onClick().Add(this, [this] { onAdsClicked(); });
    if (closeBtn)
        closeBtn->onClick().Add(this, [this] { onCloseClicked(); });
}

std::string AddTimeScreen::AdsButtonKey(int seconds)
{
    // The form by the language's own rule: the Russian one (ZephTools) would give "+21 second" in English.
    return "key_addtimescreen_get_btn_" + std::to_string(LocalizationManager::PluralForm(seconds));
}

void AddTimeScreen::Show(std::function<void(BtnTypes)> onBtnClickCallback)
{
    setScreenType();
    mBtnClickCallback = std::move(onBtnClickCallback);
    // Without difficulty data the standard mode rewards apply.
    const auto diff = GlobalGameData::LevelDifficulty();
    const bool bombMode = diff && diff->GetMode() == ModeTypes::bomb;
    const int secs = bombMode ? GlobalGameData::RewardTimeBombMode() : GlobalGameData::RewardTimeStandartMode();
    const int hints = bombMode ? GlobalGameData::RewardHintBombMode() : GlobalGameData::RewardHintStandartMode();
    LocalizationManager::SetLoca(adsBtnText, AdsButtonKey(secs), {std::to_string(secs)});
    LocalizationManager::SetLocaCount(helpDescrText, "key_addtimescreen_helpdescr", hints);
    // The video needs the network: offline the button is off (and says why when touched) until Hide.
    InternetChecker::RegisterButton(AdsBtn.Get());
    showScreen(nullptr, mBackFadeValue);
    Analytics::SendEvent__level_lose_popup(GlobalGameData::Level(), Analytics::LevelLosePopupReasonTypes::time_up);
    Analytics::SendEvent__offer_show_popup(Analytics::OfferShowPopupTypes::add_time);
}

// Keeps the callback, so the ads button can report more than once per Show.
void AddTimeScreen::onAdsClicked()
{
    if (mBtnClickCallback)
        mBtnClickCallback(BtnTypes::AdsBtn);
}

void AddTimeScreen::onCloseClicked()
{
    // Taken out before the call, so closing is reported at most once and a callback that calls
    // Show again keeps the new handler. The explicit null is needed because a moved-from
    // std::function has an unspecified state.
    auto callback = std::move(mBtnClickCallback);
    mBtnClickCallback = nullptr;
    if (callback)
        callback(BtnTypes::CloseBtn);
}

void AddTimeScreen::Hide(std::function<void()> complete)
{
    InternetChecker::UnregisterButton(AdsBtn.Get());
    hideScreen(std::move(complete));
}

eng::Button* AddTimeScreen::backButton() const
{
    return closeBtn.Get();
}
