#pragma once

namespace eng {

// Size of the output in pixels. The renderer refreshes it from the render device every frame;
// tests without a device set it directly.
class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int width, int height);
};

}  // namespace eng
