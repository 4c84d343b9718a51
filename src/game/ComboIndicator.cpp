/*
 * Holds the combo state: Increase and ResetProgress set the multiplier and its remaining time,
 * Update counts that time down, and refresh copies both to the bar and the label. StartAnim and
 * Continue let the countdown run; Pause and Stop hold it without touching the values.
 */
#include "game/ComboIndicator.h"

#include "core/GlobalGameData.h"
#include "ui/GlowText.h"

#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

void ComboIndicator::Awake()
{
    if (!mCG)
        mCG = GetComponent<eng::CanvasGroup>();
    refresh();
}

void ComboIndicator::applyVisibility()
{
    if (!GlobalGameData::ComboScaleShow() && mCG)
        mCG->alpha = 0.0f;
}

void ComboIndicator::StartAnim()
{
    applyVisibility();
    mCanAnim = true;
}

void ComboIndicator::Continue()
{
    applyVisibility();
    mCanAnim = true;
}

void ComboIndicator::Pause()
{
    applyVisibility();
    mCanAnim = false;
}

void ComboIndicator::Stop()
{
    applyVisibility();
    mCanAnim = false;
}

void ComboIndicator::Increase()
{
    applyVisibility();
    mCurTime = kStepSeconds;
    ++mCurMultiplier;
    refresh();
    pulse();
}

void ComboIndicator::ResetProgress()
{
    applyVisibility();
    mCurTime = 0.0f;
    mCurMultiplier = 1;
    refresh();
}

int32_t ComboIndicator::GetCurrentMultiplier()
{
    applyVisibility();
    return mCurMultiplier;
}

void ComboIndicator::Update()
{
    // At x1 there is nothing left to lose, so the countdown rests until the next find.
    if (GlobalGameData::Pause || !mCanAnim || mCurMultiplier <= 1)
        return;
    mCurTime -= eng::Time::deltaTime();
    // Dropping from x3 to x2 starts a new 5 s; dropping from x2 to x1 leaves the time at 0, which
    // empties the bar.
    if (mCurTime <= 0.0f) {
        mCurTime = 0.0f;
        --mCurMultiplier;
        if (mCurMultiplier > 1)
            mCurTime = kStepSeconds;
    }
    refresh();
}

void ComboIndicator::refresh()
{
    if (eng::Image* bar = progressImg.Get())
        bar->fillAmount = mCurTime / kStepSeconds;
    if (GlowText* text = multiplierText.Get()) {
        text->SetText(eng::Format("x{0}", mCurMultiplier));
        text->SetColor(mCurMultiplier == 1 ? notActiveStateColor : activeStateColor);
    }
}

void ComboIndicator::pulse()
{
    if (!mCanAnim)
        return;
    GlowText* text = multiplierText.Get();
    if (!text)
        return;
    // A find during the previous pulse would otherwise leave two sequences scaling the same label.
    // The last step of the new one brings it back to 1.
    mSeq.Kill();
    eng::Transform* tr = text->transform();
    eng::Sequence s = eng::Sequence::Create();
    s.Append(eng::Tweens::Scale(tr, 1.2f, 0.15f).SetEase(eng::Ease::InSine));
    s.Append(eng::Tweens::Scale(tr, 1.0f, 0.35f).SetEase(eng::Ease::OutSine));
    mSeq = s;
    text->GlowAnim(0.5f);
}

void ComboIndicator::OnDisable()
{
    mSeq.Kill();
}

void ComboIndicator::OnDestroy()
{
    mSeq.Kill();
}
