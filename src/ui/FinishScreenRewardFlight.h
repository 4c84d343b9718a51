#pragma once
// What both finish screens do the same way once the player has chosen to collect: the coins fly
// from the reward rows to the coins panel, the screen hides, and once it is hidden the level-end
// interstitial (unless one was shown on the way in) plays before the choice is reported.
#include "ads/PlacementId.h"

#include "engine/core/Vector3.h"
#include "engine/objects/Ref.h"
#include "engine/tasks/Task.h"

#include <functional>

namespace eng {
class Transform;
}
class FinishScreenRewardCoinsCountText;
class RewardCoinImg;

class FinishScreenRewardFlight
{
public:
    // The coin rows of a finish screen.
    struct Rows {
        eng::Ref<RewardCoinImg> starCoins;
        eng::Ref<FinishScreenRewardCoinsCountText> starCoinsText;
        eng::Ref<RewardCoinImg> timerCoins;
        eng::Ref<FinishScreenRewardCoinsCountText> timerCoinsText;
    };

    // Where the flying coins land: the coins panel's icon (a fixed top-centre point without one).
    static eng::Vector3 CoinsPanelIconPos();

    // The stars row's coins fly first, the timer row's a moment later; ends when the last has landed.
    static eng::Task FlyCoinsToPanel(Rows rows, eng::Transform* parent);

    // An interstitial at `placement` when one is ready; ends when it has been watched or skipped.
    static eng::Task RunInterstitial(PlacementId placement);

    // Starts `hide` (which calls back once the screen is hidden) and then, on the UI manager since
    // the hidden screen runs no tasks, the level-end interstitial unless `adAlreadyShown`, then
    // `report`. Without a UI manager the choice is reported at once.
    static void HideThenReport(const std::function<void(std::function<void()>)>& hide, bool adAlreadyShown,
                               std::function<void()> report);
};
