#pragma once

#include "ads/PlacementId.h"
#include "core/RewardData.h"
#include "engine/core/Vector2.h"
#include "ui/BaseScreen.h"
#include "ui/FinishScreen.h"

#include <functional>

namespace eng {
class Button;
class TextLabel;
class Transform;
} // namespace eng
class FinishScreenDoubleRewardBtnV2;
class FinishScreenMultiplyPanel;
class FinishScreenRewardCoinsCountText;
class RewardCoinImg;

// The win screen with the reward multiplier: stars, time and their coins, and from a configured
// level on a bar whose sweeping cursor picks the multiplier a rewarded video gives both coin lines.
// Closing pays the reward (multiplied or standard) with its flight and reports NoThanks.
class FinishScreenV2 : public BaseScreen
{
public:
    using BtnTypes = FinishScreen::BtnTypes;

    static FinishScreenV2* s_instance;

    eng::Ref<eng::TextLabel> descrText;
    eng::Ref<FinishScreenDoubleRewardBtnV2> doubleRewardBtn;
    eng::Ref<eng::Button> closeBtn;
    eng::Ref<eng::TextLabel> starsCountText;
    eng::Ref<FinishScreenRewardCoinsCountText> starsRewardCoinsText;
    eng::Ref<eng::TextLabel> timerCountText;
    eng::Ref<FinishScreenRewardCoinsCountText> timerRewardCoinsText;
    eng::Ref<FinishScreenMultiplyPanel> mMultiplyPanel;
    eng::Ref<RewardCoinImg> starCoinsImgTr;
    eng::Ref<RewardCoinImg> timerCoinsImgTr;
    // Where the flying coins live while they fly (an overlay above every screen).
    eng::Ref<eng::Transform> flyParent;
    eng::Vector2 m_DefSize;
    eng::Vector2 m_MultiplierSize;

    std::function<void(BtnTypes)> mBtnClickedCallback;
    std::function<void()> mOnStartHideCallback;
    std::function<void()> mOnShowCallback;
    bool mAdShowed = false;
    bool mMultiplierClicked = false;
    RewardData mRewardData;

    FinishScreenV2();
    FinishScreenV2(const FinishScreenV2& other);
    ~FinishScreenV2() override;

    static bool IsActive();

    void Show(std::function<void()> onShowCallback, std::function<void(BtnTypes)> onBtnClicked,
              std::function<void()> onStartHideCallback);

    void OnMultiplyClick();
    void onCloseClick();
    void OnMultiplierChanged(int multiplier);

protected:
    void Awake() override;
    void setScreenType() override { CurrentScreenType = ScreenTypes::Other; }
    // Back answers as the collect button does (nothing while it is locked).
    eng::Button* backButton() const override;

private:
    eng::Task openTask();
    eng::Task multiplyTask();
    eng::Task closeTask();
    void setButtonsInteractable(bool interactable);
    void report(BtnTypes btn);
    eng::Button* multiplyButton() const;
};
