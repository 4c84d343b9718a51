/*
 * Shows a coin amount with a plus sign and animates either its number or its alpha. Both
 * animations share mSeq, so starting one kills the other: a fade during a count leaves the number
 * where it was. A count first calls ResetText, which undoes an earlier fade.
 */
#include "ui/FinishScreenRewardCoinsCountText.h"

#include "localization/LocalizationManager.h"

#include "engine/objects/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/TextLabel.h"

#include <cmath>
#include <string>

void FinishScreenRewardCoinsCountText::Awake()
{
    if (!text)
        text = GetComponent<eng::TextLabel>();
    if (text)
        mBaseColor = text->color;
}

void FinishScreenRewardCoinsCountText::ResetText()
{
    gameObject()->SetActive(true);
    if (text)
        text->color = mBaseColor;
}

void FinishScreenRewardCoinsCountText::show(int value)
{
    if (text)
        text->SetText(LocalizationManager::FormatPlusValue("+", std::to_string(value)));
}

void FinishScreenRewardCoinsCountText::count(int startVal, int endVal, float duration, std::function<void()> complete)
{
    mSeq.Kill();
    ResetText();
    show(startVal);
    // The float is rounded to the nearest coin: from 10 to 30 in 1 s, at 0.52 s it is 20.4 and
    // shows 20.
    mSeq = eng::Tweens::Float(static_cast<float>(startVal), static_cast<float>(endVal), duration,
                              [this](float v) { show(static_cast<int>(std::lround(v))); })
               .SetEase(eng::Ease::Linear)
               .SetLink(this)
               .OnComplete([this, endVal, complete = std::move(complete)] {
                   // A local copy is called, so the callable stays alive if the callback starts
                   // another tween on mSeq.
                   auto done = complete;
                   // The exact end value is written before the caller is told.
                   show(endVal);
                   if (done)
                       done();
               });
}

void FinishScreenRewardCoinsCountText::StartCountAnim(int cnt, std::function<void()> complete)
{
    count(0, cnt, 0.5f, std::move(complete));
}

void FinishScreenRewardCoinsCountText::StartCountAnim(int startVal, int endVal, std::function<void()> complete)
{
    count(startVal, endVal, 1.0f, std::move(complete));
}

void FinishScreenRewardCoinsCountText::StartFadeAnim(std::function<void()> complete)
{
    mSeq.Kill();
    eng::Ref<eng::TextLabel> label = text;
    // The fade starts from the alpha the label has now, not from mBaseColor.
    mSeq = eng::Tweens::To([label] { return label ? label->color.a : 0.0f; },
                           [label](float a) {
                               if (label)
                                   label->color.a = a;
                           },
                           0.0f, 0.5f)
               .SetEase(eng::Ease::Linear)
               .SetLink(this)
               .OnComplete([complete = std::move(complete)] {
                   if (complete)
                       complete();
               });
}
