#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/DefaultInitAllocator.h"

namespace eng {

// RGBA8 pixels, straight alpha, rows from top to bottom.
struct PixelBuffer {
    using Bytes = std::vector<std::uint8_t, DefaultInitAllocator<std::uint8_t>>;

    int width = 0;
    int height = 0;
    Bytes rgba;

    PixelBuffer() = default;
    // Transparent black.
    PixelBuffer(int w, int h) : width(w), height(h), rgba(ByteCount(w, h), 0) {}

    // Sized but not cleared: for a decoder that writes every pixel straight away.
    static PixelBuffer Uninitialized(int w, int h)
    {
        PixelBuffer out;
        out.width = w;
        out.height = h;
        out.rgba.resize(ByteCount(w, h));
        return out;
    }

    bool Empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* At(int x, int y) { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
    const std::uint8_t* At(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }

private:
    static size_t ByteCount(int w, int h) { return static_cast<size_t>(w) * h * 4; }
};

}  // namespace eng
