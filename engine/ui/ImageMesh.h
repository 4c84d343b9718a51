#pragma once

#include <vector>

#include "engine/render/Rect.h"
#include "engine/render/Vertex.h"

namespace eng {

class Sprite;

enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where a fill starts. Horizontal: Left/Right; vertical: Bottom/Top; radial: the edge midpoint
// the sweep starts from.
enum class FillOrigin { Bottom = 0, Right = 1, Top = 2, Left = 3 };

// Meshes of an Image in its rectangle's local units. A null sprite maps the whole (white)
// texture. Vertex colours are white.
class ImageMesh {
public:
    static void Simple(const Rect& r, const Sprite* sprite, std::vector<Vertex>& v, std::vector<int>& idx);
    // Nine pieces: the corners keep their size, edges stretch one way, the middle both ways.
    // When the rectangle is smaller than the borders, the borders shrink in proportion.
    static void Sliced(const Rect& r, const Sprite* sprite, std::vector<Vertex>& v, std::vector<int>& idx);
    // The part [0, amount] of the rectangle along the axis, from the origin side.
    static void FilledLinear(const Rect& r, const Sprite* sprite, FillMethod method, FillOrigin origin, float amount,
                             std::vector<Vertex>& v, std::vector<int>& idx);
    // A pie sweep around the centre starting at the origin edge's midpoint.
    static void FilledRadial(const Rect& r, const Sprite* sprite, FillOrigin origin, bool clockwise, float amount,
                             std::vector<Vertex>& v, std::vector<int>& idx);

    // Area covered by a mesh (sum of triangle areas), for tests and checks.
    static float Area(const std::vector<Vertex>& v, const std::vector<int>& idx);
};

}  // namespace eng
