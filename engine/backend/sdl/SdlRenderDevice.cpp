#include "engine/backend/sdl/SdlRenderDevice.h"

#include <algorithm>
#include <cmath>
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
    bool opaque = false;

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

SDL_Texture* SdlRenderDevice::Upload(const Texture& texture, TextureVariant variant, bool* opaque)
{
    auto* slot = static_cast<SdlDeviceTexture*>(texture.deviceTexture(mAlive.get()));
    if (!slot) {
        auto fresh = std::make_unique<SdlDeviceTexture>(mAlive);
        slot = fresh.get();
        const auto& px = texture.pixels().rgba;
        slot->opaque = true;
        for (size_t i = 3; i < px.size(); i += 4)
            if (px[i] != 255) {
                slot->opaque = false;
                break;
            }
        texture.SetDeviceTexture(mAlive.get(), std::move(fresh));
    }
    if (opaque) *opaque = slot->opaque;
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

bool SdlRenderDevice::TryBlitQuad(const Texture* texture, SDL_Texture* tex, bool opaque, const Vertex* q)
{
    for (int i = 1; i < 4; ++i)
        if (!(q[i].color == q[0].color)) return false;
    // Sides parallel to the axes, texture coordinates following them.
    const bool xy = q[0].y == q[1].y && q[1].x == q[2].x && q[2].y == q[3].y && q[3].x == q[0].x;
    const bool uv = q[0].v == q[1].v && q[1].u == q[2].u && q[2].v == q[3].v && q[3].u == q[0].u;
    if (!xy || !uv || q[0].x == q[1].x || q[1].y == q[2].y) return false;
    const float h = static_cast<float>(height());
    const float x0 = std::min(q[0].x, q[1].x), x1 = std::max(q[0].x, q[1].x);
    const float y0 = std::min(q[1].y, q[2].y), y1 = std::max(q[1].y, q[2].y);
    const Vertex& c = q[0];
    // Whole-pixel edges, so pieces that touch (9-slice, tiles) leave no seam between them.
    const int left = static_cast<int>(std::lround(x0)), right = static_cast<int>(std::lround(x1));
    const int top = static_cast<int>(std::lround(h - y1)), bottom = static_cast<int>(std::lround(h - y0));
    if (right <= left || bottom <= top) return true;  // covers no pixel centre
    const SDL_Rect dst{left, top, right - left, bottom - top};
    if (!texture) {
        SDL_SetRenderDrawColor(mRenderer, ToByte(c.color.r), ToByte(c.color.g), ToByte(c.color.b), ToByte(c.color.a));
        SDL_RenderFillRect(mRenderer, &dst);
        return true;
    }
    const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    const float uLeft = q[0].x < q[1].x ? q[0].u : q[1].u;
    const float uRight = q[0].x < q[1].x ? q[1].u : q[0].u;
    const float vTop = q[1].y > q[2].y ? q[1].v : q[2].v;  // engine y is up
    const float vBottom = q[1].y > q[2].y ? q[2].v : q[1].v;
    const float sx = std::min(uLeft, uRight) * tw, sw = std::fabs(uRight - uLeft) * tw;
    const float sy = std::min(vTop, vBottom) * th, sh = std::fabs(vBottom - vTop) * th;
    auto whole = [](float f) { return std::fabs(f - std::round(f)) < 0.01f; };
    if (!whole(sx) || !whole(sy) || !whole(sw) || !whole(sh) || sw < 1 || sh < 1) return false;
    const SDL_Rect src{static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)),
                       static_cast<int>(std::lround(sw)), static_cast<int>(std::lround(sh))};
    int flip = SDL_FLIP_NONE;
    if (uLeft > uRight) flip |= SDL_FLIP_HORIZONTAL;
    if (vTop > vBottom) flip |= SDL_FLIP_VERTICAL;
    const Uint8 a = ToByte(c.color.a);
    SDL_SetTextureColorMod(tex, ToByte(c.color.r), ToByte(c.color.g), ToByte(c.color.b));
    SDL_SetTextureAlphaMod(tex, a);
    if (opaque && a == 255) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_RenderCopyEx(mRenderer, tex, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    return true;
}

