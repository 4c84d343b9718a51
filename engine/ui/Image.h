#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ImageMesh.h"

namespace eng {

// A sprite in a UI rectangle: stretched, 9-sliced, or partly filled (horizontal, vertical or
// radial). Without a sprite it is a flat rectangle of its colour.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };

    Image() = default;
    Image(const Image& other) = default;

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    FillOrigin fillOrigin = FillOrigin::Top;
    bool fillClockwise = true;
    float fillAmount = 1.0f;

    // The sprite's size in canvas units (a sprite pixel is one unit).
    void SetNativeSize();

    void PopulateMesh(std::vector<Vertex>& vertices, std::vector<int>& indices) const override;
    const Texture* mainTexture() const override;
};

}  // namespace eng
