#include "game/gameplay/TutorContinueBtn.h"

#include "engine/objects/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"

eng::Event<>& TutorContinueBtn::OnClick()
{
    if (!mBtn)
        mBtn = GetComponent<eng::Button>();
    if (!mBtn) {
        static eng::Event<> none;
        return none;
    }
    return mBtn->onClick();
}

void TutorContinueBtn::Show(std::function<void()> complete)
{
    mSeq.Kill();
    gameObject()->SetActive(true);
    transform()->SetLocalScale(eng::Vector3::zero());
    mSeq = eng::Tweens::Scale(transform(), 1.0f, 0.3f).SetEase(eng::Ease::OutBack).OnComplete([complete = std::move(complete)] {
        if (complete)
            complete();
    });
}

void TutorContinueBtn::Hide(std::function<void()> complete)
{
    mSeq.Kill();
    mSeq = eng::Tweens::Scale(transform(), 0.0f, 0.2f)
               .SetEase(eng::Ease::InSine)
               .OnComplete([this, complete = std::move(complete)] {
                   if (complete)
                       complete();
                   gameObject()->SetActive(false);
               });
}

void TutorContinueBtn::OnDisable()
{
    mSeq.Kill();
}

void TutorContinueBtn::OnDestroy()
{
    mSeq.Kill();
}
