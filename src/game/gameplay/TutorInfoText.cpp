/*
 * Shows and hides one localised line of text, with mSeq holding whichever pop or shrink is
 * running.
 */
#include "game/gameplay/TutorInfoText.h"
#include "game/gameplay/TutorPopAnim.h"

#include "localization/LocalizationManager.h"

#include "engine/ui/TextLabel.h"

#include "engine/objects/GameObject.h"

void TutorInfoText::Show(const std::string& textKey, eng::Vector2 localPos, eng::Vector2 shiftPos,
                         std::function<void()> complete)
{
    // A shrink still under way would deactivate the object when it finished, so it is stopped
    // before the text is shown again.
    mSeq.Kill();
    gameObject()->SetActive(true);
    if (eng::TextLabel* label = mInfoText.Get())
        LocalizationManager::SetLoca(label, textKey, {});
    const eng::Vector2 p = localPos + shiftPos;
    // Only x and y are set; depth stays as it was.
    transform()->SetLocalPosition({p.x, p.y, transform()->localPosition().z});
    mSeq = TutorPopAnim::PopIn(transform(), eng::Vector3::one(), std::move(complete));
}

void TutorInfoText::Hide(std::function<void()> complete)
{
    mSeq.Kill();
    mSeq = TutorPopAnim::ShrinkAway(this, std::move(complete));
}

void TutorInfoText::OnDisable()
{
    mSeq.Kill();
}

void TutorInfoText::OnDestroy()
{
    mSeq.Kill();
}
