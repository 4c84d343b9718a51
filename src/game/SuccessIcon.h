/*
 * Declares a reusable pop-up that is restarted through StartAnim and switches itself off when
 * done.
 */
#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/tween/Sequence.h"

namespace eng {
class CanvasGroup;
class RectTransform;
class TextLabel;
} // namespace eng

// "+10" rising from where the finger found an item.
class SuccessIcon : public eng::Component
{
public:
    eng::Ref<eng::TextLabel> counterText;
    eng::Tween mSeq;
    // Looked up on the same object in Awake when not already set; StartAnim skips the movement
    // without it.
    eng::Ref<eng::RectTransform> mRt;
    eng::Ref<eng::CanvasGroup> mCg;

    void StartAnim(int points);

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
};
