#pragma once

#include "ads/PlacementId.h"
#include "core/RewardData.h"
#include "ui/BaseScreen.h"

namespace eng {
class Button;
class TextLabel;
class Transform;
} // namespace eng
class FinishScreenCloseBtn;
class FinishScreenDoubleRewardBtn;
class FinishScreenRewardCoinsCountText;
class RewardCoinImg;

// The win screen: stars and time left with the coins each earns, a double-for-a-video offer and a
// collect button. It pays the reward itself and reports one choice per opening.
class FinishScreen : public BaseScreen
{
public:
    enum class BtnTypes
    {
        Double = 0,
        NoThanks = 1,
    };

    static FinishScreen* s_instance;

    eng::Ref<eng::TextLabel> descrText;
    eng::Ref<FinishScreenDoubleRewardBtn> doubleRewardBtn;
    eng::Ref<FinishScreenCloseBtn> closeBtn;
    eng::Ref<eng::TextLabel> starsCountText;
    eng::Ref<FinishScreenRewardCoinsCountText> starsRewardCoinsText;
    eng::Ref<eng::TextLabel> timerCountText;
    eng::Ref<FinishScreenRewardCoinsCountText> timerRewardCoinsText;
    eng::Ref<RewardCoinImg> starCoinsImgTr;
    eng::Ref<RewardCoinImg> timerCoinsImgTr;
    // Where the flying coins live while they fly (an overlay above every screen).
    eng::Ref<eng::Transform> flyParent;

    std::function<void(BtnTypes)> mBtnClickedCallback;
    std::function<void()> mOnStartHideCallback;
    std::function<void()> mOnShowCallback;
    bool mAdShowed = false;

    FinishScreen();
    FinishScreen(const FinishScreen& other);
    ~FinishScreen() override;

    static bool IsActive();

    void Show(std::function<void()> onShowCallback, std::function<void(BtnTypes)> onBtnClicked,
              std::function<void()> onStartHideCallback);

    void onCloseClick();
    void onDoubleRewardClick();
    // Both choices can be taken.
    bool ChoicesLive() const;

protected:
    void Awake() override;
    void setScreenType() override { CurrentScreenType = ScreenTypes::Other; }
    // Back takes the standard reward, once the collect button is there to take it.
    eng::Button* backButton() const override;

private:
    eng::Task openTask();
    eng::Task closeTask();
    eng::Task doubleTask();
    void setButtonsInteractable(bool interactable);
    void report(BtnTypes btn);
    eng::Button* closeButton() const;
    eng::Button* doubleButton() const;

    RewardData mReward;
    eng::TaskHandle mOpenTask;
    bool mCloseShown = false; // the collect button has come in (it may wait out a delay)
    bool mChoosing = false;   // a choice is being played out: no other button takes taps
};
