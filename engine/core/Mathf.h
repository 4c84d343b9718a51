/*
 * Stateless float helpers for clamping, interpolation, stepping, comparison and rounding.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace eng {

class Mathf {
public:
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Epsilon = 1.17549435e-38f;

    static constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Also works for a falling range: InverseLerp(10, 0, 2.5) is -7.5 / -10 = 0.75. Equal ends
    // give 0 instead of dividing by zero.
    static constexpr float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
    static float MoveTowards(float current, float target, float maxDelta)
    {
        // Landing on target when it is within reach prevents overshoot: from 9 towards 10 by 3
        // gives 10, from 5 towards 1 by 3 gives 2.
        return std::fabs(target - current) <= maxDelta ? target : current + (target > current ? maxDelta : -maxDelta);
    }
    static bool Approximately(float a, float b)
    {
        // The tolerance grows with the values, about 0.001 near 1000, but stays at 1e-6 for
        // magnitudes below 1.
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
    }
    // Unity-style rounding helpers: half to even like .NET's Math.Round.
    static int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
    // Rounds down before the cast, which alone would cut towards zero: -1.5 gives -2, not -1.
    static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
    static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
    // Floor makes negative input wrap upwards: Repeat(-1, 3) is -1 + 3 = 2. The clamp absorbs
    // float rounding at the ends; length must not be 0.
    static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
    static float PingPong(float t, float length)
    {
        // One full cycle is up and back, hence twice the length: PingPong(4, 3) is 3 - |4 - 3| =
        // 2.
        t = Repeat(t, length * 2.0f);
        return length - std::fabs(t - length);
    }
};

} // namespace eng
