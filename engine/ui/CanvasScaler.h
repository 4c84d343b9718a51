#pragma once

#include "engine/core/Vector2.h"
#include "engine/objects/Component.h"

namespace eng {

// Scales a canvas with the screen: the UI is laid out for the reference resolution, and the
// scale blends between fitting the width (match 0) and fitting the height (match 1).
class CanvasScaler : public Component {
public:
    CanvasScaler() = default;
    CanvasScaler(const CanvasScaler& other) = default;

    Vector2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;

    float ScaleFor(float screenWidth, float screenHeight) const;
};

}  // namespace eng
