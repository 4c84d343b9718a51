#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/render/PictureDecoder.h"
#include "engine/render/PixelBuffer.h"

namespace eng {

// Decodes image files (PNG and whatever else the backend can read) and writes PNGs.
// A backend installs one at start; without one, loading a texture fails with a logged error.
// Every decoder checks the dimensions a picture declares with DimensionsAllowed before it
// allocates its pixels, so a small file that claims a huge picture costs nothing.
class ImageCodec : public PictureDecoder {
public:
    // The largest picture decoded: 8192 pixels a side and 16 Mpx (64 MiB of RGBA) in all; the
    // game's biggest, a scene background, is 2048 x 1536.
    static constexpr int MaxDimension = PictureLimits{}.maxSide;
    static constexpr std::int64_t MaxPixels = static_cast<std::int64_t>(PictureLimits{}.maxBytes / 4);
    static bool DimensionsAllowed(std::int64_t width, std::int64_t height, std::string* why = nullptr)
    {
        if (width > 0 && height > 0 && width <= MaxDimension && height <= MaxDimension && width * height <= MaxPixels)
            return true;
        if (why)
            *why = "a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels is refused (at most " +
                   std::to_string(MaxDimension) + " a side, " + std::to_string(MaxPixels) + " in all)";
        return false;
    }

    virtual ~ImageCodec() = default;

    virtual bool WritePng(const std::string& path, const PixelBuffer& pixels, std::string& error) = 0;

    static ImageCodec* Current();
    static void SetCurrent(ImageCodec* codec);
};

}  // namespace eng
