#pragma once

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/render/PixelBuffer.h"

namespace eng {
class Texture;
}

// Pictures for the engine demo, painted in code so the demo runs without any content folder.
class DemoArt {
public:
    // A room: wall, floor boards in perspective, a window of light, a vignette. 2048x1536.
    static std::shared_ptr<eng::Texture> Room();
    // A filled polygon (pixel coordinates, y down) with a darker outline, on transparency.
    static std::shared_ptr<eng::Texture> Shape(int w, int h, const std::vector<eng::Vector2>& polygon, eng::Color fill);
    // A rounded panel with a border, for 9-slicing (border = radius + 8 pixels).
    static std::shared_ptr<eng::Texture> Panel(int size, int radius, eng::Color fill, eng::Color border);
    // A ring for the radial fill.
    static std::shared_ptr<eng::Texture> Ring(int size, float thickness, eng::Color color);
    // A soft round dot for particles.
    static std::shared_ptr<eng::Texture> Dot(int size);

    // Polygons of the demo's shapes in a size x size box, y down.
    static std::vector<eng::Vector2> Star(float size, int points, float inner);
    static std::vector<eng::Vector2> RegularPolygon(float size, int sides);
    static std::vector<eng::Vector2> LShape(float size);
};
