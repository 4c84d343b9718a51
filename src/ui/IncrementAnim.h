/*
 * Declares the animated label with its tunable colours, positions and duration, and the two calls
 * that start it.
 */
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/tween/Sequence.h"

namespace eng {
class RectTransform;
class TextLabel;
} // namespace eng

// The short "+50" / "-80" label that floats away from a counter when it changes.
class IncrementAnim : public eng::Component
{
public:
    eng::Ref<eng::TextLabel> counterText;
    eng::Color minusColor{0.9f, 0.25f, 0.2f, 1.0f};
    eng::Color plusColor{0.3f, 0.85f, 0.35f, 1.0f};
    // Anchored positions: each run jumps to startAnimPos and ends at endAnimPos, by default 80
    // units lower.
    eng::Vector2 startAnimPos;
    eng::Vector2 endAnimPos{0.0f, -80.0f};
    // Shared by the move and the fade, so both end together.
    float duration = 1.2f;
    eng::Sequence mSeq;

    IncrementAnim() = default;
    IncrementAnim(const IncrementAnim& other);

    void IncreaseAnim(int val);
    void DecreaseAnim(int val);

protected:
    void OnDestroy() override { mSeq.Kill(); }

private:
    void play(const char* sign, int val, eng::Color color);
};
