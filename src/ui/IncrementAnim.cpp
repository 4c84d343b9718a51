/*
 * Plays a short label that moves and fades to show a counter's change. IncreaseAnim and
 * DecreaseAnim choose the sign and colour, and play resets the label, builds the sequence in mSeq
 * and hides the object at the end.
 */
#include "ui/IncrementAnim.h"

#include "localization/LocalizationManager.h"

#include "engine/objects/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

#include <string>

// mSeq is left out, so a copy does not take over the source's running animation.
IncrementAnim::IncrementAnim(const IncrementAnim& other)
    : eng::Component(other), counterText(other.counterText), minusColor(other.minusColor),
      plusColor(other.plusColor), startAnimPos(other.startAnimPos), endAnimPos(other.endAnimPos),
      duration(other.duration)
{
}

void IncrementAnim::IncreaseAnim(int val)
{
    play("+", val, plusColor);
}

// val is the amount without a sign: 80 is passed on as "-" and "80", while -80 would bring a
// second minus.
void IncrementAnim::DecreaseAnim(int val)
{
    play("-", val, minusColor);
}

void IncrementAnim::play(const char* sign, int val, eng::Color color)
{
    mSeq.Kill();
    gameObject()->SetActive(true);
    // Without a RectTransform the label stays in place and only fades.
    auto* rt = dynamic_cast<eng::RectTransform*>(transform());
    if (rt)
        rt->SetAnchoredPosition(startAnimPos);
    eng::TextLabel* label = counterText.Get();
    if (label) {
        // Setting the whole colour also restores the alpha, which the previous run faded to 0.
        label->color = color;
        label->SetText(LocalizationManager::FormatPlusValue(sign, std::to_string(val)));
    }
    mSeq = eng::Sequence::Create();
    mSeq.SetLink(this);
    if (rt) {
        eng::Ref<eng::RectTransform> ref(rt);
        // OutSine moves fast first: from 0 to -80, y is already near -56.6 at half the duration.
        mSeq.Append(eng::Tweens::To([ref] { return ref ? ref->anchoredPosition() : eng::Vector2{}; },
                                    [ref](eng::Vector2 p) {
                                        if (ref)
                                            ref->SetAnchoredPosition(p);
                                    },
                                    endAnimPos, duration)
                        .SetEase(eng::Ease::OutSine));
    }
    if (label) {
        eng::Ref<eng::TextLabel> ref(label);
        // InQuart holds the alpha back: starting from 1, it is still about 0.94 at half the
        // duration, so the text stays readable for most of the move.
        mSeq.Join(eng::Tweens::To([ref] { return ref ? ref->color.a : 0.0f; },
                                  [ref](float a) {
                                      if (ref)
                                          ref->color.a = a;
                                  },
                                  0.0f, duration)
                      .SetEase(eng::Ease::InQuart));
    }
    mSeq.OnComplete([this] { gameObject()->SetActive(false); });
}
