// The picture decoders behind the engine's image codec (PNG, and whatever else pictures ship as).
#include "FuzzSupport.h"

#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/render/PixelBuffer.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static eng::SdlImageCodec codec;
    fuzz::Setup();
    eng::PixelBuffer pixels;
    std::string error;
    if (codec.Decode({data, size}, pixels, error)) {
        if (pixels.width <= 0 || pixels.height <= 0
            || pixels.rgba.size() != static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height) * 4)
            fuzz::Fail("a decoded picture's size does not match its pixels");
    }
    return 0;
}
