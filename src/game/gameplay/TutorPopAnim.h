#pragma once

#include "engine/core/Vector3.h"
#include "engine/tween/Tween.h"

#include <functional>

namespace eng {
class Component;
class Transform;
} // namespace eng

// The pop the tutorial's arrow, explanation text and continue button share: they grow in from
// nothing and shrink away before they go.
class TutorPopAnim
{
public:
    // From scale zero to `scale` over 0.3 s, OutBack; then `complete` (may be empty).
    static eng::Tween PopIn(eng::Transform* t, eng::Vector3 scale, std::function<void()> complete);
    // To scale zero over 0.2 s, InSine; then `complete` (may be empty) and the element's object is deactivated.
    static eng::Tween ShrinkAway(eng::Component* element, std::function<void()> complete);
};
