/*
 * Chooses the texture and mesh for a sprite in a UI rectangle, leaving transform and tint to
 * Graphic::DrawInCanvas.
 */
#include "engine/ui/Image.h"

#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void Image::SetNativeSize()
{
    if (!sprite) return;
    if (RectTransform* rt = rectTransform()) rt->SetSize(sprite->size());
}

const Texture* Image::mainTexture() const
{
    // The fallback covers both a missing sprite and a sprite without a texture, so callers get a
    // texture either way.
    if (sprite && sprite->texture()) return sprite->texture().get();
    return Texture::White().get();
}

void Image::PopulateMesh(std::vector<Vertex>& v, std::vector<int>& idx) const
{
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    const Sprite* s = sprite.get();
    switch (type) {
    case Type::Simple: ImageMesh::Simple(r, s, v, idx); break;
    case Type::Sliced: ImageMesh::Sliced(r, s, v, idx); break;
    case Type::Filled:
        // Only the radial fill uses fillClockwise; the linear one takes its direction from the
        // method and origin.
        if (fillMethod == FillMethod::Radial360) ImageMesh::FilledRadial(r, s, fillOrigin, fillClockwise, fillAmount, v, idx);
        else ImageMesh::FilledLinear(r, s, fillMethod, fillOrigin, fillAmount, v, idx);
        break;
    }
}

}  // namespace eng
