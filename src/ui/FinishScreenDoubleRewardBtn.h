/*
 * Declares a button that keeps its entry and idle tweens apart, so a click can end the pulse
 * without touching the pop-in or the shrink. Work that spans frames goes through the private
 * rewardTask, which StartGetRewardAnim starts.
 */
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"

#include <functional>

namespace eng {
class Button;
class RectTransform;
class TextLabel;
class Transform;
} // namespace eng
class RewardCoinImg;

// The finish screen's "double the reward for a video" button with its idle pulse and the five-coin
// reward flight.
class FinishScreenDoubleRewardBtn : public eng::Component
{
public:
    eng::Ref<eng::TextLabel> rewardKoeffText;
    eng::Ref<eng::TextLabel> rewardCountText;
    eng::Ref<RewardCoinImg> iconImg;
    eng::Sequence mSeq;
    eng::Sequence mIdleSeq;

    FinishScreenDoubleRewardBtn() = default;
    // Written out so that running sequences stay with the original.
    FinishScreenDoubleRewardBtn(const FinishScreenDoubleRewardBtn& other);

    void ShowAnim(int koeff, int reward, std::function<void()> complete);
    void IdleAnim();
    void StartGetRewardAnim(eng::Transform* parent, eng::Vector3 endWorldPos, std::function<void()> complete);
    // Null until Awake has run, or when the object has no Button.
    eng::Button* button() const { return mBtn.Get(); }

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    eng::Task rewardTask(eng::Ref<eng::Transform> parent, eng::Vector3 endWorldPos, std::function<void()> complete);

    eng::Ref<eng::RectTransform> mRt;
    // White applies until Awake reads the labels' own colours.
    eng::Color mDefColorRewardKoeffText = eng::Color::white();
    eng::Color mDefColorRewardCountText = eng::Color::white();
    eng::Ref<eng::Button> mBtn;
};
