/*
 * Runs the shop from its opening fade to the crediting of coins. Show starts a task that waits for
 * the base screen to open, then wires the items and fades the content in. An item's click passes
 * through OnItemBtnClick into buyTask, which takes either the ad path or the store path while
 * mBusy keeps the items locked. mOwedAdCoins carries an ad reward from the moment it is earned
 * until it is credited, so OnDisable can settle it if the shop closes in between.
 */
#include "ui/ShopScreen.h"

#include "ads/AdsManager.h"
#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "core/GlobalGameData.h"
#include "purchases/IPurchaseItemStore.h"
#include "purchases/ShopManager.h"
#include "ui/ShopScreenItemAbstract.h"

#include "engine/objects/GameObject.h"
#include "engine/tasks/Completion.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"


using Analytics = GameEventsAnalyticsManager;


// The content fades through the shop's own canvas group; the tween dies with the shop.
eng::Tween ShopScreen::fadeContent(float to, float duration)
{
    return eng::Tweens::To([this] { return mCg ? mCg->alpha : 0.0f; },
                           [this](float v) {
                               if (mCg)
                                   mCg->alpha = v;
                           },
                           to, duration)
        .SetEase(eng::Ease::Linear)
        .SetLink(this);
}

// The hide callback, tween, busy flag and owed coins start at their defaults, so a copy can't
// credit coins owed by its source.
ShopScreen::ShopScreen(const ShopScreen& other)
    : BaseScreen(other), closeBtn(other.closeBtn), items(other.items), mCg(other.mCg)
{
}

void ShopScreen::Awake()
{
    BaseScreen::Awake();
    if (!mCg)
        mCg = gameObject()->GetComponentInChildren<eng::CanvasGroup>(true);
    if (closeBtn) {
        closeBtn->onClick().Clear();
        closeBtn->onClick().Add(this, [this] { OnCloseClick(); });
    }
}

void ShopScreen::OnDisable()
{
    mSeq.Kill();
    // closing stops a running purchase or ad step: nothing owed is lost and nothing stays locked
    creditOwedAdCoins();
    if (mBusy) {
        mBusy = false;
        enableItems(true);
    }
}

void ShopScreen::OnDestroy()
{
    mSeq.Kill();
    for (auto& item : items)
        if (item)
            item->OnBuyBtnClickEvent.Remove(this);
    BaseScreen::OnDestroy();
}

void ShopScreen::Show(std::function<void()> onHideCallback)
{
    // A hide fade still running would otherwise reach its completion and close the shop that is
    // being reopened.
    mSeq.Kill();
    gameObject()->SetActive(true);
    mOnHideCallback = std::move(onHideCallback);
    mHiding = false;
    if (mCg)
        mCg->alpha = 0.0f;
    for (auto& item : items)
        if (item && item->gameObject()->activeSelf())
            item->RefreshPrice();
    Analytics::SendEvent__shop_open();
    StartTask(showTask());
}

eng::Task ShopScreen::showTask()
{
    eng::Completion<> opened;
    showScreen(opened.Callback(), mBackFadeValue);
    // Items are wired only after the opening has finished, so a shop opened for the first time
    // ignores buy taps until then.
    co_await opened;
    for (auto& item : items) {
        if (!item)
            continue;
        // Show can run many times on the same items. Removing first keeps one subscription per
        // item.
        item->OnBuyBtnClickEvent.Remove(this);
        item->OnBuyBtnClickEvent.Add(this, [this](ShopScreenItemAbstract* clicked) { OnItemBtnClick(clicked); });
    }
    mSeq = fadeContent(1.0f, 0.35f);
}

void ShopScreen::OnCloseClick()
{
    // a second tap (or Back) while the content fades out closes nothing more
    if (mHiding)
        return;
    Analytics::SendEvent__shop_close();
    Hide();
}

void ShopScreen::Hide()
{
    mHiding = true;
    mSeq.Kill();
    mSeq = fadeContent(0.0f, 0.2f).OnComplete([this] {
        // The callback is moved out and the member emptied before the call, so a callback that
        // opens the shop again can store a new one without losing it.
        auto callback = std::move(mOnHideCallback);
        mOnHideCallback = nullptr;
        hideScreen(nullptr);
        if (callback)
            callback();
    });
}

void ShopScreen::enableItems(bool enable)
{
    for (auto& item : items)
        if (item)
            item->EnableItem(enable);
}

void ShopScreen::OnItemBtnClick(ShopScreenItemAbstract* item)
{
    if (mBusy || !item || !item->ItemData())
        return;
    // locked at once, so a second tap in the same frame finds every button off
    mBusy = true;
    enableItems(false);
    StartTask(buyTask(item));
}

// Both steps also return here when nothing was gained, for example with no ad ready, so the unlock
// below follows either outcome.
eng::Task ShopScreen::buyTask(ShopScreenItemAbstract* item)
{
    // the items live and die with the shop, as does this task
    if (item->ItemData()->Type() == PurchaseStoreProductTypes::Ad)
        co_await adStep(item);
    else
        co_await purchaseStep(item);
    enableItems(true);
    mBusy = false;
}

eng::Task ShopScreen::purchaseStep(ShopScreenItemAbstract* item)
{
    eng::Completion<> bought;
    // The purchase may answer after the item is gone or hidden, so the callback checks a Ref
    // instead of using the raw pointer. With nothing to animate it runs the continuation at once,
    // otherwise the purchase would be left waiting.
    eng::Ref<ShopScreenItemAbstract> ref = item;
    ShopManager::BuyStoreItem(
        item->ItemData(),
        [ref](std::function<void()> continuation) {
            if (ShopScreenItemAbstract* live = ref.Get(); live && live->gameObject()->activeInHierarchy())
                live->StartAfterBuyAnim(std::move(continuation));
            else
                continuation();
        },
        bought.Callback());
    co_await bought;
}

eng::Task ShopScreen::adStep(ShopScreenItemAbstract* item)
{
    if (!AdsManager::AdIsReady(PlacementId::add_coins))
        co_return;
    const int coins = item->ItemData()->RewardCoins();
    eng::Completion<AdShowResTypes> adShown;
    AdShowResTypes result = AdShowResTypes::NotReady;
    AdsManager::ShowAd(PlacementId::add_coins, adShown.Callback(), coins);
    result = co_await adShown;
    // Only these two results earn the reward; any other ends the step with nothing owed.
    if (result != AdShowResTypes::Watched && result != AdShowResTypes::Clicked)
        co_return;
    // watched coins are owed from here on: if the shop closes during the flight they are credited then
    mOwedAdCoins = coins;
    if (item->gameObject()->activeInHierarchy()) {
        eng::Completion<> landed;
        item->StartAfterBuyAnim(landed.Callback());
        co_await landed;
    }
    creditOwedAdCoins();
}

// The debt is cleared before the coins are added, so it is paid once. With 50 owed, the first call
// adds 50 and a later call from OnDisable finds 0 and adds nothing.
void ShopScreen::creditOwedAdCoins()
{
    const int coins = mOwedAdCoins;
    mOwedAdCoins = 0;
    if (coins > 0)
        GlobalGameData::IncreaseCoins(coins, "ad_coins");
}
