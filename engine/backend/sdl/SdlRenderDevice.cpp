#include "engine/backend/sdl/SdlRenderDevice.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace eng {

namespace {

Uint8 ToByte(float v)
{
    if (v <= 0.0f) return 0;
    if (v >= 1.0f) return 255;
    return static_cast<Uint8>(v * 255.0f + 0.5f);
}

class SdlDeviceTexture : public DeviceTexture {
public:
    explicit SdlDeviceTexture(std::shared_ptr<bool> alive) : mAlive(std::move(alive)) {}
    ~SdlDeviceTexture() override
    {
        if (*mAlive) {
            if (normal) SDL_DestroyTexture(normal);
            if (white) SDL_DestroyTexture(white);
        }
    }
    SDL_Texture* normal = nullptr;
    SDL_Texture* white = nullptr;

private:
    std::shared_ptr<bool> mAlive;
};

SDL_Texture* CreateFromPixels(SDL_Renderer* renderer, const PixelBuffer& px)
{
    SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, px.width, px.height);
    if (!tex) {
        Log::Error(std::string("[SdlRenderDevice] cannot create texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(tex, nullptr, px.rgba.data(), px.width * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    return tex;
}

}  // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer) : mRenderer(renderer), mAlive(std::make_shared<bool>(true))
{
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
}

SdlRenderDevice::~SdlRenderDevice()
{
    *mAlive = false;
    if (RenderDevice::Current() == this) RenderDevice::SetCurrent(nullptr);
    SDL_DestroyRenderer(mRenderer);
}

int SdlRenderDevice::width() const
{
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mRenderer, &w, &h);
    return w;
}

int SdlRenderDevice::height() const
{
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mRenderer, &w, &h);
    return h;
}

void SdlRenderDevice::BeginFrame(const Color& c)
{
    SDL_RenderSetClipRect(mRenderer, nullptr);
    SDL_SetRenderDrawColor(mRenderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    SDL_RenderClear(mRenderer);
}

void SdlRenderDevice::SetClip(const PixelRect* rect)
{
    if (!rect) {
        SDL_RenderSetClipRect(mRenderer, nullptr);
        return;
    }
    SDL_Rect r{rect->x, height() - rect->y - rect->h, rect->w, rect->h};
    SDL_RenderSetClipRect(mRenderer, &r);
}

SDL_Texture* SdlRenderDevice::Upload(const Texture& texture, TextureVariant variant)
{
    auto* slot = static_cast<SdlDeviceTexture*>(texture.deviceTexture(this));
    if (!slot) {
        auto fresh = std::make_unique<SdlDeviceTexture>(mAlive);
        slot = fresh.get();
        texture.SetDeviceTexture(this, std::move(fresh));
    }
    if (variant == TextureVariant::Normal) {
        if (!slot->normal) slot->normal = CreateFromPixels(mRenderer, texture.pixels());
        return slot->normal;
    }
    if (!slot->white) {
        PixelBuffer flat = texture.pixels();
        for (size_t i = 0; i + 3 < flat.rgba.size(); i += 4) {
            flat.rgba[i] = flat.rgba[i + 1] = flat.rgba[i + 2] = 255;
        }
        slot->white = CreateFromPixels(mRenderer, flat);
    }
    return slot->white;
}

void SdlRenderDevice::DrawTriangles(const Texture* texture, TextureVariant variant, const Vertex* vertices,
                                    int vertexCount, const int* indices, int indexCount)
{
    if (vertexCount <= 0 || indexCount <= 0) return;
    SDL_Texture* tex = texture ? Upload(*texture, variant) : nullptr;
    if (texture && !tex) return;
    const float h = static_cast<float>(height());
    mScratch.resize(static_cast<size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        SDL_Vertex& o = mScratch[static_cast<size_t>(i)];
        o.position = {v.x, h - v.y};
        o.color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
        o.tex_coord = {v.u, v.v};
    }
    SDL_RenderGeometry(mRenderer, tex, mScratch.data(), vertexCount, indices, indexCount);
}

void SdlRenderDevice::EndFrame()
{
    if (mPresents) SDL_RenderPresent(mRenderer);
}

PixelBuffer SdlRenderDevice::ReadFrame()
{
    PixelBuffer out(width(), height());
    SDL_RenderSetClipRect(mRenderer, nullptr);
    if (SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), out.width * 4) != 0) {
        Log::Error(std::string("[SdlRenderDevice::ReadFrame] ") + SDL_GetError());
    }
    return out;
}

}  // namespace eng
