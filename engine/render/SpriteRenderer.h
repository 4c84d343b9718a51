#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace eng {

// Draws a sprite at its object's transform: rotation, mirroring by negative scale, a colour with
// alpha, a material (default sprite, silhouette or spotlight).
class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer& other) = default;

    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    std::shared_ptr<Material> material;  // null draws as the default sprite material

    Rect WorldBounds() const override;
    void DrawWorld(DrawList& list, const Camera& camera) const override;

    // World positions of the quad corners: bottom-left, bottom-right, top-right, top-left.
    void WorldCorners(Vector3 out[4]) const;
};

}  // namespace eng
