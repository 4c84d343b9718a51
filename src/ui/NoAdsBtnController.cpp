/*
 * Offers the "no_ads" product and hides the button's object once it is owned. Ownership is checked
 * on enabling, and the purchase event covers purchases made while the button is enabled. A click
 * starts the purchase and its callback settles the button's state.
 */
#include "ui/NoAdsBtnController.h"

#include "ads/AdsManager.h"
#include "purchases/StorePurchaser.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"

namespace {
constexpr const char* kNoAds = "no_ads";
}

void NoAdsBtnController::Awake()
{
    mBtn = GetComponent<eng::Button>();
    if (mBtn)
        mBtn->onClick().Add(this, [this] { OnClick(); });
}

void NoAdsBtnController::OnEnable()
{
    StorePurchaser::OnProductPurchasedEvent.Add(this, [this](const std::string& id) { onProductPurchased(id); });
    if (StorePurchaser::ProductIsPurchased(kNoAds))
        gameObject()->SetActive(false);
}

void NoAdsBtnController::OnDisable()
{
    StorePurchaser::OnProductPurchasedEvent.Remove(this);
}

void NoAdsBtnController::OnDestroy()
{
    StorePurchaser::OnProductPurchasedEvent.Remove(this);
}

void NoAdsBtnController::onProductPurchased(const std::string& id)
{
    if (id == kNoAds)
        gameObject()->SetActive(false);
}

void NoAdsBtnController::OnClick()
{
    StorePurchaser* purchaser = StorePurchaser::Instance;
    if (!purchaser)
        return;
    // Locked while the purchase runs, so a second click can't start another; only a failure
    // unlocks it.
    if (mBtn)
        mBtn->interactable = false;
    // The callback may arrive after this component is destroyed. It therefore holds a Ref and
    // tests it, while CheckNoAds runs on success either way.
    eng::Ref<NoAdsBtnController> self = this;
    purchaser->buyItem(kNoAds, [self](bool success) {
        NoAdsBtnController* live = self.Get();
        if (!success) {
            if (live && live->mBtn)
                live->mBtn->interactable = true;
            return;
        }
        AdsManager::CheckNoAds();
        if (live)
            live->gameObject()->SetActive(false);
    });
}
