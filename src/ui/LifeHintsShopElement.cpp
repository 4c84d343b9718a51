/*
 * Fills one shop offer from the purchase item whose id matches ItemID and turns button taps into
 * events that carry that item. Init must run first, as it finds the item and connects the buttons;
 * EnableElement and DisabelAdBtn then control whether they react and whether the ad button is
 * visible.
 */
#include "ui/LifeHintsShopElement.h"

#include "core/GlobalGameData.h"
#include "localization/LocalizationManager.h"
#include "purchases/IPurchaseItemLocal.h"
#include "purchases/IPurchaseItemsConfig.h"

#include "engine/core/Log.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

#include <string>

// The events, the item and both flags are not copied, so a copy needs its own Init and
// subscribers.
LifeHintsShopElement::LifeHintsShopElement(const LifeHintsShopElement& other)
    : eng::Component(other), ItemID(other.ItemID), amountText(other.amountText), priceText(other.priceText),
      adBtn(other.adBtn), buyBtn(other.buyBtn)
{
}

void LifeHintsShopElement::Init()
{
    if (mInited)
        return;
    // Set before the lookup, so a repeated Init neither adds listeners twice nor retries a failed
    // search.
    mInited = true;
    if (auto cfg = GlobalGameData::PurchaseItemsCfg())
        for (const auto& item : cfg->GetLocalItems())
            if (item && item->ID() == ItemID) {
                // The first item with the id wins; later duplicates are ignored.
                mItemData = item;
                break;
            }
    if (!mItemData) {
        eng::Log::Warning("[LifeHintsShopElement::Init] no local purchase item with id " + std::to_string(ItemID));
        gameObject()->SetActive(false);
        return;
    }
    if (amountText)
        amountText->SetText(LocalizationManager::FormatPlusValue("+", std::to_string(mItemData->Amount())));
    if (priceText)
        priceText->SetText(std::to_string(mItemData->Price()));
    // Calling DisabelAdBtn(true) before Init makes this block leave the ad button alone.
    if (adBtn && !mAdBtnDisabled) {
        adBtn->gameObject()->SetActive(mItemData->Ad());
        adBtn->onClick().Add(this, [this] { OnAdClickedEvent.Invoke(mItemData); });
    }
    if (buyBtn)
        buyBtn->onClick().Add(this, [this] { OnBuyClickedEvent.Invoke(mItemData); });
    EnableElement(true);
}

void LifeHintsShopElement::EnableElement(bool enable)
{
    if (adBtn)
        adBtn->interactable = enable;
    if (buyBtn)
        buyBtn->interactable = enable;
}

void LifeHintsShopElement::DisabelAdBtn(bool disabled)
{
    mAdBtnDisabled = disabled;
    if (!adBtn)
        return;
    if (disabled)
        adBtn->gameObject()->SetActive(false);
    else if (mItemData)
        adBtn->gameObject()->SetActive(mItemData->Ad());
}
