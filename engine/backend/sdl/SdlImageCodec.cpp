#include "engine/backend/sdl/SdlImageCodec.h"

#include <cstring>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

namespace eng {

SdlImageCodec::SdlImageCodec() { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); }

SdlImageCodec::~SdlImageCodec()
{
    if (ImageCodec::Current() == this) ImageCodec::SetCurrent(nullptr);
}

namespace {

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

}  // namespace

bool SdlImageCodec::Decode(std::span<const std::uint8_t> encoded, PixelBuffer& out, std::string& error)
{
    if (encoded.empty()) {
        error = "empty data";
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(encoded.data(), static_cast<int>(encoded.size()));
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        error = IMG_GetError();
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
