/*
 * Shows a timed offer only while it can still be bought. OnEnable checks ownership and the end
 * date, then starts a countdown that hides the offer when time runs out. After a purchase,
 * boughtTask flies the coin and hides it for good.
 */
#include "ui/ShopScreenItemOffer.h"

#include "localization/LocalizationManager.h"
#include "purchases/IPurchaseItemStore.h"
#include "purchases/StorePurchaser.h"

#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/objects/GameObject.h"
#include "engine/tasks/WaitRealSeconds.h"
#include "engine/ui/TextLabel.h"

#include <cmath>

// Fractions are dropped and hours are not wrapped into days: 3725.9 seconds becomes 3725, which
// gives 01:02:05.
std::string ShopScreenItemOffer::FormatTimeLeft(double seconds)
{
    const long long total = seconds > 0 ? static_cast<long long>(std::floor(seconds)) : 0;
    return eng::Format("{0:D2}:{1:D2}:{2:D2}", total / 3600, (total / 60) % 60, total % 60);
}

void ShopScreenItemOffer::OnEnable()
{
    // The checks below need mItem; if Awake has already bound it, this call does nothing.
    Init();
    if (!mItem)
        return;
    // ownership is asked again: an offer paid in an earlier run may have been credited since the
    // catalogue loaded
    if (mBought || mItem->IsPurchased() || StorePurchaser::ProductIsPurchased(mItem->StoreID()) ||
        mItem->EndDate() < eng::Clock::UtcNow()) {
        gameObject()->SetActive(false);
        return;
    }
    StartTask(timerTask());
}

eng::Task ShopScreenItemOffer::timerTask()
{
    while (true) {
        // The time left is worked out from the clock on each pass, so delays in the one-second
        // wait don't add up.
        const eng::DateTime now = eng::Clock::UtcNow();
        if (now > mItem->EndDate()) {
            gameObject()->SetActive(false);
            co_return;
        }
        if (timerText)
            timerText->SetText(LocalizationManager::GetFormattedLoca(
                "key_shop_offer_ends", {FormatTimeLeft((mItem->EndDate() - now).TotalSeconds())}));
        co_await eng::WaitRealSeconds(1.0f);
    }
}

void ShopScreenItemOffer::StartAfterBuyAnim(std::function<void()> complete)
{
    StartTask(boughtTask(std::move(complete)));
}

eng::Task ShopScreenItemOffer::boughtTask(std::function<void()> complete)
{
    co_await flyCoinTask(std::move(complete));
    // By now complete has already run inside flyCoinTask. The flag keeps the offer hidden if it is
    // enabled again.
    mBought = true;
    gameObject()->SetActive(false);
}
