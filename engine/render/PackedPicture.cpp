/*
 * Packs RGBA pixels into zstd frames behind a 16-byte header and unpacks them again. Encode writes
 * one frame for small pictures and a size table plus several frames for large ones. Decode checks
 * the header, then either unpacks the single frame itself or hands over to DecodeBands, which
 * spreads the bands over threads. Both decoding paths compare the sizes declared in the frames
 * with the header before allocating pixels, and the picture reaches the caller's buffer only on
 * success.
 */
#include "engine/render/PackedPicture.h"

#include <zstd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>
#include <thread>

namespace eng {
namespace {

constexpr std::uint8_t Magic[4] = {'S', 'C', 'P', 'X'};

// Assembled byte by byte, so the result depends neither on the machine's byte order nor on p's
// alignment: 00 08 00 00 reads as 2048.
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
    // Stays null for the thread if zstd could not create it, so callers must check. Otherwise it
    // is freed when the thread ends.
    thread_local std::unique_ptr<ZSTD_DCtx, Free> context(ZSTD_createDCtx());
    return context.get();
}

// Appends one zstd frame of `size` bytes from `data`; false when zstd fails.
bool AppendFrame(std::vector<std::uint8_t>& out, const std::uint8_t* data, size_t size, int level)
{
    const size_t at = out.size();
    // Grown to zstd's worst case so the compressor can't run out of room, then cut to the real
    // size below.
    out.resize(at + ZSTD_compressBound(size));
    ZSTD_CCtx* cctx = ZSTD_createCCtx();
    ZSTD_CCtx_setParameter(cctx, ZSTD_c_compressionLevel, level);
    // Decode refuses a frame that doesn't declare its content size.
    ZSTD_CCtx_setParameter(cctx, ZSTD_c_contentSizeFlag, 1);
    ZSTD_CCtx_setParameter(cctx, ZSTD_c_nbWorkers, 0);
    const size_t n = ZSTD_compress2(cctx, out.data() + at, out.size() - at, data, size);
    ZSTD_freeCCtx(cctx);
    // out keeps its oversized tail here; Encode discards the whole vector.
    if (ZSTD_isError(n))
        return false;
    out.resize(at + n);
    return true;
}

}  // namespace

bool PackedPicture::Recognizes(std::span<const std::uint8_t> encoded)
{
    return encoded.size() >= sizeof(Magic) && std::memcmp(encoded.data(), Magic, sizeof(Magic)) == 0;
}

std::vector<std::uint8_t> PackedPicture::Encode(const PixelBuffer& pixels, int level)
{
    const bool banded = pixels.rgba.size() >= BandedFrom && pixels.height >= BandCount;
    // Starts as zeros, which leaves bytes 5 to 7 as Decode requires them.
    std::vector<std::uint8_t> out(HeaderSize);
    std::memcpy(out.data(), Magic, sizeof(Magic));
    out[4] = banded ? FormatRgba8ZstdBands : FormatRgba8Zstd;
    WriteU32(out.data() + 8, static_cast<std::uint32_t>(pixels.width));
    WriteU32(out.data() + 12, static_cast<std::uint32_t>(pixels.height));
    if (!banded)
        return AppendFrame(out, pixels.rgba.data(), pixels.rgba.size(), level) ? out : std::vector<std::uint8_t>{};

    // Rounded up, which can leave fewer than BandCount bands: a height of 1536 gives 4 bands of
    // 384 rows, but a height of 9 would give 3 bands of 3.
    const int rows = (pixels.height + BandCount - 1) / BandCount;
    const int bands = (pixels.height + rows - 1) / rows;
    const size_t table = out.size();
    // The table's room is taken before the frames follow it; each size is filled in once its frame
    // is written.
    out.resize(table + 4 + 4 * static_cast<size_t>(bands));
    WriteU32(out.data() + table, static_cast<std::uint32_t>(rows));
    const size_t rowBytes = static_cast<size_t>(pixels.width) * 4;
    for (int b = 0; b < bands; ++b) {
        const int first = b * rows;
        const int count = std::min(rows, pixels.height - first);
        const size_t before = out.size();
        if (!AppendFrame(out, pixels.rgba.data() + first * rowBytes, count * rowBytes, level))
            return {};
        // Addressed from out.data() afresh, since AppendFrame may have moved the storage.
        WriteU32(out.data() + table + 4 + 4 * static_cast<size_t>(b), static_cast<std::uint32_t>(out.size() - before));
    }
    return out;
}

