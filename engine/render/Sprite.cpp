/*
 * Builds sprites from a texture and a pixel rectangle, and converts that rectangle into local
 * bounds and texture coordinates.
 */
#include "engine/render/Sprite.h"

namespace eng {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, Vector4 border)
{
    auto s = std::make_shared<Sprite>();
    s->mTexture = std::move(texture);
    s->mRect = rect;
    s->mPivot = pivot;
    // size() divides by this, so zero or a negative becomes 1.
    s->mPixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
    s->mBorder = border;
    if (s->mTexture) s->name = s->mTexture->name();
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Vector2 pivot, Vector4 border)
{
    Rect r;
    // The size is read here because the next line moves the texture away.
    if (texture) r = Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    return Create(std::move(texture), r, pivot, 1.0f, border);
}

Rect Sprite::localBounds() const
{
    const Vector2 s = size();
    return Rect(-mPivot.x * s.x, -mPivot.y * s.y, s.x, s.y);
}

Vector2 Sprite::UvAt(float fx, float fy) const
{
    if (!mTexture || mTexture->width() <= 0 || mTexture->height() <= 0) return {fx, 1.0f - fy};
    const float tw = static_cast<float>(mTexture->width());
    const float th = static_cast<float>(mTexture->height());
    // Flips y: with a 32x32 rect at (64, 0) in a 128x64 texture, point (0, 1) gives (0.5, 0).
    return {(mRect.x + fx * mRect.width) / tw, (mRect.y + (1.0f - fy) * mRect.height) / th};
}

}  // namespace eng
