#pragma once

#include "engine/core/Vector2.h"
#include "engine/objects/Component.h"
#include "engine/tween/Tween.h"

// A panel at the top of the screen that slides between hidePos and showPos. Screens ask it to show
// and hide by request counting, so screens opened over each other leave it up until the last one
// lets go; Hide(true) puts it away at once.
class ShowRequestPanel : public eng::Component
{
public:
    enum class State
    {
        Showed = 0,
        Hided = 1,
    };

    eng::Vector2 hidePos;
    eng::Vector2 showPos;
    int mShowReqs = 0;
    State mShowState = State::Hided;
    eng::Tween mSeq;

    void Show();
    void Hide(bool forceHide);

protected:
    // What a Hide without a matching Show does to the count: the coins panel lets it go below
    // zero (a later Show then only evens it out), the lives panel stops at zero.
    enum class ExtraHide
    {
        CountsBelowZero,
        StopsAtZero,
    };

    explicit ShowRequestPanel(ExtraHide extraHide) : mExtraHide(extraHide) {}
    // A copy keeps the positions; requests, state and the running move start afresh.
    ShowRequestPanel(const ShowRequestPanel& other);

    // On waking: parked at hidePos and deactivated, unless a Show came first (then it stays up).
    void parkUnlessShown();

private:
    eng::Tween moveTo(eng::Vector2 pos, float duration);

    ExtraHide mExtraHide;
};
