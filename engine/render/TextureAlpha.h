#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/PixelBuffer.h"

namespace eng {

// The alpha plane a texture keeps once its RGBA copy is gone (a flat silhouette is made from it), as
// runs of equal bytes row by row: an object on a scene is clear around an opaque middle with a thin
// soft edge, so a row is a handful of runs instead of a byte a pixel. A plane that runs do not make
// smaller (noise) is kept as it is.
class TextureAlpha {
public:
    TextureAlpha() = default;
    explicit TextureAlpha(const PixelBuffer& pixels);

    // The alpha of pixel i (row-major). Reading along a row decodes that row once.
    std::uint8_t At(std::size_t i) const;
    // What the plane holds in memory.
    std::size_t Bytes() const;

private:
    void DecodeRow(int row) const;

    int mWidth = 0;
    bool mPlain = false;                  // mData is the plane itself
    std::vector<std::uint32_t> mRowStart; // where each row's runs begin in mData, and the end
    std::vector<std::uint8_t> mData;      // runs as (length - 1, value) pairs, or the plain plane
    mutable int mDecodedRow = -1;
    mutable std::vector<std::uint8_t> mRow;
};

}  // namespace eng
