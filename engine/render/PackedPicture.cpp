#include "engine/render/PackedPicture.h"

#include <zstd.h>

#include <cstring>
#include <memory>
#include <new>

namespace eng {
namespace {

constexpr std::uint8_t Magic[4] = {'S', 'C', 'P', 'X'};

std::uint32_t ReadU32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8
           | static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void WriteU32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// One decompression context per thread, kept: making one costs more than a small picture.
ZSTD_DCtx* DecompressionContext()
{
    struct Free {
        void operator()(ZSTD_DCtx* c) const { ZSTD_freeDCtx(c); }
    };
    thread_local std::unique_ptr<ZSTD_DCtx, Free> context(ZSTD_createDCtx());
    return context.get();
}

}  // namespace

bool PackedPicture::Recognizes(std::span<const std::uint8_t> encoded)
{
    return encoded.size() >= sizeof(Magic) && std::memcmp(encoded.data(), Magic, sizeof(Magic)) == 0;
}

std::vector<std::uint8_t> PackedPicture::Encode(const PixelBuffer& pixels, int level)
{
    std::vector<std::uint8_t> out(HeaderSize + ZSTD_compressBound(pixels.rgba.size()));
    std::memcpy(out.data(), Magic, sizeof(Magic));
    out[4] = FormatRgba8Zstd;
    WriteU32(out.data() + 8, static_cast<std::uint32_t>(pixels.width));
    WriteU32(out.data() + 12, static_cast<std::uint32_t>(pixels.height));
    ZSTD_CCtx* cctx = ZSTD_createCCtx();
    ZSTD_CCtx_setParameter(cctx, ZSTD_c_compressionLevel, level);
    ZSTD_CCtx_setParameter(cctx, ZSTD_c_contentSizeFlag, 1);
    ZSTD_CCtx_setParameter(cctx, ZSTD_c_nbWorkers, 0);
    const size_t n = ZSTD_compress2(cctx, out.data() + HeaderSize, out.size() - HeaderSize, pixels.rgba.data(),
                                    pixels.rgba.size());
    ZSTD_freeCCtx(cctx);
    if (ZSTD_isError(n))
        return {};
    out.resize(HeaderSize + n);
    return out;
}

bool PackedPicture::Decode(std::span<const std::uint8_t> encoded, PixelBuffer& out, std::string& error)
{
    if (!Recognizes(encoded)) {
        error = "not a packed picture";
        return false;
    }
    if (encoded.size() < HeaderSize) {
        error = "packed picture truncated in its header";
        return false;
    }
    const std::uint8_t format = encoded[4];
    if (format != FormatRgba8Zstd) {
        error = "unknown packed picture format tag " + std::to_string(format);
        return false;
    }
    if (encoded[5] != 0 || encoded[6] != 0 || encoded[7] != 0) {
        error = "packed picture header is damaged";
        return false;
    }
    const std::uint32_t w = ReadU32(encoded.data() + 8);
    const std::uint32_t h = ReadU32(encoded.data() + 12);
    if (w == 0 || h == 0 || w > static_cast<std::uint32_t>(mLimits.maxSide)
        || h > static_cast<std::uint32_t>(mLimits.maxSide)) {
        error = "packed picture claims " + std::to_string(w) + "x" + std::to_string(h) + " (at most "
                + std::to_string(mLimits.maxSide) + " a side)";
        return false;
    }
    const std::uint64_t bytes = std::uint64_t{w} * h * 4;
    if (bytes > mLimits.maxBytes) {
        error = "packed picture claims " + std::to_string(bytes) + " bytes (at most " + std::to_string(mLimits.maxBytes)
                + ")";
        return false;
    }
    const std::span<const std::uint8_t> frame = encoded.subspan(HeaderSize);
    const unsigned long long declared = ZSTD_getFrameContentSize(frame.data(), frame.size());
    if (declared == ZSTD_CONTENTSIZE_ERROR || declared == ZSTD_CONTENTSIZE_UNKNOWN) {
        error = "packed picture data is damaged or truncated";
        return false;
    }
    if (declared != bytes) {
        error = "packed picture data holds " + std::to_string(declared) + " bytes, its header says "
                + std::to_string(bytes);
        return false;
    }
    ZSTD_DCtx* dctx = DecompressionContext();
    if (!dctx) {
        error = "out of memory for a packed picture";
        return false;
    }
    PixelBuffer px;
    try {
        px = PixelBuffer::Uninitialized(static_cast<int>(w), static_cast<int>(h));
    } catch (const std::bad_alloc&) {
        error = "out of memory for a " + std::to_string(w) + "x" + std::to_string(h) + " picture";
        return false;
    }
    const size_t got = ZSTD_decompressDCtx(dctx, px.rgba.data(), px.rgba.size(), frame.data(), frame.size());
    if (ZSTD_isError(got)) {
        error = std::string("packed picture data is damaged: ") + ZSTD_getErrorName(got);
        return false;
    }
    if (got != px.rgba.size()) {
        error = "packed picture data is truncated";
        return false;
    }
    out = std::move(px);
    return true;
}

}  // namespace eng
