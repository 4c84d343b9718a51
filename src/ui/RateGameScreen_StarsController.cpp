/*
 * Turns star taps into a chain of fill tweens. A tap is announced first; then AnimateToStar looks
 * at the current fill amounts and queues the stars to fill, lowest first, or those to empty,
 * highest first. One sequence holds the running animation, and a new tap, ResetAll, disabling or
 * destruction kills it, so two never write the same stars.
 */
#include "ui/RateGameScreen_StarsController.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

void RateGameScreen_StarsController::Awake()
{
    // Keeps a repeated Awake from adding a second click handler to the buttons.
    if (mWired)
        return;
    mWired = true;
    for (size_t i = 0; i < starBtns.size(); ++i) {
        eng::Button* b = starBtns[i].Get();
        if (!b)
            continue;
        const int index = static_cast<int>(i);
        b->onClick().Add(this, [this, index] {
            // The event goes out before the animation: if all stars are already full,
            // AnimateToStar finishes at once, and the listener must know the new count by then.
            OnStarClickedEvent.Invoke(index + 1);
            AnimateToStar(index);
        });
    }
}

void RateGameScreen_StarsController::ResetAll()
{
    seq.Kill();
    nowAnim = false;
    for (auto& fill : starFillImgs)
        if (eng::Image* img = fill.Get())
            img->fillAmount = 0.0f;
}

void RateGameScreen_StarsController::AnimateToStar(int n)
{
    seq.Kill();
    const int count = static_cast<int>(starFillImgs.size());
    if (n < 0 || n >= count)
        return;
    // The last star with any fill at all, part-way ones included, or -1 when all are empty.
    int highest = -1;
    for (int i = 0; i < count; ++i)
        if (starFillImgs[i] && starFillImgs[i]->fillAmount > 0.0f)
            highest = i;

    eng::Sequence s = eng::Sequence::Create();
    int steps = 0;
    auto stepTo = [&](int i, float target) {
        eng::Ref<eng::Image> ref = starFillImgs[i];
        s.Append(eng::Tweens::To([ref] { return ref ? ref->fillAmount : 0.0f; },
                                 [ref](float v) {
                                     if (ref)
                                         ref->fillAmount = v;
                                 },
                                 target, kStarStepSecs)
                     .SetEase(eng::Ease::Linear));
        ++steps;
    };
    // With stars 0 to 2 full, a tap on index 4 fills 3 and 4 in 0.2 seconds, while a tap on index
    // 1 empties star 2 in 0.1.
    if (n >= highest) {
        // A star a cut-short animation left part-way also completes, so the stars end up as chosen.
        for (int i = 0; i <= n; ++i)
            if (starFillImgs[i] && starFillImgs[i]->fillAmount < 1.0f)
                stepTo(i, 1.0f);
    } else {
        for (int i = count - 1; i > n; --i)
            if (starFillImgs[i] && starFillImgs[i]->fillAmount > 0.0f)
                stepTo(i, 0.0f);
    }
    // Nothing to change, as when a full row is tapped on its last star again. The end is still
    // reported, so five stars count here too.
    if (steps == 0) {
        s.Kill();
        animDone(n);
        return;
    }
    nowAnim = true;
    s.SetLink(this);
    s.OnComplete([this, n] { animDone(n); });
    seq = s;
}

void RateGameScreen_StarsController::animDone(int n)
{
    nowAnim = false;
    if (n == 4)
        On5StarAnimCompleteEvent.Invoke();
}

void RateGameScreen_StarsController::OnDisable()
{
    seq.Kill();
    nowAnim = false;
}

void RateGameScreen_StarsController::OnDestroy()
{
    seq.Kill();
}
