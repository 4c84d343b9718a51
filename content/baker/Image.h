#pragma once
#include <cairo.h>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/PixelBuffer.h"

namespace baker {

// An owned cairo ARGB32 picture (premultiplied alpha, native-endian 0xAARRGGBB).
class Image {
public:
    Image() = default;
    Image(int width, int height);
    ~Image();
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    bool Valid() const { return mSurface != nullptr; }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    cairo_surface_t* Surface() const { return mSurface; }
    // Row-major pixels; call Flush() before reading after cairo drawing, MarkDirty() after writing.
    // (kept from the surface at creation: the hot pixel loops of the baker read them millions of times)
    uint32_t* Pixels() { return mData; }
    const uint32_t* Pixels() const { return mData; }
    int StridePixels() const { return mStride; }
    void Flush() const;
    void MarkDirty();

    uint8_t AlphaAt(int x, int y) const { return static_cast<uint8_t>(Pixels()[y * StridePixels() + x] >> 24); }

    // PNG bytes (straight alpha), deterministic for the same pixels.
    std::vector<uint8_t> EncodePng() const;
    bool WritePng(const std::string& path) const;
    // The pixels its PNG decodes to (straight alpha, RGBA bytes), for the packed scene pictures.
    eng::PixelBuffer StraightPixels() const { return StraightPixels(mSurface); }
    // Same for any ARGB32 or RGB24 surface (RGB24 comes out opaque).
    static eng::PixelBuffer StraightPixels(cairo_surface_t* surface);

    Image Scaled(double factor) const;

private:
    cairo_surface_t* mSurface = nullptr;
    int mWidth = 0;
    int mHeight = 0;
    uint32_t* mData = nullptr;
    int mStride = 0;
};

} // namespace baker
