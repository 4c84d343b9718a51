#pragma once

#include "engine/render/ImageCodec.h"

namespace eng {

// PNG/JPEG decoding (no other format: the game ships none) and PNG writing through SDL_image.
// Needs no window.
class SdlImageCodec : public ImageCodec {
public:
    SdlImageCodec();
    ~SdlImageCodec() override;

    bool Decode(std::span<const std::uint8_t> encoded, PixelBuffer& out, std::string& error) override;
    bool WritePng(const std::string& path, const PixelBuffer& pixels, std::string& error) override;

    // Installs a process-wide instance as the current codec (tools and tests without a backend).
    static void InstallShared();
};

}  // namespace eng
