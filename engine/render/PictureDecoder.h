#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/render/PixelBuffer.h"

namespace eng {

// The most a picture from outside may claim before anything is allocated for it. The largest
// art the game ships is a 2048x1536 scene; these leave room for twice that on each side.
struct PictureLimits {
    int maxSide = 8192;
    std::size_t maxBytes = std::size_t{64} << 20;  // RGBA bytes of the decoded picture
};

// Turns the bytes of one picture file into RGBA pixels. Every decoder the engine uses (the
// backend's PNG codec, the packed scene pictures) sits behind this, so a texture load never
// cares which format a bundle holds. A failed decode leaves `out` untouched and says why.
class PictureDecoder {
public:
    virtual ~PictureDecoder() = default;
    virtual bool Decode(std::span<const std::uint8_t> encoded, PixelBuffer& out, std::string& error) = 0;
};

}  // namespace eng
