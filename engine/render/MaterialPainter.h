#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Rect.h"
#include "engine/render/Vertex.h"

namespace eng {

class DrawList;
class Material;
class Texture;

// Draws a mesh the way its material asks. Vertices are screen pixels with their colours already
// set (tint and per-vertex alpha); screenArea is the drawn rectangle on screen (the spotlight
// darkens that area).
class MaterialPainter {
public:
    static void Draw(DrawList& list, const Material* material, const Texture* texture, std::vector<Vertex>& vertices,
                     const std::vector<int>& indices, const Rect& screenArea, Color tint);

    // The darkening of a spotlight material over an area: the area outside a soft circle, in the
    // tint colour. Exposed for tests.
    static void BuildSpotlight(const Material& material, const Rect& area, Color tint, std::vector<Vertex>& vertices,
                               std::vector<int>& indices);
};

}  // namespace eng
