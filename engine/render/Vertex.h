#pragma once

#include "engine/core/Color.h"

namespace eng {

// One corner of a triangle sent to the render device: screen pixels with the origin at the
// bottom-left of the output, a colour multiplied with the texture, and normalised texture coords.
struct Vertex {
    float x = 0.0f;
    float y = 0.0f;
    Color color;
    float u = 0.0f;
    float v = 0.0f;
};

}  // namespace eng
