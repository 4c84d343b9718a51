/*
 * Wires the two buttons once in Awake; each Show then stores one callback for the clicks to report
 * to. The ad click keeps that callback, so the offer can be reported again, while the close click
 * uses it up. Neither click hides the screen itself: that happens through Hide, which also ends
 * the registration Show made with InternetChecker.
 */
#include "ui/BombScreen.h"

#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "core/GlobalGameData.h"
#include "core/InternetChecker.h"
#include "localization/LocalizationManager.h"

#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

#include <string>

using Analytics = GameEventsAnalyticsManager;

void BombScreen::Awake()
{
    BaseScreen::Awake();
    if (adBtn)
        adBtn->onClick().Add(this, [this] { onAdClicked(); });
    if (closeBtn)
        closeBtn->onClick().Add(this, [this] { onCloseClicked(); });
}

void BombScreen::Show(std::function<void(BtnTypes)> onBtnClick)
{
    setScreenType();
    mOnBtnClickCallback = std::move(onBtnClick);
    if (adBtn)
        adBtn->interactable = true;
    // The video needs the network: offline the button is off (and says why when touched) until Hide.
    InternetChecker::RegisterButton(adBtn.Get());
    LocalizationManager::SetLocaCount(helpDescrText, "key_bombscreen_helpdescr", GlobalGameData::RewardHintBombMode());
    showScreen(nullptr, mBackFadeValue);
    Analytics::SendEvent__level_lose_popup(GlobalGameData::Level(), Analytics::LevelLosePopupReasonTypes::bomb);
    Analytics::SendEvent__offer_show_popup(Analytics::OfferShowPopupTypes::no_bomb);
}

void BombScreen::onAdClicked()
{
    if (mOnBtnClickCallback)
        mOnBtnClickCallback(BtnTypes::AdBtn);
}

void BombScreen::onCloseClicked()
{
    // Moved out and cleared before the call, so a second close click reports nothing and a
    // callback that calls Show again does not get its new callback wiped.
    auto callback = std::move(mOnBtnClickCallback);
    mOnBtnClickCallback = nullptr;
    if (callback)
        callback(BtnTypes::CloseBtn);
}

void BombScreen::Hide(std::function<void()> complete)
{
    InternetChecker::UnregisterButton(adBtn.Get());
    hideScreen(std::move(complete));
}

eng::Button* BombScreen::backButton() const
{
    return closeBtn.Get();
}
