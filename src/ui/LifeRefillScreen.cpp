/*
 * Offers lives and hints, for coins or a video, on one screen with two tabs. Show stores the
 * callbacks and calls Reinit, which redraws the window for a tab and also serves the tab buttons
 * and the moment lives become full. The offers' events lead to onBuyClicked and adTask; lives
 * gained there are reported to the caller, while hints set mWasHintPurchase. Closing reads that
 * flag to decide whether the boosters offer comes before the hide callback.
 */
#include "ui/LifeRefillScreen.h"

#include "ads/AdsManager.h"
#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "core/GlobalGameData.h"
#include "localization/LocalizationManager.h"
#include "purchases/IPurchaseItemLocal.h"
#include "purchases/ShopManager.h"
#include "ui/LifeHintsShopElement.h"
#include "ui/UIManager.h"

#include "engine/core/Format.h"
#include "engine/objects/GameObject.h"
#include "engine/tasks/Completion.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <cmath>
#include <string>

using Analytics = GameEventsAnalyticsManager;

// Copies the wired references; callbacks, the open tab and the purchase flag keep their defaults.
LifeRefillScreen::LifeRefillScreen(const LifeRefillScreen& other)
    : BaseScreen(other), titleText(other.titleText), timerText(other.timerText), hintCountText(other.hintCountText),
      closeBtn(other.closeBtn), lifesPanelToggleBtn(other.lifesPanelToggleBtn), hintsPanelToggleBtn(other.hintsPanelToggleBtn),
      lifesPanel(other.lifesPanel), hintsPanel(other.hintsPanel), elements(other.elements)
{
}

void LifeRefillScreen::Awake()
{
    BaseScreen::Awake();
    if (closeBtn)
        closeBtn->onClick().Add(this, [this] { onCloseClicked(); });
    if (lifesPanelToggleBtn)
        lifesPanelToggleBtn->onClick().Add(this, [this] { onLifesTabClicked(); });
    if (hintsPanelToggleBtn)
        hintsPanelToggleBtn->onClick().Add(this, [this] { onHintsTabClicked(); });
}

// Life events are followed while the screen is enabled. The direct refresh catches up with changes
// that happened while it was not.
void LifeRefillScreen::OnEnable()
{
    GlobalGameData::OnNextLifeSecsChanged.Add(this, [this](double) { refreshTimer(); });
    GlobalGameData::OnLifeCountChangedEvent.Add(this, [this](int) { onLifeCountChanged(); });
    refreshTimer();
}

void LifeRefillScreen::OnDisable()
{
    GlobalGameData::OnNextLifeSecsChanged.Remove(this);
    GlobalGameData::OnLifeCountChangedEvent.Remove(this);
}

void LifeRefillScreen::OnDestroy()
{
    BaseScreen::OnDestroy();
    GlobalGameData::OnNextLifeSecsChanged.Remove(this);
    GlobalGameData::OnLifeCountChangedEvent.Remove(this);
    // This handler is added by Reinit and not by OnEnable, so OnDisable does not remove it.
    GlobalGameData::OnBoosterHintCountChangedEvent.Remove(this);
}

void LifeRefillScreen::enableButtons(bool enable)
{
    for (eng::Button* b : {closeBtn.Get(), lifesPanelToggleBtn.Get(), hintsPanelToggleBtn.Get()})
        if (b)
            b->interactable = enable;
    for (auto& e : elements)
        if (e)
            e->EnableElement(enable);
}

void LifeRefillScreen::Show(LifeRefillScreenPanelTypes showType,
                            std::function<void(LifeRefillScreenStates)> onStateCallback,
                            std::function<void()> startHideCallback, std::function<void()> hideCallback,
                            bool showByHint, bool freeBtnActive)
{
    setScreenType();
    // With the boosters popup switched off the argument is ignored and video buttons stay
    // available. With it on, false disables them on hint offers and lets closing lead to the
    // boosters offer.
    mFreeBtnActive = GlobalGameData::BoosterForAdsPopupActive() ? freeBtnActive : true;
    mCurPanelType = showType;
    mBtnClickCallback = std::move(onStateCallback);
    mStartHideCallback = std::move(startHideCallback);
    mHideCallback = std::move(hideCallback);
    mShowByHint = showByHint;
    enableButtons(true);
    // Counts hints gained during this visit; one from an earlier visit must not suppress the
    // boosters offer.
    mWasHintPurchase = false;
    // The window is filled before it opens, so the previous tab is not seen during the opening.
    Reinit(showType);
    showScreen(nullptr, showByHint ? 0.87f : mBackFadeValue);
}

