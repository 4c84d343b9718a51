/*
 * Holds the payout steps of a win screen: flying the coins to the counter, running an
 * interstitial, and hiding the screen before the choice is reported. Callback-style animations and
 * ads are turned into waits through Completion, so the steps run in order.
 */
#include "ui/FinishScreenRewardFlight.h"

#include "ads/AdsManager.h"
#include "ui/CoinsPanel.h"
#include "ui/FinishScreenRewardCoinsCountText.h"
#include "ui/RewardCoinImg.h"
#include "ui/UIManager.h"

#include "engine/objects/GameObject.h"
#include "engine/tasks/Completion.h"
#include "engine/tasks/WaitSeconds.h"

#include <utility>

namespace {
eng::Task afterHidden(eng::Completion<> hidden, bool adAlreadyShown, std::function<void()> report)
{
    co_await hidden;
    if (!adAlreadyShown)
        co_await FinishScreenRewardFlight::RunInterstitial(PlacementId::game_next_level);
    report();
}
} // namespace

eng::Vector3 FinishScreenRewardFlight::CoinsPanelIconPos()
{
    CoinsPanel* panel = UIManager::GetCoinsPanel();
    if (panel && panel->IconGO())
        return panel->IconGO()->transform()->position();
    // With no panel or icon to aim at, the coins fly to this fixed point.
    return {540.0f, 1800.0f, 0.0f};
}

eng::Task FinishScreenRewardFlight::FlyCoinsToPanel(Rows rows, eng::Transform* parent)
{
    const eng::Vector3 end = CoinsPanelIconPos();
    eng::Completion<> landed;
    if (rows.starCoins)
        rows.starCoins->StartFlyAnim(false, parent, end, nullptr);
    if (rows.starCoinsText)
        rows.starCoinsText->StartFadeAnim(nullptr);
    // The timer coins start 0.2 s after the star coins, and only their landing is waited for;
    // without them the task ends without waiting for the star coins.
    co_await eng::WaitSeconds(0.2f);
    if (rows.timerCoins)
        rows.timerCoins->StartFlyAnim(false, parent, end, landed.Callback());
    else
        landed.Complete();
    if (rows.timerCoinsText)
        rows.timerCoinsText->StartFadeAnim(nullptr);
    co_await landed;
}

eng::Task FinishScreenRewardFlight::RunInterstitial(PlacementId placement)
{
    // With no ad ready the caller carries on without a wait.
    if (!AdsManager::AdIsReady(placement))
        co_return;
    eng::Completion<> done;
    AdsManager::ShowAd(placement, done.Callback(), -1);
    co_await done;
}

void FinishScreenRewardFlight::HideThenReport(const std::function<void(std::function<void()>)>& hide,
                                              bool adAlreadyShown, std::function<void()> report)
{
    eng::Completion<> hidden;
    hide(hidden.Callback());
    // Run on UIManager, so the wait does not depend on the tasks of the screen being hidden.
    // Without a UIManager the choice is reported at once, with neither the wait for the hide nor
    // the ad.
    if (UIManager::instance)
        UIManager::instance->StartTask(afterHidden(hidden, adAlreadyShown, std::move(report)));
    else
        report();
}
