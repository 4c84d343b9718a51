/*
 * Pops the tutorial button in and shrinks it away, with one sequence handle so that a new call
 * replaces the running animation.
 */
#include "game/gameplay/TutorContinueBtn.h"
#include "game/gameplay/TutorPopAnim.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"

eng::Event<>& TutorContinueBtn::OnClick()
{
    // Looked up on demand, so callers can subscribe before the button is shown.
    if (!mBtn)
        mBtn = GetComponent<eng::Button>();
    if (!mBtn) {
        // Gives callers a valid reference when there is no button; it is shared by all instances.
        static eng::Event<> none;
        return none;
    }
    return mBtn->onClick();
}

void TutorContinueBtn::Show(std::function<void()> complete)
{
    mSeq.Kill();
    gameObject()->SetActive(true);
    mSeq = TutorPopAnim::PopIn(transform(), eng::Vector3::one(), std::move(complete));
}

void TutorContinueBtn::Hide(std::function<void()> complete)
{
    mSeq.Kill();
    mSeq = TutorPopAnim::ShrinkAway(this, std::move(complete));
}

void TutorContinueBtn::OnDisable()
{
    mSeq.Kill();
}

void TutorContinueBtn::OnDestroy()
{
    mSeq.Kill();
}
