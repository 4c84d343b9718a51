#pragma once
#include <cstdint>
#include <vector>

#include "Pen.h"

namespace baker {

// Turns a sprite's alpha into hit outlines: the outer boundary of every sizeable blob of opaque pixels, simplified
// until all paths together have at most maxVertices corners. Points are in pixel-corner coordinates of the mask
// (origin top-left, y down); holes are ignored, a tap inside a ring still hits it.
class OutlineTracer {
public:
    struct Mask {
        int width = 0, height = 0;
        std::vector<uint8_t> alpha; // row-major, one byte per pixel
        bool Inside(int x, int y, uint8_t threshold) const
        {
            return x >= 0 && y >= 0 && x < width && y < height && alpha[y * width + x] >= threshold;
        }
    };

    static std::vector<std::vector<Point>> Trace(const Mask& mask, int maxVertices = 40, uint8_t threshold = 96);

    // Douglas-Peucker on a closed ring, loosened step by step until it has at most maxPoints points.
    static std::vector<Point> SimplifyRing(const std::vector<Point>& ring, int maxPoints);
    // Even-odd test, used to check that an outline covers what it should.
    static bool Contains(const std::vector<Point>& polygon, double x, double y);

private:
    static std::vector<Point> TraceBoundary(const std::vector<int>& labels, int width, int height, int label,
                                            int startX, int startY);
};

} // namespace baker
