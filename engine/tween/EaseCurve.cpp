/*
 * Computes each curve directly from the progress, with no state. Progress outside 0..1 is cut off
 * first, so a tween starts and ends on exact values whatever the rounding in the formulas. The Out
 * curves are the In curves turned round, and the InOut curves join a scaled copy of both at the
 * middle.
 */
#include "engine/tween/EaseCurve.h"

#include <cmath>

namespace eng {

float EaseCurve::Evaluate(Ease ease, float t, float s)
{
    constexpr float kHalfPi = 1.57079632679f;
    constexpr float kPi = 3.14159265359f;
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return -t * (t - 2.0f);
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : -2.0f * t * t + 4.0f * t - 1.0f;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
        const float u = t - 1.0f;
        return u * u * u + 1.0f;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f)
            return 4.0f * t * t * t;
        const float u = 2.0f * t - 2.0f;
        return 0.5f * u * u * u + 1.0f;
    }
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: {
        const float u = t - 1.0f;
        return 1.0f - u * u * u * u;
    }
    case Ease::InOutQuart: {
        if (t < 0.5f)
            return 8.0f * t * t * t * t;
        const float u = t - 1.0f;
        return 1.0f - 8.0f * u * u * u * u;
    }
    // Negative while t is below s / (s + 1), about 0.63 for the default overshoot.
    case Ease::InBack: return t * t * ((s + 1.0f) * t - s);
    case Ease::OutBack: {
        const float u = t - 1.0f;
        return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    case Ease::InOutBack: {
        const float s2 = s * 1.525f;
        // u runs from 0 to 2: below 1 it drives the In half, and from there v runs from -1 to 0
        // for the Out half. Both halves give 0.5 where they meet.
        const float u = t * 2.0f;
        if (u < 1.0f)
            return 0.5f * (u * u * ((s2 + 1.0f) * u - s2));
        const float v = u - 2.0f;
        return 0.5f * (v * v * ((s2 + 1.0f) * v + s2) + 2.0f);
    }
    }
    return t;
}

} // namespace eng
