/*
 * Counts show and hide requests and slides the panel when the count calls for a change of state.
 * Show and Hide share mSeq, so a new slide replaces the running one, and the object is deactivated
 * only after it has slid out.
 */
#include "ui/ShowRequestPanel.h"

#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

ShowRequestPanel::ShowRequestPanel(const ShowRequestPanel& other)
    : eng::Component(other), hidePos(other.hidePos), showPos(other.showPos), mExtraHide(other.mExtraHide)
{
}

void ShowRequestPanel::parkUnlessShown()
{
    if (mShowState == State::Showed)
        return;
    if (auto* rt = dynamic_cast<eng::RectTransform*>(transform()))
        rt->SetAnchoredPosition(hidePos);
    gameObject()->SetActive(false);
}

eng::Tween ShowRequestPanel::moveTo(eng::Vector2 pos, float duration)
{
    eng::Ref<eng::RectTransform> ref(dynamic_cast<eng::RectTransform*>(transform()));
    return eng::Tweens::To([ref] { return ref ? ref->anchoredPosition() : eng::Vector2{}; },
                           [ref](eng::Vector2 p) {
                               if (ref)
                                   ref->SetAnchoredPosition(p);
                           },
                           pos, duration)
        .SetEase(eng::Ease::OutSine)
        .SetLink(this);
}

void ShowRequestPanel::Show()
{
    ++mShowReqs;
    if (mShowState == State::Showed)
        return;
    // Set before the activation, so that parkUnlessShown finds Showed if waking runs it, and
    // leaves the panel up.
    mShowState = State::Showed;
    // A hide still under way would deactivate the panel at its end.
    mSeq.Kill();
    gameObject()->SetActive(true);
    mSeq = moveTo(showPos, 0.4f);
}

void ShowRequestPanel::Hide(bool forceHide)
{
    // Counted even while hidden. Two Shows and one Hide leave 1 and the panel stays; the next Hide
    // reaches 0 and slides it out.
    mShowReqs = mExtraHide == ExtraHide::StopsAtZero ? std::max(0, mShowReqs - 1) : mShowReqs - 1;
    if (mShowState == State::Hided)
        return;
    if (!forceHide && mShowReqs > 0)
        return;
    if (forceHide)
        mShowReqs = 0;
    mShowState = State::Hided;
    mSeq.Kill();
    mSeq = moveTo(hidePos, 0.3f).OnComplete([this] { gameObject()->SetActive(false); });
}
