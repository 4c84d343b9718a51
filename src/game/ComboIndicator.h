#pragma once

#include "game/IComboIndicator.h"

#include "engine/core/Color.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/tween/Sequence.h"

namespace eng {
class CanvasGroup;
class Image;
} // namespace eng
class GlowText;

// The combo multiplier with its countdown bar: every find raises it and refills 5 s; each 5 s
// without a find lowers it one step; a miss drops it to x1. Hidden (but still counting) when the
// configuration switches the combo scale off.
class ComboIndicator : public eng::Component, public IComboIndicator
{
public:
    static constexpr float kStepSeconds = 5.0f;

    eng::Ref<eng::Image> progressImg;
    eng::Ref<GlowText> multiplierText;
    eng::Color activeStateColor{1.0f, 0.84f, 0.25f, 1.0f};
    eng::Color notActiveStateColor{1.0f, 1.0f, 1.0f, 0.7f};
    eng::Ref<eng::CanvasGroup> mCG;
    bool mCanAnim = false;
    float mCurTime = 0.0f;
    int32_t mCurMultiplier = 1;
    eng::Tween mSeq;

    void Increase() override;
    void Pause() override;
    void Continue() override;
    void StartAnim() override;
    void Stop() override;
    void ResetProgress() override;
    int32_t GetCurrentMultiplier() override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void applyVisibility();
    void refresh();
    void pulse();
};
