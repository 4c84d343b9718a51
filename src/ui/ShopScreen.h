#pragma once

#include "ui/BaseScreen.h"

#include "engine/tween/Tween.h"

#include <functional>
#include <vector>

namespace eng {
class Button;
class CanvasGroup;
} // namespace eng
class ShopScreenItemAbstract;

// The coin shop: packs for real money, the timed offer and coins for a rewarded ad. While one item
// is being bought or watched every item is locked.
class ShopScreen : public BaseScreen
{
public:
    eng::Ref<eng::Button> closeBtn;
    std::vector<eng::Ref<ShopScreenItemAbstract>> items;
    eng::Ref<eng::CanvasGroup> mCg;

    ShopScreen() = default;
    ShopScreen(const ShopScreen& other);

    void Show(std::function<void()> onHideCallback);
    void OnCloseClick();
    void Hide();
    bool Busy() const { return mBusy; }

protected:
    // Back taps the close button.
    eng::Button* backButton() const override { return closeBtn.Get(); }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void setScreenType() override {}

private:
    eng::Tween fadeContent(float to, float duration);
    eng::Task showTask();
    eng::Task buyTask(ShopScreenItemAbstract* item);
    eng::Task purchaseStep(ShopScreenItemAbstract* item);
    eng::Task adStep(ShopScreenItemAbstract* item);
    void OnItemBtnClick(ShopScreenItemAbstract* item);
    void enableItems(bool enable);
    void creditOwedAdCoins();

    std::function<void()> mOnHideCallback;
    eng::Tween mSeq;
    bool mBusy = false;
    bool mHiding = false;
    int mOwedAdCoins = 0;
};