void SdlRenderDevice::FlushGeometry(SDL_Texture* tex)
{
    if (mScratchIndices.empty()) return;
    SDL_RenderGeometry(mRenderer, tex, mScratch.data(), static_cast<int>(mScratch.size()), mScratchIndices.data(),
                       static_cast<int>(mScratchIndices.size()));
    mScratch.clear();
    mScratchIndices.clear();
}

void SdlRenderDevice::DrawTriangles(const Texture* texture, TextureVariant variant, const Vertex* vertices,
                                    int vertexCount, const int* indices, int indexCount)
{
    if (vertexCount <= 0 || indexCount <= 0) return;
    bool opaque = false;
    SDL_Texture* tex = texture ? Upload(*texture, variant, &opaque) : nullptr;
    if (texture && !tex) return;
    if (variant == TextureVariant::WhiteFlat) opaque = false;
    const float h = static_cast<float>(height());
    mScratch.clear();
    mScratchIndices.clear();
    // Vertices already copied for the triangle path, by source index.
    std::vector<int> mapped(static_cast<size_t>(vertexCount), -1);
    auto emit = [&](int src) {
        if (src < 0 || src >= vertexCount) return;
        int& m = mapped[static_cast<size_t>(src)];
        if (m < 0) {
            const Vertex& v = vertices[src];
            SDL_Vertex o;
            o.position = {v.x, h - v.y};
            o.color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
            o.tex_coord = {v.u, v.v};
            m = static_cast<int>(mScratch.size());
            mScratch.push_back(o);
        }
        mScratchIndices.push_back(m);
    };
    for (int i = 0; i + 2 < indexCount;) {
        const int b = indices[i];
        const bool quadPattern = i + 5 < indexCount && indices[i + 1] == b + 1 && indices[i + 2] == b + 2 &&
                                 indices[i + 3] == b && indices[i + 4] == b + 2 && indices[i + 5] == b + 3 && b >= 0 &&
                                 b + 3 < vertexCount;
        if (quadPattern) {
            FlushGeometry(tex);
            std::fill(mapped.begin(), mapped.end(), -1);
            if (TryBlitQuad(texture, tex, opaque, vertices + b)) {
                i += 6;
                continue;
            }
            const Vertex* q = vertices + b;
            const bool rectangle = (q[0].x == q[1].x || q[0].y == q[1].y) && (q[1].x == q[2].x || q[1].y == q[2].y) &&
                                   (q[2].x == q[3].x || q[2].y == q[3].y);
            if (rectangle) {
                // SDL turns rectangle-shaped triangle pairs into a blit and loses a quarter-turned
                // texture on the way; a fan around the centre is drawn as triangles.
                Vertex centre;
                centre.x = (q[0].x + q[2].x) * 0.5f;
                centre.y = (q[0].y + q[2].y) * 0.5f;
                centre.u = (q[0].u + q[2].u) * 0.5f;
                centre.v = (q[0].v + q[2].v) * 0.5f;
                centre.color = Color((q[0].color.r + q[1].color.r + q[2].color.r + q[3].color.r) * 0.25f,
                                     (q[0].color.g + q[1].color.g + q[2].color.g + q[3].color.g) * 0.25f,
                                     (q[0].color.b + q[1].color.b + q[2].color.b + q[3].color.b) * 0.25f,
                                     (q[0].color.a + q[1].color.a + q[2].color.a + q[3].color.a) * 0.25f);
                SDL_Vertex c;
                c.position = {centre.x, h - centre.y};
                c.color = {ToByte(centre.color.r), ToByte(centre.color.g), ToByte(centre.color.b), ToByte(centre.color.a)};
                c.tex_coord = {centre.u, centre.v};
                const int ci = static_cast<int>(mScratch.size());
                mScratch.push_back(c);
                for (int k = 0; k < 4; ++k) {
                    emit(b + k);
                    emit(b + (k + 1) % 4);
                    mScratchIndices.push_back(ci);
                }
                i += 6;
                continue;
            }
        }
        emit(indices[i]);
        emit(indices[i + 1]);
        emit(indices[i + 2]);
        i += 3;
    }
    FlushGeometry(tex);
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
