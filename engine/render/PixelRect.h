#pragma once

namespace eng {

// A rectangle of whole pixels on the output, origin bottom-left.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    bool Contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    bool operator==(const PixelRect&) const = default;
};

}  // namespace eng
