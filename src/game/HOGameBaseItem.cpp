/*
 * Hands an object's sprite renderer the shared material; an object without a renderer still keeps
 * it in defSpriteMat.
 */
#include "game/HOGameBaseItem.h"

#include "engine/render/SpriteRenderer.h"

void HOGameBaseItem::SetMaterials(std::shared_ptr<eng::Material> _defSpriteMat)
{
    defSpriteMat = std::move(_defSpriteMat);
    if (eng::SpriteRenderer* r = ownRenderer())
        r->material = defSpriteMat;
}

eng::SpriteRenderer* HOGameBaseItem::ownRenderer() const
{
    return GetComponent<eng::SpriteRenderer>();
}
