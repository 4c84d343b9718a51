#include "engine/backend/sdl/SdlImageCodec.h"

#include <csetjmp>
#include <cstring>
#include <new>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <png.h>

namespace eng {

SdlImageCodec::SdlImageCodec() { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); }

SdlImageCodec::~SdlImageCodec()
{
    if (ImageCodec::Current() == this) ImageCodec::SetCurrent(nullptr);
}

namespace {

// The game's art is plain 8-bit RGB or RGBA PNG. Those are read here with libpng straight into
// the texture's pixels, with the same transforms SDL_image applies (16-bit stripped, interlace
// resolved, opaque alpha added to RGB), so the result is the same bytes without the surface SDL
// would fill and the conversion after it. Anything else (palettes, grey, transparency keys) and
// every error goes to SDL_image, so its output and its error messages stay what they were.
struct PngMemory {
    const std::uint8_t* data;
    size_t size;
    size_t pos;
};

void PngRead(png_structp png, png_bytep out, png_size_t count)
{
    auto* in = static_cast<PngMemory*>(png_get_io_ptr(png));
    if (count > in->size - in->pos)
        png_error(png, "unexpected end of data");
    std::memcpy(out, in->data + in->pos, count);
    in->pos += count;
}

[[noreturn]] void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

// Each libpng step sits in its own function so no local is changed between setjmp and longjmp.
bool PngReadHeader(png_structp png, png_infop info)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    return true;
}

bool PngSetUp(png_structp png, png_infop info, bool addAlpha)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_strip_16(png);
    png_set_interlace_handling(png);
    if (addAlpha)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    return true;
}

bool PngReadRows(png_structp png, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    return true;
}

