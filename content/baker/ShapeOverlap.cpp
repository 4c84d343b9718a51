/*
 * Turns pictures into small grids of alpha coverage and measures how far two grids agree. Mask
 * samples any picture into the same square grid, so IoU can compare masks cell by cell whatever
 * the pictures' sizes were. A mask depends on one picture only, so a caller with many pairs can
 * build each mask once and reuse it.
 */
#include "ShapeOverlap.h"

#include <algorithm>
#include <cmath>

namespace baker {

std::vector<float> ShapeOverlap::Mask(const Image& picture)
{
    std::vector<float> mask(static_cast<size_t>(kMaskSide) * kMaskSide, 0.0f);
    if (!picture.Valid() || picture.Width() <= 0 || picture.Height() <= 0)
        return mask;
    picture.Flush();
    // A 128 x 64 picture gets scale 0.5 and fills 64 x 32 cells, so offX is 0 and offY is 16.
    const double scale = double(kMaskSide) / std::max(picture.Width(), picture.Height());
    const double offX = (kMaskSide - picture.Width() * scale) / 2, offY = (kMaskSide - picture.Height() * scale) / 2;
    // each mask cell averages four samples of the picture's alpha (nearest pixel), whatever the picture's size
    for (int my = 0; my < kMaskSide; ++my)
        for (int mx = 0; mx < kMaskSide; ++mx) {
            float sum = 0;
            for (const double sy : {0.25, 0.75})
                for (const double sx : {0.25, 0.75}) {
                    // floor keeps a sample just left of or above the picture at -1, where a plain
                    // cast would round it to 0 and count it as inside.
                    const int x = static_cast<int>(std::floor((mx + sx - offX) / scale)),
                              y = static_cast<int>(std::floor((my + sy - offY) / scale));
                    if (x >= 0 && y >= 0 && x < picture.Width() && y < picture.Height())
                        sum += picture.AlphaAt(x, y) / 255.0f;
                }
            mask[my * kMaskSide + mx] = sum / 4;
        }
    return mask;
}

double ShapeOverlap::IoU(const std::vector<float>& a, const std::vector<float>& b)
{
    double inter = 0, uni = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        inter += std::min(a[i], b[i]);
        uni += std::max(a[i], b[i]);
    }
    // Two blank masks have no union and score 0, not 1.
    return uni > 0 ? inter / uni : 0.0;
}

} // namespace baker
