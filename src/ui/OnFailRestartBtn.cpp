/*
 * Brings in a button by fading and sliding it after a pause. ShowWithDelay resets it to hidden,
 * then builds one sequence: 2 seconds of waiting, 0.5 seconds of fade and slide together, and only
 * then is it clickable.
 */
#include "ui/OnFailRestartBtn.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

void OnFailRestartBtn::Awake()
{
    mBtn = GetComponent<eng::Button>();
    mCG = GetComponent<eng::CanvasGroup>();
    mRT = dynamic_cast<eng::RectTransform*>(transform());
}

void OnFailRestartBtn::ShowWithDelay()
{
    // A repeated call must stop the running sequence, or both would drive the same alpha and
    // position.
    mSeq.Kill();
    if (mCG)
        mCG->alpha = 0.0f;
    if (mBtn)
        mBtn->interactable = false;
    if (mRT)
        mRT->SetAnchoredPosition({mRT->anchoredPosition().x, hidePosY});
    // The tween lambdas capture these Refs instead of this and check them on each use.
    eng::Ref<eng::CanvasGroup> cg = mCG;
    eng::Ref<eng::RectTransform> rt = mRT;
    eng::Ref<eng::Button> btn = mBtn;
    mSeq = eng::Sequence::Create();
    mSeq.SetLink(this);
    mSeq.AppendInterval(2.0f);
    mSeq.Append(eng::Tweens::To([cg] { return cg ? cg->alpha : 0.0f; },
                                [cg](float a) {
                                    if (cg)
                                        cg->alpha = a;
                                },
                                1.0f, 0.5f)
                    .SetEase(eng::Ease::Linear));
    // Join runs the slide alongside the fade appended before it.
    mSeq.Join(eng::Tweens::To([rt] { return rt ? rt->anchoredPosition().y : 0.0f; },
                              [rt](float y) {
                                  if (rt)
                                      rt->SetAnchoredPosition({rt->anchoredPosition().x, y});
                              },
                              showPosY, 0.5f)
                  .SetEase(eng::Ease::InSine));
    mSeq.OnComplete([btn] {
        if (btn)
            btn->interactable = true;
    });
}
