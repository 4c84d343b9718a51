#pragma once

#include "engine/core/Color.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/tween/Tween.h"

namespace eng {
class Button;
class Image;
class RectTransform;
class TextLabel;
} // namespace eng

// The multiplier button of the win screen: shows the multiplier under the cursor ("X3").
class FinishScreenDoubleRewardBtnV2 : public eng::Component
{
public:
    eng::Ref<eng::TextLabel> rewardCountText;
    eng::Ref<eng::Image> iconImg;
    eng::Ref<eng::RectTransform> mRt;
    eng::Tween mSeq;
    eng::Tween mIdleSeq;
    eng::Color mDefColorRewardCountText = eng::Color::white();
    eng::Ref<eng::Button> mBtn;
    int mDefReward = 0;  // part of the button's field set; this screen reads only the multiplier label

    void UpdateTextWithMultiplier(int multiplier);

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
};
