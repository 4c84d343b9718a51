#pragma once

#include "engine/core/Vector2.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/tween/Sequence.h"

#include <functional>
#include <string>

namespace eng {
class RectTransform;
class TextLabel;
} // namespace eng

// The tutorial's explanation line, in the player's language; pops in and shrinks away.
class TutorInfoText : public eng::Component
{
public:
    eng::Ref<eng::TextLabel> mInfoText;
    eng::Ref<eng::RectTransform> mRt;
    eng::Tween mSeq;

    void Show(const std::string& textKey, eng::Vector2 localPos, eng::Vector2 shiftPos, std::function<void()> complete);
    void Hide(std::function<void()> complete);

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void fitToText(const eng::TextLabel& label);

    float mMinHeight = 0.0f;  // the bubble's built height, the least it shrinks back to
};
