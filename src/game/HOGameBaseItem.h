#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"

#include <memory>

namespace eng {
class Material;
class SpriteRenderer;
} // namespace eng

// Shared part of every object of a hidden-object scene: the sprite material the scene manager
// hands out at level set-up.
class HOGameBaseItem : public eng::Component
{
public:
    std::shared_ptr<eng::Material> defSpriteMat;

    // Stores the material and makes it the shared material of the object's sprite renderer.
    virtual void SetMaterials(std::shared_ptr<eng::Material> _defSpriteMat);

protected:
    eng::SpriteRenderer* ownRenderer() const;
};
