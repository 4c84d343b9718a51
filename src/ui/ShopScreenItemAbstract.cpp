/*
 * Binds one shop element to its catalogue entry and keeps its price, button and reward coin in
 * step with it. Init finds the entry by id, fills the texts and forwards button clicks to
 * OnBuyBtnClickEvent, where the shop listens. While the store has no price, mPriceMissing makes
 * Update and RefreshPrice try again. Subclasses build their after-purchase animation on
 * flyCoinTask.
 */
#include "ui/ShopScreenItemAbstract.h"

#include "core/GlobalGameData.h"
#include "localization/LocalizationManager.h"
#include "purchases/IPurchaseItemStore.h"
#include "purchases/IPurchaseItemsConfig.h"
#include "purchases/StorePurchaser.h"
#include "ui/CoinsPanel.h"
#include "ui/RewardCoinImg.h"
#include "ui/UIManager.h"

#include "engine/core/Log.h"
#include "engine/objects/GameObject.h"
#include "engine/tasks/Completion.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

#include <string>

// The bound item, the flags and the event's subscribers are not copied, so a copy looks up its own
// entry when it wakes.
ShopScreenItemAbstract::ShopScreenItemAbstract(const ShopScreenItemAbstract& other)
    : eng::Component(other), id(other.id), amountText(other.amountText), priceText(other.priceText), btn(other.btn),
      coinIcon(other.coinIcon)
{
}

void ShopScreenItemAbstract::Init()
{
    if (mInited)
        return;
    // Set before the lookup, so a failed lookup is not repeated either: the element stays hidden
    // and ItemData stays null.
    mInited = true;
    if (auto cfg = GlobalGameData::PurchaseItemsCfg())
        for (const auto& item : cfg->GetStoreItems())
            if (item && item->ID() == id) {
                mItem = item;
                break;
            }
    if (!mItem) {
        eng::Log::Warning("[ShopScreenItemAbstract::Init] no store item with id " + std::to_string(id) + "; hidden");
        gameObject()->SetActive(false);
        return;
    }
    if (amountText)
        amountText->SetText(std::to_string(mItem->RewardCoins()));
    showPrice();
    if (coinIcon)
        coinIcon->ResetCoin();
    if (btn) {
        btn->onClick().Clear();
        btn->onClick().Add(this, [this] { OnBtnClick(); });
    }
}

void ShopScreenItemAbstract::showPrice()
{
    if (!mItem || !priceText)
        return;
    const std::string price = StorePurchaser::GetProductMetadataForBundlePriceString(mItem->StoreID());
    // the store's "[error]" is no text for a player: the price's place says why there is none
    mPriceMissing = price == "[error]";
    // A price stays on one line; the notice may take two rather than shrink below a readable size.
    priceText->wrap = mPriceMissing;
    priceText->SetText(mPriceMissing ? LocalizationManager::GetLocaByKey("key_shop_store_unavailable") : price);
}

// A price once obtained is not read again; only the notice is replaced.
void ShopScreenItemAbstract::RefreshPrice()
{
    if (mPriceMissing)
        showPrice();
}

void ShopScreenItemAbstract::Update()
{
    // a store that comes up while the shop is open shows its prices at once
    if (mPriceMissing && StorePurchaser::IsInitialized())
        showPrice();
}

void ShopScreenItemAbstract::OnBtnClick()
{
    OnBuyBtnClickEvent.Invoke(this);
}

void ShopScreenItemAbstract::EnableItem(bool enable)
{
    if (btn)
        btn->interactable = enable;
}

// Waits for the coin to land only if the coin, the panel and its icon all exist. Without them
// complete runs straight away, because a purchase or ad step may be waiting for it.
eng::Task ShopScreenItemAbstract::flyCoinTask(std::function<void()> complete)
{
    CoinsPanel* panel = UIManager::GetCoinsPanel();
    RewardCoinImg* coin = coinIcon.Get();
    if (coin && panel && panel->IconGO()) {
        eng::Completion<> landed;
        coin->StartFlyAnim(true, panel->transform(), panel->IconGO()->transform()->position(),
                           landed.Callback());
        co_await landed;
    }
    if (complete)
        complete();
}
