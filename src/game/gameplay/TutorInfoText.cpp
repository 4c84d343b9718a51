/*
 * Shows the localised explanation in a bubble sized to its text, pops it in at a given spot and
 * shrinks it away. Show and Hide share one tween, and each stops the other's before starting its
 * own.
 */
#include "game/gameplay/TutorInfoText.h"
#include "game/gameplay/TutorPopAnim.h"

#include "localization/LocalizationManager.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

#include <algorithm>

#include "engine/objects/GameObject.h"

void TutorInfoText::Show(const std::string& textKey, eng::Vector2 localPos, eng::Vector2 shiftPos,
                         std::function<void()> complete)
{
    // A shrink still running would end by deactivating the object that is activated on the next
    // line.
    mSeq.Kill();
    gameObject()->SetActive(true);
    if (eng::TextLabel* label = mInfoText.Get()) {
        LocalizationManager::SetLoca(label, textKey, {});
        fitToText(*label);
    }
    const eng::Vector2 p = localPos + shiftPos;
    transform()->SetLocalPosition({p.x, p.y, transform()->localPosition().z});
    mSeq = TutorPopAnim::PopIn(transform(), eng::Vector3::one(), std::move(complete));
}

void TutorInfoText::fitToText(const eng::TextLabel& label)
{
    // The bubble grows with a longer text (German, Russian) so the words keep clear of its rim.
    auto* bubble = dynamic_cast<eng::RectTransform*>(transform());
    auto* box = dynamic_cast<const eng::RectTransform*>(label.transform());
    if (!bubble || !box)
        return;
    // Taken once, before the bubble has ever grown, so a short text after a long one returns to
    // this height.
    if (mMinHeight <= 0.0f)
        mMinHeight = bubble->rect().height;
    label.UpdateLayout(1.0f);
    const float margin = bubble->rect().height - box->rect().height;  // the label's inset, top and bottom
    // With a 200 high bubble and a 160 high label the margin is 40: content of 220 gives 260,
    // while content of 100 gives 140 and the minimum of 200 holds.
    const float height = std::max(mMinHeight, static_cast<float>(label.layout().contentHeight) + margin);
    bubble->SetSizeDelta({bubble->sizeDelta().x, height});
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