// Can run many times in one visit, so it sets both sides of each switch: the open tab's parts are
// turned on and the other tab's off.
void LifeRefillScreen::Reinit(LifeRefillScreenPanelTypes panelType)
{
    mCurPanelType = panelType;
    const bool lifes = panelType == LifeRefillScreenPanelTypes::Lifes;
    if (lifesPanel)
        lifesPanel->SetActive(lifes);
    if (hintsPanel)
        hintsPanel->SetActive(!lifes);
    // Sent when the tab differs from the last one drawn. A redraw caused by lives becoming full
    // sends nothing, and onCloseClicked resets the last tab to None so that the next opening is
    // sent again.
    if (panelType != mLastPanelType)
        Analytics::SendEvent__offer_show_popup(lifes ? Analytics::OfferShowPopupTypes::get_life
                                                     : Analytics::OfferShowPopupTypes::hint);
    mLastPanelType = panelType;
    // The window says which tab is open: its title, the status line under the tabs (the next life
    // or the hints in hand) and the open tab lit, the other dimmed.
    LocalizationManager::SetLoca(titleText.Get(), lifes ? "key_liferefill_tab_lives" : "key_liferefill_tab_hints");
    if (timerText)
        timerText->gameObject()->SetActive(lifes);
    if (hintCountText)
        hintCountText->gameObject()->SetActive(!lifes);
    const eng::Color lit = eng::Color::white();
    const eng::Color dim(0.55f, 0.55f, 0.6f, 1.0f);
    for (auto [tab, open] : {std::pair{lifesPanelToggleBtn.Get(), lifes}, std::pair{hintsPanelToggleBtn.Get(), !lifes}}) {
        if (tab && tab->targetGraphic)
            tab->targetGraphic->color = open ? lit : dim;
    }

    for (auto& ref : elements) {
        LifeHintsShopElement* e = ref.Get();
        if (!e)
            continue;
        e->OnBuyClickedEvent.Add(this, [this](std::shared_ptr<IPurchaseItemLocal> item) { onBuyClicked(item); });
        e->OnAdClickedEvent.Add(this, [this](std::shared_ptr<IPurchaseItemLocal> item) { onAdClicked(item); });
        e->Init();
        // Life offers keep their video button whatever mFreeBtnActive says.
        if (e->ItemData() && e->ItemData()->ProductType() == PurchaseLocalProductTypes::Hint)
            e->DisabelAdBtn(!mFreeBtnActive);
    }
    GlobalGameData::OnBoosterHintCountChangedEvent.Add(this, [this](int count) {
        LocalizationManager::SetLoca(hintCountText, "key_liferefillscreen_hintcount", {std::to_string(count)});
    });
    // The event reports later changes; the current count has to be written directly.
    LocalizationManager::SetLoca(hintCountText, "key_liferefillscreen_hintcount",
                                 {std::to_string(GlobalGameData::BoosterHintCount())});
    refreshTimer();
}

void LifeRefillScreen::refreshTimer()
{
    if (!timerText)
        return;
    if (GlobalGameData::LifeCount() >= GlobalGameData::LifeCountMax()) {
        // at full lives the screen says so, as the lives panel does
        LocalizationManager::SetLoca(timerText, "key_life_full");
        return;
    }
    // A negative wait is shown as zero, and the fraction is cut off: 125.9 becomes 125 and is
    // shown as "02:05".
    const double secs = std::max(0.0, GlobalGameData::NextLifeCountSecs());
    const int whole = static_cast<int>(secs);
    const std::string time = eng::Format("{0:D2}:{1:D2}", (whole / 60) % 60, whole % 60);
    LocalizationManager::SetLoca(timerText, "key_liferefilltimer_title", {time});
}

// Reaching the maximum redraws the whole tab, offers included; below it just the timer line needs
// to change.
void LifeRefillScreen::onLifeCountChanged()
{
    if (GlobalGameData::LifeCount() >= GlobalGameData::LifeCountMax())
        Reinit(mCurPanelType);
    else
        refreshTimer();
}

// The callback stays stored, because one visit can report several life purchases and then Close.
void LifeRefillScreen::report(LifeRefillScreenStates state)
{
    if (mBtnClickCallback)
        mBtnClickCallback(state);
}

