/*
 * Holds a colour as doubles, with 0..1 as the full range, and derives new colours without changing
 * the original.
 */
#pragma once
#include <algorithm>
#include <cstdint>

namespace baker {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;

    static Color Hex(uint32_t rgb, double alpha = 1.0)
    {
        return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, alpha};
    }
    Color Mix(const Color& o, double t) const
    {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
    // Clamps, unlike Mix: 0.6 scaled by 2 gives 1.0. Alpha is left as it was.
    Color Scaled(double k) const
    {
        return {std::clamp(r * k, 0.0, 1.0), std::clamp(g * k, 0.0, 1.0), std::clamp(b * k, 0.0, 1.0), a};
    }
    Color WithAlpha(double alpha) const { return {r, g, b, alpha}; }
};

} // namespace baker
