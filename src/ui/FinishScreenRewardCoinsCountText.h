/*
 * Declares a label wrapper whose two StartCountAnim forms differ in length: counting from zero
 * takes 0.5 s, counting between two values 1 s. One tween serves counts and fades, and disabling
 * the component ends it.
 */
#pragma once

#include "engine/core/Color.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/tween/Tween.h"

#include <functional>

namespace eng {
class TextLabel;
}

// A "+N" coin count that counts up, and fades when the coins fly away.
class FinishScreenRewardCoinsCountText : public eng::Component
{
public:
    eng::Ref<eng::TextLabel> text;
    eng::Tween mSeq;

    FinishScreenRewardCoinsCountText() = default;
    // mSeq stays behind; mBaseColor comes along, ready for ResetText.
    FinishScreenRewardCoinsCountText(const FinishScreenRewardCoinsCountText& other)
        : eng::Component(other), text(other.text), mBaseColor(other.mBaseColor)
    {
    }

    void ResetText();
    void StartCountAnim(int cnt, std::function<void()> complete);
    void StartCountAnim(int startVal, int endVal, std::function<void()> complete);
    void StartFadeAnim(std::function<void()> complete);

protected:
    void Awake() override;
    void OnDisable() override { mSeq.Kill(); }
    void OnDestroy() override { mSeq.Kill(); }

private:
    void count(int startVal, int endVal, float duration, std::function<void()> complete);
    void show(int value);

    // Used by ResetText to bring back the alpha after a fade.
    eng::Color mBaseColor = eng::Color::white();
};
