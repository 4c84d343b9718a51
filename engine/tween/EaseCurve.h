#pragma once
// Maps a tween's progress 0..1 to the eased fraction of the way (the Back curves overshoot).
#include "engine/tween/Ease.h"

namespace eng {

class EaseCurve {
public:
    static constexpr float DefaultOvershoot = 1.70158f;
    // overshoot only matters for the Back curves.
    static float Evaluate(Ease ease, float t, float overshoot = DefaultOvershoot);
};

} // namespace eng
