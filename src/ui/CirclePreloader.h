#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <vector>

namespace eng {
class CanvasGroup;
class GameObject;
} // namespace eng

// The looping busy indicator: its cells light up one by one, then go out one by one.
class CirclePreloader : public eng::Component
{
public:
    eng::Ref<eng::CanvasGroup> cg;
    std::vector<eng::Ref<eng::GameObject>> activeCells;
    eng::Tween mSeq;

    CirclePreloader() = default;
    CirclePreloader(const CirclePreloader& other);

    void ShowAnimate();
    void HideAnimate(std::function<void()> complete);

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    eng::Task animate();
    eng::Tween fadeTo(float alpha, float duration);

    eng::TaskHandle mAnimTask;
};
