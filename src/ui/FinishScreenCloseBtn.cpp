/*
 * Pops the button in from zero scale over 0.3 s, or puts it straight at full size; both entries
 * kill the running tween first.
 */
#include "ui/FinishScreenCloseBtn.h"

#include "engine/objects/GameObject.h"
#include "engine/tween/Tweens.h"

void FinishScreenCloseBtn::ShowAnim(std::function<void()> complete)
{
    mSeq.Kill();
    gameObject()->SetActive(true);
    transform()->SetLocalScale({0, 0, 0});
    mSeq = eng::Tweens::Scale(transform(), 1.0f, 0.3f)
               .SetEase(eng::Ease::OutBack)
               .OnComplete([complete = std::move(complete)] {
                   // An empty complete is allowed and skipped.
                   if (complete)
                       complete();
               });
}

void FinishScreenCloseBtn::ShowImmediate()
{
    mSeq.Kill();
    gameObject()->SetActive(true);
    transform()->SetLocalScale({1, 1, 1});
}
