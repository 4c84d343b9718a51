/*
 * Stateless number helpers; Lerp and InverseLerp pass their fraction through Clamp01, so neither
 * extrapolates.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace eng {

class Mathf {
public:
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;

    static constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    // Equal ends give 0 instead of a division by zero. The ends may run downwards: InverseLerp(10,
    // 0, 2.5) gives 0.75.
    static constexpr float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
    // Testing the distance first prevents overshoot: from 9 towards 10 by 3 lands on 10.
    static float MoveTowards(float current, float target, float maxDelta)
    {
        return std::fabs(target - current) <= maxDelta ? target : current + (target > current ? maxDelta : -maxDelta);
    }
};

} // namespace eng
