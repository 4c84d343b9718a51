#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/render/PixelBuffer.h"

namespace eng {

// Decodes image files (PNG and whatever else the backend can read) and writes PNGs.
// A backend installs one at start; without one, loading a texture fails with a logged error.
class ImageCodec {
public:
    virtual ~ImageCodec() = default;

    virtual bool Decode(std::span<const std::uint8_t> encoded, PixelBuffer& out, std::string& error) = 0;
    virtual bool WritePng(const std::string& path, const PixelBuffer& pixels, std::string& error) = 0;

    static ImageCodec* Current();
    static void SetCurrent(ImageCodec* codec);
};

}  // namespace eng
