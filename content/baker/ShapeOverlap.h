#pragma once
#include <string>
#include <vector>

#include "Image.h"

namespace baker {

// How alike two outlines are, as a player sees them in silhouette: both pictures' alpha scaled to the same box
// (longest side filling it, centred), then the overlap of the two masks over their union (intersection over union).
// 1 is the same shape, 0 nothing in common.
class ShapeOverlap {
public:
    static constexpr int kMaskSide = 64;
    // The normalised mask: kMaskSide x kMaskSide values 0..1.
    static std::vector<float> Mask(const Image& picture);
    static double IoU(const std::vector<float>& a, const std::vector<float>& b);
    static double IoU(const Image& a, const Image& b) { return IoU(Mask(a), Mask(b)); }

    // Above this the two are too alike to tell apart in silhouette (a calendar and a clipboard, say).
    static constexpr double kMaxSilhouetteIoU = 0.72;
};

} // namespace baker
