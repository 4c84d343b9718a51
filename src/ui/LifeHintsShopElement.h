#pragma once

#include "engine/core/Event.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"

#include <memory>

namespace eng {
class Button;
class TextLabel;
} // namespace eng
class IPurchaseItemLocal;

// One offer of the refill screen: an amount of lives or hints for coins, and maybe for a video.
class LifeHintsShopElement : public eng::Component
{
public:
    eng::Event<std::shared_ptr<IPurchaseItemLocal>> OnBuyClickedEvent;
    eng::Event<std::shared_ptr<IPurchaseItemLocal>> OnAdClickedEvent;
    int ItemID = 0;
    eng::Ref<eng::TextLabel> amountText;
    eng::Ref<eng::TextLabel> priceText;
    eng::Ref<eng::Button> adBtn;
    eng::Ref<eng::Button> buyBtn;

    LifeHintsShopElement() = default;
    LifeHintsShopElement(const LifeHintsShopElement& other);

    void Init();
    void EnableElement(bool enable);
    void DisabelAdBtn(bool disabled);
    const std::shared_ptr<IPurchaseItemLocal>& ItemData() const { return mItemData; }

private:
    std::shared_ptr<IPurchaseItemLocal> mItemData;
    bool mAdBtnDisabled = false;
    bool mInited = false;
};
