/*
 * Writes the multiplier on the button's label, so 3 becomes "X3", and kills both tweens when the
 * button is disabled or destroyed.
 */
#include "ui/FinishScreenDoubleRewardBtnV2.h"

#include "engine/core/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

void FinishScreenDoubleRewardBtnV2::Awake()
{
    // References already set are kept; the lookup fills only empty ones.
    if (!mRt)
        mRt = GetComponent<eng::RectTransform>();
    if (!mBtn)
        mBtn = GetComponent<eng::Button>();
    if (eng::TextLabel* label = rewardCountText.Get())
        mDefColorRewardCountText = label->color;
    if (eng::Button* b = mBtn.Get())
        b->onClick().Add(this, [this] { mIdleSeq.Kill(); });
}

void FinishScreenDoubleRewardBtnV2::UpdateTextWithMultiplier(int multiplier)
{
    // Without a label the call does nothing.
    if (eng::TextLabel* label = rewardCountText.Get())
        label->SetText(eng::Format("X{0}", multiplier));
}

void FinishScreenDoubleRewardBtnV2::OnDisable()
{
    mSeq.Kill();
    mIdleSeq.Kill();
}

void FinishScreenDoubleRewardBtnV2::OnDestroy()
{
    mSeq.Kill();
    mIdleSeq.Kill();
}
