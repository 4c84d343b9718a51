#pragma once
// The scene pictures' own file format: raw RGBA8 rows compressed with zstd behind a small header.
// It decodes several times faster than PNG at a smaller size, which is what a level load and a
// phone's download both want. Little-endian, 16 bytes of header:
//
//   0  "SCPX"        magic
//   4  u8  format    1 = RGBA8, straight alpha, rows top to bottom, one zstd frame
//   5  u8[3]         zero
//   8  u32 width
//   12 u32 height
//   16 ...           the zstd frame; its declared content size must be width * height * 4
//
// Nothing is allocated before the header has been checked against the decoder's limits.
#include "engine/render/PictureDecoder.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace eng {

class PackedPicture : public PictureDecoder {
public:
    static constexpr std::size_t HeaderSize = 16;
    static constexpr std::uint8_t FormatRgba8Zstd = 1;
    static constexpr const char* Extension = ".pix";

    explicit PackedPicture(PictureLimits limits = {}) : mLimits(limits) {}

    // True when the bytes start like a packed picture (whatever follows).
    static bool Recognizes(std::span<const std::uint8_t> encoded);
    // Deterministic for the same pixels and level (single-threaded compression).
    static std::vector<std::uint8_t> Encode(const PixelBuffer& pixels, int level);

    bool Decode(std::span<const std::uint8_t> encoded, PixelBuffer& out, std::string& error) override;

private:
    PictureLimits mLimits;
};

}  // namespace eng
