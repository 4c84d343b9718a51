#pragma once

#include "engine/render/ImageCodec.h"

namespace eng {

// PNG decoding and writing through libpng alone (the browser build has no SDL_image). Every PNG
// the game ships, and every kind libpng reads, comes out as RGBA32.
class WebImageCodec : public ImageCodec {
public:
    bool Decode(std::span<const std::uint8_t> encoded, PixelBuffer& out, std::string& error) override;
    bool WritePng(const std::string& path, const PixelBuffer& pixels, std::string& error) override;
};

}  // namespace eng
