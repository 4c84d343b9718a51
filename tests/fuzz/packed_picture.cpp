// The scene pictures' packed format. What decodes must have the size it claims, and packing the
// decoded pixels again must decode to the same pixels.
#include "FuzzSupport.h"

#include "engine/render/PackedPicture.h"
#include "engine/render/PixelBuffer.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Setup();
    eng::PackedPicture decoder;
    eng::PixelBuffer pixels;
    std::string error;
    if (!decoder.Decode({data, size}, pixels, error))
        return 0;
    if (pixels.width <= 0 || pixels.height <= 0
        || pixels.rgba.size() != static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height) * 4)
        fuzz::Fail("a decoded packed picture's size does not match its pixels");
    const std::vector<std::uint8_t> again = eng::PackedPicture::Encode(pixels, 1);
    eng::PixelBuffer back;
    if (!decoder.Decode(again, back, error))
        fuzz::Fail("a packed picture made from decoded pixels does not decode: " + error);
    if (back.width != pixels.width || back.height != pixels.height || back.rgba != pixels.rgba)
        fuzz::Fail("packing decoded pixels again changed them");
    return 0;
}
