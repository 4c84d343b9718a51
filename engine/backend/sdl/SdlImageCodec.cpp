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
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = SDL_GetError();
        return false;
    }
    out = PixelBuffer(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(out.At(0, y), static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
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
