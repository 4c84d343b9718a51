#include "game/gameplay/TutorInfoText.h"

#include "localization/LocalizationManager.h"

#include "engine/ui/TextLabel.h"

#include "engine/objects/GameObject.h"
#include "engine/tween/Tweens.h"

void TutorInfoText::Show(const std::string& textKey, eng::Vector2 localPos, eng::Vector2 shiftPos,
                         std::function<void()> complete)
{
    mSeq.Kill();
    gameObject()->SetActive(true);
    if (eng::TextLabel* label = mInfoText.Get())
        LocalizationManager::SetLoca(label, textKey, {});
    const eng::Vector2 p = localPos + shiftPos;
    transform()->SetLocalPosition({p.x, p.y, transform()->localPosition().z});
    transform()->SetLocalScale(eng::Vector3::zero());
    mSeq = eng::Tweens::Scale(transform(), 1.0f, 0.3f).SetEase(eng::Ease::OutBack).OnComplete([complete = std::move(complete)] {
        if (complete)
            complete();
    });
}

void TutorInfoText::Hide(std::function<void()> complete)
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

void TutorInfoText::OnDisable()
{
    mSeq.Kill();
}

void TutorInfoText::OnDestroy()
{
    mSeq.Kill();
}