bool PackedPicture::Decode(std::span<const std::uint8_t> encoded, PixelBuffer& out, std::string& error)
{
    if (!Recognizes(encoded)) {
        error = "not a packed picture";
        return false;
    }
    // Recognizes vouches for four bytes only, and the fields below reach up to byte 15.
    if (encoded.size() < HeaderSize) {
        error = "packed picture truncated in its header";
        return false;
    }
    const std::uint8_t format = encoded[4];
    if (format != FormatRgba8Zstd && format != FormatRgba8ZstdBands) {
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
    // Widened to 64 bits before multiplying. The side limit alone is not enough: with the default
    // limits 8192x8192 passes it but needs 268435456 bytes, four times maxBytes.
    const std::uint64_t bytes = std::uint64_t{w} * h * 4;
    if (bytes > mLimits.maxBytes) {
        error = "packed picture claims " + std::to_string(bytes) + " bytes (at most " + std::to_string(mLimits.maxBytes)
                + ")";
        return false;
    }
    if (format == FormatRgba8ZstdBands) {
        PixelBuffer px;
        // The bands' table is checked against the header before the picture is allocated.
        px.width = static_cast<int>(w);
        px.height = static_cast<int>(h);
        if (!DecodeBands(encoded, px, error))
            return false;
        out = std::move(px);
        return true;
    }
    const std::span<const std::uint8_t> frame = encoded.subspan(HeaderSize);
    // Read from the frame's own header without decompressing, so a mismatch is caught before any
    // pixel memory is taken.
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

// Expects px to carry the checked width and height and no pixels yet. It validates the whole
// table, then allocates, then decodes; on failure Decode drops px.
bool PackedPicture::DecodeBands(std::span<const std::uint8_t> encoded, PixelBuffer& px, std::string& error) const
{
    const std::uint32_t w = static_cast<std::uint32_t>(px.width), h = static_cast<std::uint32_t>(px.height);
    if (encoded.size() < HeaderSize + 4) {
        error = "packed picture truncated in its band table";
        return false;
    }
    const std::uint32_t rows = ReadU32(encoded.data() + HeaderSize);
    // Zero is tested first because the last term divides by rows. For a height of 1536, 384 rows a
    // band give 4 bands; 20 rows a band give 77 and are refused.
    if (rows == 0 || rows > h || (h + rows - 1) / rows > MaxBands) {
        error = "packed picture has a damaged band table";
        return false;
    }
    const std::uint32_t bands = (h + rows - 1) / rows;
    const size_t tableEnd = HeaderSize + 4 + 4 * static_cast<size_t>(bands);
    if (encoded.size() < tableEnd) {
        error = "packed picture truncated in its band table";
        return false;
    }
    // One band's input, its place in the picture and its own error text, so the threads don't
    // write to a shared string.
    struct Band {
        std::span<const std::uint8_t> frame;
        size_t offset;  // into the pixels
        size_t bytes;
        std::string error;
    };
    std::vector<Band> list(bands);
    size_t at = tableEnd;
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    for (std::uint32_t b = 0; b < bands; ++b) {
        const size_t size = ReadU32(encoded.data() + HeaderSize + 4 + 4 * static_cast<size_t>(b));
        // at never exceeds encoded.size(), so the subtraction can't wrap, whereas at + size could
        // with a 32-bit size_t.
        if (size > encoded.size() - at) {
            error = "packed picture data is truncated";
            return false;
        }
        const std::uint32_t first = b * rows;
        list[b] = {encoded.subspan(at, size), first * rowBytes, std::min(rows, h - first) * rowBytes, {}};
        const unsigned long long declared = ZSTD_getFrameContentSize(list[b].frame.data(), list[b].frame.size());
        // zstd's unknown and error results are values at the very top of the 64-bit range, so this
        // one comparison rejects them too.
        if (declared != list[b].bytes) {
            error = "packed picture band " + std::to_string(b) + " is damaged or truncated";
            return false;
        }
        at += size;
    }
    if (at != encoded.size()) {
        error = "packed picture is damaged: bytes after its last band";
        return false;
    }
    try {
        px = PixelBuffer::Uninitialized(static_cast<int>(w), static_cast<int>(h));
    } catch (const std::bad_alloc&) {
        error = "out of memory for a " + std::to_string(w) + "x" + std::to_string(h) + " picture";
        return false;
    }
    // Runs without locks: the bands cover separate byte ranges of px, and each thread has its own
    // context. px and list must outlive the helpers, which is why they are joined before
    // returning.
    auto decode = [&px](Band& band) {
        ZSTD_DCtx* dctx = DecompressionContext();
        if (!dctx) {
            band.error = "out of memory for a packed picture";
            return;
        }
        const size_t got = ZSTD_decompressDCtx(dctx, px.rgba.data() + band.offset, band.bytes, band.frame.data(),
                                               band.frame.size());
        if (ZSTD_isError(got))
            band.error = std::string("packed picture data is damaged: ") + ZSTD_getErrorName(got);
        else if (got != band.bytes)
            band.error = "packed picture data is truncated";
    };
    // The other bands on threads of their own, the first here; without threads, one by one.
    std::vector<std::thread> helpers;
    for (std::uint32_t b = 1; b < bands; ++b) {
        try {
            helpers.emplace_back(decode, std::ref(list[b]));
        } catch (const std::system_error&) {
            decode(list[b]);
        }
    }
    decode(list[0]);
    for (std::thread& t : helpers)
        t.join();
    // Read only after the joins. The lowest failing band is the one reported, whichever thread
    // finished first.
    for (const Band& band : list)
        if (!band.error.empty()) {
            error = band.error;
            return false;
        }
    return true;
}

}  // namespace eng
