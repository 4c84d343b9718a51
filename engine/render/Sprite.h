#pragma once

#include <memory>
#include <string>

#include "engine/core/Vector2.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture.h"
#include "engine/render/Vector4.h"

namespace eng {

// A rectangle of a texture with a pivot. rect is in texture pixels with the origin at the top-left
// of the image (as image files and the scene bundles count); pivot is normalised from the
// sprite's bottom-left; border (left, bottom, right, top, pixels) is where a 9-slice is cut.
class Sprite {
public:
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 1.0f, Vector4 border = {});
    // The whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Vector2 pivot = {0.5f, 0.5f},
                                          Vector4 border = {});

    const std::shared_ptr<Texture>& texture() const { return mTexture; }
    const Rect& rect() const { return mRect; }
    Vector2 pivot() const { return mPivot; }
    float pixelsPerUnit() const { return mPixelsPerUnit; }
    const Vector4& border() const { return mBorder; }
    std::string name;

    // Size in world units.
    Vector2 size() const { return {mRect.width / mPixelsPerUnit, mRect.height / mPixelsPerUnit}; }
    // Local-space bounds around the pivot.
    Rect localBounds() const;
    // Texture coordinates (0..1, v down) of a point given as 0..1 across the sprite (y up).
    Vector2 UvAt(float fx, float fy) const;

private:
    std::shared_ptr<Texture> mTexture;
    Rect mRect;
    Vector2 mPivot;
    float mPixelsPerUnit = 1.0f;
    Vector4 mBorder;
};

}  // namespace eng
