/*
 * Turns a screen size into a canvas scale by blending the width and height ratios.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace eng {

float CanvasScaler::ScaleFor(float sw, float sh) const
{
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || sw <= 0.0f || sh <= 0.0f) return 1.0f;
    // Blending logarithms lets opposite ratios cancel: width x2, height x0.5 and match 0.5 give
    // exp2(0) = 1, where a plain average gives 1.25.
    const float lw = std::log2(sw / referenceResolution.x);
    const float lh = std::log2(sh / referenceResolution.y);
    return std::exp2(Mathf::Lerp(lw, lh, matchWidthOrHeight));
}

}  // namespace eng