bool DecodePlainPng(std::span<const std::uint8_t> encoded, PixelBuffer& out)
{
    if (encoded.size() < 8 || png_sig_cmp(encoded.data(), 0, 8) != 0)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    bool ok = false;
    if (info) {
        PngMemory in{encoded.data(), encoded.size(), 0};
        png_set_read_fn(png, &in, PngRead);
        if (PngReadHeader(png, info)) {
            const png_uint_32 w = png_get_image_width(png, info);
            const png_uint_32 h = png_get_image_height(png, info);
            const int colorType = png_get_color_type(png, info);
            const int depth = png_get_bit_depth(png, info);
            const bool plain = (colorType == PNG_COLOR_TYPE_RGB || colorType == PNG_COLOR_TYPE_RGB_ALPHA) &&
                               (depth == 8 || depth == 16) && (png_get_valid(png, info, PNG_INFO_tRNS) == 0u) &&
                               w > 0 && h > 0 && w <= 0x7FFFFFFF / 4 && h <= 0x7FFFFFFF;
            if (plain && PngSetUp(png, info, colorType == PNG_COLOR_TYPE_RGB)
                && png_get_rowbytes(png, info) == static_cast<size_t>(w) * 4) {
                try {
                    PixelBuffer px = PixelBuffer::Uninitialized(static_cast<int>(w), static_cast<int>(h));
                    std::vector<png_bytep> rows(h);
                    for (png_uint_32 y = 0; y < h; ++y)
                        rows[y] = px.At(0, static_cast<int>(y));
                    if (PngReadRows(png, rows.data())) {
                        out = std::move(px);
                        ok = true;
                    }
                } catch (const std::bad_alloc&) {
                    // Left to SDL_image, which reports it.
                } catch (const std::length_error&) {
                }
            }
        }
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return ok;
}

// Writes the surface's pixels as RGBA32 into a fresh buffer in one pass. Plain RGB and RGBA
// surfaces (what PNGs without a palette load as) are converted straight into the buffer;
// palettes and colour keys go through SDL's surface conversion, which turns the key into alpha.
bool ToRgba(SDL_Surface* surface, PixelBuffer& out, std::string& error)
{
    const Uint32 format = surface->format->format;
    const int w = surface->w;
    const int h = surface->h;
    if (!SDL_ISPIXELFORMAT_INDEXED(format) && format != SDL_PIXELFORMAT_UNKNOWN && !SDL_HasColorKey(surface)) {
        PixelBuffer px = PixelBuffer::Uninitialized(w, h);
        SDL_LockSurface(surface);
        const int rc = SDL_ConvertPixels(w, h, format, surface->pixels, surface->pitch, SDL_PIXELFORMAT_RGBA32,
                                         px.rgba.data(), w * 4);
        SDL_UnlockSurface(surface);
        if (rc == 0) {
            out = std::move(px);
            return true;
        }
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        error = SDL_GetError();
        return false;
    }
    PixelBuffer px = PixelBuffer::Uninitialized(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(px.At(0, y), static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    out = std::move(px);
    return true;
}

// The size a baseline or progressive JPEG declares in its frame header (SOFn), without decoding;
// false when the markers before it are damaged or there is none.
bool JpegDimensions(std::span<const std::uint8_t> jpg, std::int64_t& width, std::int64_t& height)
{
    auto be16 = [&](size_t at) { return std::int64_t(jpg[at]) << 8 | std::int64_t(jpg[at + 1]); };
    size_t pos = 2; // after SOI
    while (pos + 4 <= jpg.size()) {
        if (jpg[pos] != 0xFF)
            return false;
        const std::uint8_t marker = jpg[pos + 1];
        if (marker == 0xFF) { // fill byte
            ++pos;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // no length
            pos += 2;
            continue;
        }
        const std::int64_t length = be16(pos + 2);
        if (length < 2)
            return false;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (pos + 9 > jpg.size())
                return false;
            height = be16(pos + 5);
            width = be16(pos + 7);
            return true;
        }
        if (marker == 0xD9 || marker == 0xDA) // end of image, or scan data before any frame header
            return false;
        pos += 2 + static_cast<size_t>(length);
    }
    return false;
}

// Whether every chunk after the signature is whole, up to and including IEND. SDL_image reads a
// PNG that ends inside a chunk for ever (the same chunk again and again), so such a file never
// reaches it.
bool PngChunksComplete(std::span<const std::uint8_t> png)
{
    size_t pos = 8;
    while (png.size() - pos >= 12) {
        const std::uint64_t length = std::uint64_t(png[pos]) << 24 | std::uint64_t(png[pos + 1]) << 16 |
                                     std::uint64_t(png[pos + 2]) << 8 | std::uint64_t(png[pos + 3]);
        if (length > png.size() - pos - 12)
            return false;
        const bool end = std::memcmp(png.data() + pos + 4, "IEND", 4) == 0;
        pos += 12 + static_cast<size_t>(length);
        if (end)
            return true;
    }
    return false;
}

bool IsJpeg(std::span<const std::uint8_t> data)
{
    return data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

}  // namespace

bool SdlImageCodec::Decode(std::span<const std::uint8_t> encoded, PixelBuffer& out, std::string& error)
{
    if (encoded.empty()) {
        error = "empty data";
        return false;
    }
    // Pictures are PNG or JPEG. Both state their size in a header, checked here before either
    // decoder below allocates anything; SDL_image's other formats (BMP, GIF, TGA, SVG, ...) would
    // allocate whatever size a file claims, and the game ships none of them.
    const char* type = nullptr;
    if (encoded.size() >= 24 && png_sig_cmp(encoded.data(), 0, 8) == 0) {
        auto be32 = [&](size_t at) {
            return std::int64_t(encoded[at]) << 24 | std::int64_t(encoded[at + 1]) << 16 |
                   std::int64_t(encoded[at + 2]) << 8 | std::int64_t(encoded[at + 3]);
        };
        if (!ImageCodec::DimensionsAllowed(be32(16), be32(20), &error))
            return false;
        if (!PngChunksComplete(encoded)) {
            error = "a damaged PNG picture (it ends inside a chunk or before IEND)";
            return false;
        }
        type = "PNG";
    } else if (IsJpeg(encoded)) {
        std::int64_t w = 0, h = 0;
        if (!JpegDimensions(encoded, w, h)) {
            error = "a damaged JPEG picture (no frame header)";
            return false;
        }
        if (!ImageCodec::DimensionsAllowed(w, h, &error))
            return false;
        type = "JPG";
    } else {
        error = "not a PNG or JPEG picture";
        return false;
    }
    if (DecodePlainPng(encoded, out))
        return true;
    SDL_RWops* rw = SDL_RWFromConstMem(encoded.data(), static_cast<int>(encoded.size()));
    SDL_Surface* loaded = rw ? IMG_LoadTyped_RW(rw, 1, type) : nullptr;
    if (!loaded) {
        error = IMG_GetError();
        return false;
    }
    // What SDL_image made of it is checked again before it is copied.
    if (!ImageCodec::DimensionsAllowed(loaded->w, loaded->h, &error)) {
        SDL_FreeSurface(loaded);
        return false;
    }
    const bool ok = ToRgba(loaded, out, error);
    SDL_FreeSurface(loaded);
    return ok;
}

bool SdlImageCodec::WritePng(const std::string& path, const PixelBuffer& pixels, std::string& error)
{
    if (pixels.Empty()) {
        error = "empty frame";
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.rgba.data()), pixels.width,
                                                        pixels.height, 32, pixels.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    const int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        error = IMG_GetError();
        return false;
    }
    return true;
}

void SdlImageCodec::InstallShared()
{
    static SdlImageCodec shared;
    ImageCodec::SetCurrent(&shared);
}

}  // namespace eng