void LifeRefillScreen::onLifesTabClicked()
{
    Analytics::SendEvent__popup_show(Analytics::PopupShowTypes::lives, Analytics::PopupShowStatus::show, false);
    Reinit(LifeRefillScreenPanelTypes::Lifes);
}

void LifeRefillScreen::onHintsTabClicked()
{
    Analytics::SendEvent__popup_show(Analytics::PopupShowTypes::hints, Analytics::PopupShowStatus::show, false);
    Reinit(LifeRefillScreenPanelTypes::Hints);
}

void LifeRefillScreen::onBuyClicked(const std::shared_ptr<IPurchaseItemLocal>& item)
{
    if (!item)
        return;
    // Locked while the purchase runs and unlocked on both outcomes. A refused purchase reports
    // nothing and leaves the screen open.
    enableButtons(false);
    if (ShopManager::BuyLocalItem(*item)) {
        Analytics::SendEvent__shop_buy(item->ProductType(), item->Amount(), item->Price());
        if (item->ProductType() == PurchaseLocalProductTypes::Life)
            report(LifeRefillScreenStates::AddLifesSuccess);
        else
            mWasHintPurchase = true;
    }
    enableButtons(true);
}

void LifeRefillScreen::onAdClicked(const std::shared_ptr<IPurchaseItemLocal>& item)
{
    if (!item)
        return;
    StartTask(adTask(item));
}

// Takes the item by value: the coroutine keeps its own copy, so the item outlives the event call
// that started it while the video plays.
eng::Task LifeRefillScreen::adTask(std::shared_ptr<IPurchaseItemLocal> item)
{
    const bool life = item->ProductType() == PurchaseLocalProductTypes::Life;
    const PlacementId placement = life ? PlacementId::add_life : PlacementId::hint;
    // Leaves before the buttons are locked, so a missing ad changes nothing on the screen.
    if (!AdsManager::AdIsReady(placement))
        co_return;
    enableButtons(false);
    AdShowResTypes result = AdShowResTypes::NotReady;
    eng::Completion<AdShowResTypes> adShown;
    AdsManager::ShowAd(placement, adShown.Callback(), -1);
    result = co_await adShown;
    // Unlocked before the result is examined, so an unfinished video also leaves a usable screen.
    enableButtons(true);
    if (result != AdShowResTypes::Watched && result != AdShowResTypes::Clicked)
        co_return;
    if (life) {
        // Added before the report, so the caller's callback already sees the new life count.
        GlobalGameData::IncreaseLifeCount(item->Amount());
        report(LifeRefillScreenStates::AddLifesSuccess);
    } else {
        // Hints are not reported to the caller; the flag records them for onCloseClicked.
        mWasHintPurchase = true;
        GlobalGameData::IncreaseBoosterHint(item->Amount());
    }
}

void LifeRefillScreen::onCloseClicked()
{
    Analytics::SendEvent__popup_show(mCurPanelType == LifeRefillScreenPanelTypes::Hints
                                         ? Analytics::PopupShowTypes::hints
                                         : Analytics::PopupShowTypes::lives,
                                     Analytics::PopupShowStatus::close, false);
    report(LifeRefillScreenStates::Close);
    mLastPanelType = LifeRefillScreenPanelTypes::None;
    // Stays locked during the hide, so a second tap cannot report Close again; the next Show
    // unlocks it.
    enableButtons(false);
    if (mStartHideCallback)
        mStartHideCallback();
    // Decided before the hide starts. For example, with the popup on and Show called with
    // freeBtnActive false, leaving without hints opens the offer, while one hint purchase goes
    // straight to the hide callback.
    const bool offerBoosters =
        GlobalGameData::BoosterForAdsPopupActive() && !mWasHintPurchase && !mFreeBtnActive;
    // Copied so that the closure does not depend on the member, which another Show may replace.
    // When the offer follows, the callback is handed to the boosters screen and not run here.
    auto hideCallback = mHideCallback;
    hideScreen([offerBoosters, hideCallback] {
        if (!offerBoosters) {
            if (hideCallback)
                hideCallback();
            return;
        }
        // opened once this screen has left the popup stack, so closing the offer does not bring
        // the refill screen back
        eng::Tweens::DelayedCall(0.0f, [hideCallback] { UIManager::AdsBoostersScreenShow(hideCallback); });
    });
}

eng::Button* LifeRefillScreen::backButton() const
{
    return closeBtn.Get();
}
