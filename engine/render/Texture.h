#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/DeviceTexture.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/TextureAlpha.h"

namespace eng {

// An image in memory. The render device uploads its pixels on first use and keeps its copy in the
// texture's device slot; a device that holds the picture for good may then release the CPU copy
// (only the alpha stays, for the flat silhouette variant, and not even that for an opaque picture:
// its alpha is known to be full everywhere).
// Textures are shared by reference count (sprites hold them); the last holder frees the pixels.
class Texture {
public:
    Texture(std::string name, PixelBuffer pixels);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Pixel bytes and textures alive in the process right now, for memory checks.
    static std::int64_t AliveBytes();
    static int AliveCount();

    // The largest image file LoadFromFile reads.
    static constexpr std::size_t MaxFileBytes = 64UL * 1024 * 1024;
    static std::shared_ptr<Texture> LoadFromFile(const std::string& path);
    static std::shared_ptr<Texture> LoadFromMemory(std::span<const std::uint8_t> encoded, const std::string& name);
    static std::shared_ptr<Texture> FromPixels(PixelBuffer pixels, const std::string& name);
    // A 1x1 white texture, handy for flat rectangles.
    static std::shared_ptr<Texture> White();

    const std::string& name() const { return mName; }
    int width() const { return mPixels.width; }
    int height() const { return mPixels.height; }
    // Empty once released.
    const PixelBuffer& pixels() const { return mPixels; }
    bool released() const { return mReleased; }
    // Drops the RGBA copy, keeping the size and, unless the texture is opaque, its alpha (compactly).
    void ReleasePixels() const;
    // The alpha of pixel i (row-major), from the pixels or, once released, from what was kept.
    std::uint8_t alphaAt(std::size_t i) const
    {
        if (!mReleased) return mPixels.rgba[i * 4 + 3];
        return mOpaque ? 255 : mAlpha.At(i);
    }
    // Never reused within a process: a texture made where a freed one lived (a label's new text)
    // is told apart from it, so a frame drawn with it is never taken for the frame before.
    std::uint64_t serial() const { return mSerial; }
    // Every pixel has full alpha (found once, when the texture is made): drawn with full colour
    // it is a copy, not a blend.
    bool opaque() const { return mOpaque; }

    // The device's upload of this texture, tagged with the device that made it.
    DeviceTexture* deviceTexture(const void* device) const
    {
        return mDeviceOwner == device ? mDeviceTexture.get() : nullptr;
    }
    void SetDeviceTexture(const void* device, std::unique_ptr<DeviceTexture> texture) const
    {
        mDeviceTexture = std::move(texture);
        mDeviceOwner = device;
    }

private:
    std::string mName;
    mutable PixelBuffer mPixels;
    mutable TextureAlpha mAlpha;
    mutable std::size_t mAlphaBytes = 0;
    mutable bool mReleased = false;
    std::uint64_t mSerial = 0;
    bool mOpaque = false;
    mutable std::unique_ptr<DeviceTexture> mDeviceTexture;
    mutable const void* mDeviceOwner = nullptr;
};

}  // namespace eng
