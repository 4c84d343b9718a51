#pragma once
// The scene pictures' own file format: raw RGBA8 rows compressed with zstd behind a small header.
// It decodes several times faster than PNG at a smaller size, which is what a level load and a
// phone's download both want. Little-endian, 16 bytes of header:
//
//   0  "SCPX"        magic
//   4  u8  format    1 = RGBA8, straight alpha, rows top to bottom, one zstd frame
//                    2 = the same in bands of rows, one zstd frame each
//   5  u8[3]         zero
//   8  u32 width
//   12 u32 height
//   format 1:
//   16 ...           the zstd frame; its declared content size must be width * height * 4
//   format 2:
//   16 u32 rows      rows per band (the last band may have fewer)
//   20 u32[n]        the size of each band's frame, n = ceil(height / rows)
//   .. ...           the frames, one after the other
//
// Large pictures (a scene's background) come in bands so that a load can decode them on several
// cores at once. Nothing is allocated before the header has been checked against the limits.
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
    static constexpr std::uint8_t FormatRgba8ZstdBands = 2;
    // Pictures of at least this many RGBA bytes are written in this many bands.
    static constexpr std::size_t BandedFrom = std::size_t{2} << 20;
    static constexpr int BandCount = 4;
    static constexpr std::uint32_t MaxBands = 64;
    static constexpr const char* Extension = ".pix";

    explicit PackedPicture(PictureLimits limits = {}) : mLimits(limits) {}

    // True when the bytes start like a packed picture (whatever follows).
    static bool Recognizes(std::span<const std::uint8_t> encoded);
    // Deterministic for the same pixels and level: single-threaded compression, and the number
    // of bands depends on the picture alone.
    static std::vector<std::uint8_t> Encode(const PixelBuffer& pixels, int level);

    bool Decode(std::span<const std::uint8_t> encoded, PixelBuffer& out, std::string& error) override;

private:
    bool DecodeBands(std::span<const std::uint8_t> encoded, PixelBuffer& px, std::string& error) const;

    PictureLimits mLimits;
};

}  // namespace eng
