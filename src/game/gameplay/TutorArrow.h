/*
 * Declares the arrow, whose outer object carries position, rotation and scale, while the inner
 * image only bobs.
 */
#pragma once

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/tween/Sequence.h"

#include <functional>

namespace eng {
class RectTransform;
}

// The tutorial's pointing arrow: pops in (a negative scale mirrors it) and bobs.
class TutorArrow : public eng::Component
{
public:
    eng::Ref<eng::RectTransform> mRt;
    eng::Tween mSeq;
    // Kept apart from mSeq because it starts from that sequence's completion.
    eng::Tween mIdleSeq;
    // Optional: without it the arrow still pops in but doesn't bob.
    eng::Ref<eng::RectTransform> imgRt;

    void ShowArrow(eng::Vector2 anchoredPos, eng::Vector2 shiftPos, eng::Vector3 scale, eng::Vector3 rotation,
                   std::function<void()> complete);
    void HideArrow(std::function<void()> complete);

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void idleAnim();
};
