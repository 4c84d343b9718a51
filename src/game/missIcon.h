#pragma once

#include "engine/core/Vector2.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/tween/Sequence.h"

namespace eng {
class CanvasGroup;
class RectTransform;
class TextLabel;
} // namespace eng

// The miss mark under the finger, with the seconds it cost rising from it.
class missIcon : public eng::Component
{
public:
    eng::Ref<eng::CanvasGroup> cg;
    eng::Ref<eng::RectTransform> textRT;
    eng::Ref<eng::TextLabel> penaltyText;
    eng::Vector2 mDefTextPos;
    eng::Tween mSeq;

    void ShowMistake(bool showPenalty);

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
};
