#pragma once

#include "engine/core/Event.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"

#include <functional>
#include <memory>

namespace eng {
class Button;
class TextLabel;
class Transform;
} // namespace eng
class IPurchaseItemStore;
class RewardCoinImg;

// One element of the shop, bound by its id to a store item of the purchase catalogue: its coins, its
// price, its button, and the coin that flies to the coins panel once it has been bought or watched.
class ShopScreenItemAbstract : public eng::Component
{
public:
    eng::Event<ShopScreenItemAbstract*> OnBuyBtnClickEvent;
    int id = 0;
    eng::Ref<eng::TextLabel> amountText;
    eng::Ref<eng::TextLabel> priceText;  // may be absent
    eng::Ref<eng::Button> btn;
    eng::Ref<RewardCoinImg> coinIcon;

    ShopScreenItemAbstract() = default;
    ShopScreenItemAbstract(const ShopScreenItemAbstract& other);

    const std::shared_ptr<IPurchaseItemStore>& ItemData() const { return mItem; }

    void Init();
    void OnBtnClick();
    void EnableItem(bool enable);
    // Reads the store's price again while the store had none (it was not ready, or could not start:
    // the price's place then reads "Store unavailable").
    void RefreshPrice();
    virtual void StartAfterBuyAnim(std::function<void()> complete) = 0;

protected:
    void Awake() override { Init(); }
    void Update() override;
    // Flies the coin into the coins panel, then calls complete.
    eng::Task flyCoinTask(std::function<void()> complete);

    std::shared_ptr<IPurchaseItemStore> mItem;
    bool mInited = false;
    bool mPriceMissing = false;

private:
    void showPrice();
};
