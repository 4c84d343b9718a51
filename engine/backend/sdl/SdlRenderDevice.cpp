#include "engine/backend/sdl/SdlRenderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/backend/sdl/LinearStretch.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace eng {

namespace {

Uint8 ToByte(float v)
{
    if (v <= 0.0f) return 0;
    if (v >= 1.0f) return 255;
    return static_cast<Uint8>(std::lround(v * 255.0f));
}

// Holds up to two SDL textures for one engine texture, each made by Upload when first asked for.
// Destroying a renderer also frees its textures, so the destructor touches them only while the
// shared flag says the device is alive.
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
    std::uint64_t id = 0;  // never reused, so a cached draw can never outlive its texture's identity

private:
    std::shared_ptr<bool> mAlive;
};

// `readable`: a streaming texture, whose pixels the software renderer keeps where a lock hands
// them out, so the blitter scales its copies from them and keeps no pixels of its own. (An
// accelerated renderer would keep a second copy for a streaming texture: there it stays static.)
SDL_Texture* CreateFromPixels(SDL_Renderer* renderer, const PixelBuffer& px, bool readable)
{
    SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                         readable ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, px.width,
                                         px.height);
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

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, SDL_Surface* surface)
    : mRenderer(renderer), mAlive(std::make_shared<bool>(true)), mSurface(surface)
{
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    mSoftware = SDL_GetRendererInfo(mRenderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0
                && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
}

void SdlRenderDevice::SetDrawCacheEnabled(bool enabled)
{
    mQueue.Flush();
    mCacheEnabled = enabled;
    if (!enabled) {
        for (auto& [key, entry] : mQuadCache)
            if (entry.texture) SDL_DestroyTexture(entry.texture);
        mQuadCache.clear();
    }
}

SdlRenderDevice::~SdlRenderDevice()
{
    *mAlive = false;
    if (RenderDevice::Current() == this) RenderDevice::SetCurrent(nullptr);
    for (auto& [key, entry] : mQuadCache)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    if (mFrameTarget) SDL_DestroyTexture(mFrameTarget);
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

void SdlRenderDevice::SdlDraws()
{
    mQueue.Flush();
    ++mSdlDraws;
}

BlitQueue* SdlRenderDevice::Direct()
{
    if (!mSoftware || !mOwnBlitter || !mBlitter.hasTarget() || SDL_GetRenderTarget(mRenderer)) return nullptr;
    // What SDL still holds queued lands first, so the two keep the order of the draws.
    SDL_RenderFlush(mRenderer);
    return &mQueue;
}

std::unique_ptr<SoftwareBlitter::Image> SdlRenderDevice::ReadBack(SDL_Texture* target, int w, int h)
{
    Uint32 format = 0;
    bool redLow = false;
    if (SDL_QueryTexture(target, &format, nullptr, nullptr, nullptr) != 0 || !SoftwareBlitter::Knows(format, redLow))
        return nullptr;
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
    if (SDL_RenderReadPixels(mRenderer, nullptr, format, px.data(), w * 4) != 0) return nullptr;
    auto image = std::make_unique<SoftwareBlitter::Image>();
    image->Assign(std::move(px), w, h, redLow);
    return image;
}

void SdlRenderDevice::FrameTarget(bool whole)
{
    if (mSoftware || !mPresents || mFrameTargetFailed) return;
    SDL_SetRenderTarget(mRenderer, nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mRenderer, &w, &h);
    int tw = 0, th = 0;
    if (mFrameTarget && (SDL_QueryTexture(mFrameTarget, nullptr, nullptr, &tw, &th) != 0 || tw != w || th != h)) {
        SDL_DestroyTexture(mFrameTarget);
        mFrameTarget = nullptr;
    }
    // A partial frame never makes one: what it does not draw would be missing.
    if (!mFrameTarget && whole && w > 0 && h > 0) {
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(mRenderer, &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE))
            mFrameTarget = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (mFrameTarget) {
            SDL_SetTextureBlendMode(mFrameTarget, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(mFrameTarget, SDL_ScaleModeNearest);
        } else {
            mFrameTargetFailed = true;
            Log::Warning(std::string("[SdlRenderDevice] no frame texture (") + SDL_GetError() +
                         "): every frame is drawn whole");
            return;
        }
    }
    if (mFrameTarget && SDL_SetRenderTarget(mRenderer, mFrameTarget) != 0) {
        Log::Warning(std::string("[SdlRenderDevice] cannot draw into the frame texture (") + SDL_GetError() +
                     "): every frame is drawn whole");
        SDL_DestroyTexture(mFrameTarget);
        mFrameTarget = nullptr;
        mFrameTargetFailed = true;
    }
}

SDL_Texture* SdlRenderDevice::EntryTexture(CachedQuad& entry)
{
    if (entry.texture || !entry.image) return entry.texture;
    const SoftwareBlitter::Image& image = *entry.image;
    const Uint32 format = image.redLow ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_ARGB8888;
    entry.texture = SDL_CreateTexture(mRenderer, format, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!entry.texture) return nullptr;
    if (image.repeatsRow) {
        for (int y = 0; y < image.height; ++y) {
            const SDL_Rect row{0, y, image.width, 1};
            SDL_UpdateTexture(entry.texture, &row, image.pixels.data(), image.width * 4);
        }
    } else {
        SDL_UpdateTexture(entry.texture, nullptr, image.pixels.data(), image.width * 4);
    }
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    return entry.texture;
}

void SdlRenderDevice::KeepOneCopy(CachedQuad& entry)
{
    if (entry.image && entry.texture && mOwnBlitter && mBlitter.hasTarget()) {
        SDL_DestroyTexture(entry.texture);
        entry.texture = nullptr;
    }
}

void SdlRenderDevice::StartFrame(bool whole)
{
    mQueue.Flush();
    FrameTarget(whole);
    mOwnDraws = mSdlDraws = 0;
    // A window's surface can be remade (a resize); a software renderer over a surface keeps its own.
    SDL_Surface* surface = mSurface;
    if (!surface && mSoftware) {
        if (SDL_Window* window = SDL_RenderGetWindow(mRenderer)) surface = SDL_GetWindowSurface(window);
    }
    bool redLow = false;
    if (surface && !SDL_MUSTLOCK(surface) && SoftwareBlitter::Knows(surface->format->format, redLow))
        mBlitter.SetTarget(surface->pixels, surface->pitch, surface->w, surface->h, redLow);
    else
        mBlitter.SetTarget(nullptr, 0, 0, 0, false);
    mBlitter.SetClip(nullptr);
    mLayerPixels.clear();
    mPartialRects.clear();
    mPartialFrame = !whole;
    mClip.reset();
    SDL_RenderSetClipRect(mRenderer, nullptr);
    // A frame drawn in parts leaves most cached draws unused: it neither ages nor drops them.
    if (!whole) return;
    ++mFrame;
    if (mWindowUsed < mFrame - 1 && !mWindowImage.pixels.empty()) mWindowImage = SoftwareBlitter::Image();
    // Cached draws not used in the frame before go: a level's sprites leave with it.
    for (auto it = mQuadCache.begin(); it != mQuadCache.end();) {
        if (it->second.lastUsed < mFrame - 1) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = mQuadCache.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderDevice::BeginFrame(const Color& c)
{
    StartFrame(true);
    CountPixels(static_cast<std::int64_t>(width()) * height());
    if (BlitQueue* direct = Direct()) {
        direct->Fill(SDL_Rect{0, 0, width(), height()}, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a), false);
        ++mOwnDraws;
        return;
    }
    SdlDraws();
    SDL_SetRenderDrawColor(mRenderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    SDL_RenderClear(mRenderer);
}

void SdlRenderDevice::BeginFrameInside(const std::vector<PixelRect>& rects, const Color& c)
{
    StartFrame(false);
    const int h = height();
    SDL_SetRenderDrawColor(mRenderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    // A plain store, as the whole frame's clear is.
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
    for (const PixelRect& r : rects) {
        const SDL_Rect dst{r.x, h - r.y - r.h, r.w, r.h};
        if (BlitQueue* direct = Direct()) {
            direct->Fill(dst, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a), false);
            ++mOwnDraws;
        } else {
            SdlDraws();
            SDL_RenderFillRect(mRenderer, &dst);
        }
        mPartialRects.push_back(dst);
        CountPixels(ClippedArea(dst));
    }
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
}

void SdlRenderDevice::SetClip(const PixelRect* rect)
{
    if (!rect) {
        mClip.reset();
    } else {
        // The engine's rect is anchored at its lower edge: with a height of 960, y 100 and h 50
        // become SDL's y 960 - 100 - 50 = 810.
        mClip = SDL_Rect{rect->x, height() - rect->y - rect->h, rect->w, rect->h};
    }
    RestoreClip();
}

void SdlRenderDevice::RestoreClip()
{
    SDL_RenderSetClipRect(mRenderer, mClip ? &*mClip : nullptr);
    mBlitter.SetClip(mClip ? &*mClip : nullptr);
}

bool SdlRenderDevice::Visible(const SDL_Rect& r, SDL_Rect& out) const
{
    SDL_Rect bounds{0, 0, width(), height()};
    if (mClip && !SDL_IntersectRect(&bounds, &*mClip, &bounds)) return false;
    return SDL_IntersectRect(&r, &bounds, &out) == SDL_TRUE;
}

// The part of r inside both the output and the clip, 0 when they do not meet. TryCachedQuad also
// compares it with the full area to learn whether a quad is cut.
std::int64_t SdlRenderDevice::ClippedArea(const SDL_Rect& r) const
{
    SDL_Rect bounds{0, 0, width(), height()};
    if (mClip && !SDL_IntersectRect(&bounds, &*mClip, &bounds)) return 0;
    SDL_Rect out;
    if (!SDL_IntersectRect(&r, &bounds, &out)) return 0;
    return static_cast<std::int64_t>(out.w) * out.h;
}

SDL_Texture* SdlRenderDevice::Upload(const Texture& texture, TextureVariant variant, bool* opaque)
{
    auto* slot = static_cast<SdlDeviceTexture*>(texture.deviceTexture(mAlive.get()));
    if (!slot) {
        auto fresh = std::make_unique<SdlDeviceTexture>(mAlive);
        slot = fresh.get();
        slot->id = mNextTextureId++;
        slot->opaque = texture.opaque();
        texture.SetDeviceTexture(mAlive.get(), std::move(fresh));
    }
    if (opaque) *opaque = slot->opaque;
    if (variant == TextureVariant::Normal) {
        if (!slot->normal && !texture.released()) {
            slot->normal = CreateFromPixels(mRenderer, texture.pixels(), mSoftware);
            if (slot->normal && mReleasePixels) texture.ReleasePixels();
        }
        return slot->normal;
    }
    if (!slot->white) {
        PixelBuffer flat(texture.width(), texture.height());
        for (size_t i = 0; i + 3 < flat.rgba.size(); i += 4) {
            flat.rgba[i] = flat.rgba[i + 1] = flat.rgba[i + 2] = 255;
            flat.rgba[i + 3] = texture.alphaAt(i / 4);
        }
        slot->white = CreateFromPixels(mRenderer, flat, mSoftware);
    }
    return slot->white;
}

bool SdlRenderDevice::TryBlitQuad(const Texture* texture, TextureVariant variant, SDL_Texture* tex, bool opaque,
                                  const Vertex* q)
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
    CountPixels(ClippedArea(dst));
    if (!texture) {
        const Uint8 a = ToByte(c.color.a);
        if (BlitQueue* direct = Direct()) {
            direct->Fill(dst, ToByte(c.color.r), ToByte(c.color.g), ToByte(c.color.b), a, a != 255);
            ++mOwnDraws;
            return true;
        }
        SdlDraws();
        SDL_SetRenderDrawColor(mRenderer, ToByte(c.color.r), ToByte(c.color.g), ToByte(c.color.b), a);
        // An opaque fill (a camera's clear) is a plain store; blending it would change nothing.
        if (a == 255) SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(mRenderer, &dst);
        if (a == 255) SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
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
    const Uint8 r = ToByte(c.color.r), g = ToByte(c.color.g), b = ToByte(c.color.b);
    // A translucent blit cut by the clip is scaled from the cut part; only a whole one matches its copy.
    const bool uncut = ClippedArea(dst) == static_cast<std::int64_t>(dst.w) * dst.h;
    // One that reaches past the surface's edge SDL scales whole into a picture of its own and
    // blits that, clipped: just what blitting the prepared copy does.
    const bool overEdge = flip == SDL_FLIP_NONE && mSoftware &&
                          (dst.x < 0 || dst.y < 0 || dst.x + dst.w > width() || dst.y + dst.h > height());
    // An opaque picture reaching past the screen (the room) keeps only the part of it around what
    // the screen shows: `shown`, in the picture's own pixels.
    SDL_Rect shown{0, 0, 0, 0};
    const bool windowed = overEdge && opaque && a == 255 && Visible(dst, shown);
    if (windowed) shown.x -= dst.x, shown.y -= dst.y;
    CachedQuad* entry = (opaque && a == 255) || uncut || overEdge
                            ? PreparedCopy(*texture, variant, tex, src, dst.w, dst.h, flip, Packed(r, g, b, a),
                                           windowed ? &shown : nullptr)
                            : nullptr;
    if (entry && (entry->image || entry->modulated)) {
        if (BlitQueue* direct = Direct()) {
            const bool blend = !(opaque && a == 255);
            const SoftwareBlitter::Image* modulated =
                blend && (r & g & b & a) != 255 ? Premodulated(*entry, r, g, b, a) : nullptr;
            if (modulated && direct->Copy(*modulated, dst.x, dst.y, true, 255, 255, 255, 255)) {
                ++mOwnDraws;
                return true;
            }
            if (entry->image && direct->Copy(*entry->image, dst.x + entry->part.x, dst.y + entry->part.y, blend, r, g, b, a)) {
                ++mOwnDraws;
                return true;
            }
        }
    } else if (flip == SDL_FLIP_NONE && (uncut || overEdge) && (src.w != dst.w || src.h != dst.h)) {
        // Not kept (the first frame at this size, or a size that changes every frame): only what
        // the screen shows of it is stretched, where SDL would stretch the whole picture first.
        if (BlitQueue* direct = Direct(); direct && DrawStretchedWindow(*direct, tex, src, dst, !(opaque && a == 255), r, g, b, a)) {
            ++mOwnDraws;
            return true;
        }
    }
    SdlDraws();
    if (SDL_Texture* prepared = entry ? EntryTexture(*entry) : nullptr) {
        SDL_SetTextureColorMod(prepared, ToByte(c.color.r), ToByte(c.color.g), ToByte(c.color.b));
        SDL_SetTextureAlphaMod(prepared, a);
        SDL_SetTextureBlendMode(prepared, opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        const SDL_Rect placed{dst.x + entry->part.x, dst.y + entry->part.y, entry->part.w, entry->part.h};
        SDL_RenderCopy(mRenderer, prepared, nullptr, &placed);
        return true;
    }
    SDL_SetTextureColorMod(tex, ToByte(c.color.r), ToByte(c.color.g), ToByte(c.color.b));
    SDL_SetTextureAlphaMod(tex, a);
    if (opaque && a == 255) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_RenderCopyEx(mRenderer, tex, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    return true;
}

const SoftwareBlitter::Image* SdlRenderDevice::Premodulated(CachedQuad& entry, Uint8 r, Uint8 g, Uint8 b, Uint8 a)
{
    const std::uint32_t colour = Packed(r, g, b, a);
    const bool redLow = mBlitter.targetRedLow();
    if (entry.modulated && entry.modulatedColour == colour && entry.modulated->redLow == redLow)
        return entry.modulated.get();
    const bool again = entry.lastColour == colour;
    entry.lastColour = colour;
    // A part of a picture is kept for plain copies only.
    if (!again || !entry.image || entry.windowed) return nullptr;
    // A draw still waiting may be reading the copy about to be remade.
    if (entry.modulated) mQueue.Flush();
    else entry.modulated = std::make_unique<SoftwareBlitter::Image>();
    entry.modulated->Premodulate(*entry.image, r, g, b, a, redLow);
    entry.modulatedColour = colour;
    // Drawn in one colour from now on (a panel, a dimmed screen): the plain copy goes, to be
    // stretched again from the texture the day it is drawn otherwise.
    if (entry.restretchable && !entry.texture && !entry.manyColours) {
        mQueue.Flush();
        entry.image.reset();
    }
    return entry.modulated.get();
}

void SdlRenderDevice::DropOtherSizes(const CacheKey& key)
{
    // After the texture and the variant: source x, y, w, h, then the size w, h, then the flip.
    constexpr std::size_t sizeAt = kPreparedFieldsAt + 4 * sizeof(int), sizeEnd = sizeAt + 2 * sizeof(int);
    const std::int64_t large = static_cast<std::int64_t>(width()) * height() / 4;
    for (auto other = mQuadCache.begin(); other != mQuadCache.end();) {
        const CacheKey& k = other->first;
        const CachedQuad& e = other->second;
        const std::int64_t pixels = (e.image ? static_cast<std::int64_t>(e.image->pixels.size()) : 0) +
                                    (e.modulated ? static_cast<std::int64_t>(e.modulated->pixels.size()) : 0);
        // The same part of the same texture at another size, not drawn since the last whole
        // frame began: a sprite that was resized (a zoom has begun). Only large ones are worth it.
        const bool sameSource = k.bytes[0] == 'P' && other->second.lastUsed < mFrame && pixels >= large &&
                                std::equal(k.bytes.begin(), k.bytes.begin() + sizeAt, key.bytes.begin()) &&
                                std::equal(k.bytes.begin() + sizeEnd, k.bytes.end(), key.bytes.begin() + sizeEnd);
        if (!sameSource) {
            ++other;
            continue;
        }
        mQueue.Flush();
        if (e.texture) SDL_DestroyTexture(e.texture);
        other = mQuadCache.erase(other);
    }
}

namespace {

// A streaming texture's pixels, locked while this lives (the software renderer's lock copies
// nothing). ok() is false for a texture the blitter cannot read or a `src` not inside it.
class ReadableTexture {
public:
    ReadableTexture(SDL_Texture* tex, const SDL_Rect& src) : mTex(tex)
    {
        int access = 0;
        if (SDL_QueryTexture(tex, &format, &access, &width, &height) != 0 || access != SDL_TEXTUREACCESS_STREAMING ||
            !SoftwareBlitter::Knows(format, redLow) || SDL_GetTextureScaleMode(tex, &mode) != 0 || src.x < 0 ||
            src.y < 0 || src.w <= 0 || src.h <= 0 || src.x + src.w > width || src.y + src.h > height)
            return;
        mLocked = SDL_LockTexture(tex, nullptr, &pixels, &pitch) == 0;
    }
    ~ReadableTexture()
    {
        if (mLocked) SDL_UnlockTexture(mTex);
    }
    ReadableTexture(const ReadableTexture&) = delete;
    ReadableTexture& operator=(const ReadableTexture&) = delete;
    bool ok() const { return mLocked; }
    // `part` of `src` stretched to w x h by our window stretch, into `out` (resized to it).
    bool StretchPart(const SDL_Rect& src, int w, int h, const SDL_Rect& part, std::vector<std::uint32_t>& out) const
    {
        if (mode == SDL_ScaleModeNearest || !LinearStretch::Available()) return false;
        out.resize(static_cast<std::size_t>(part.w) * static_cast<std::size_t>(part.h));
        const auto* from = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(pixels) +
                                                                  static_cast<std::ptrdiff_t>(src.y) * pitch) + src.x;
        return LinearStretch::Window(from, pitch, src.w, src.h, w, h, part, out.data());
    }

    Uint32 format = 0;
    int width = 0, height = 0;
    bool redLow = false;
    SDL_ScaleMode mode = SDL_ScaleModeLinear;
    void* pixels = nullptr;
    int pitch = 0;

private:
    SDL_Texture* mTex;
    bool mLocked = false;
};

}  // namespace

bool SdlRenderDevice::DrawStretchedWindow(BlitQueue& queue, SDL_Texture* tex, const SDL_Rect& src, const SDL_Rect& dst,
                                          bool blend, Uint8 r, Uint8 g, Uint8 b, Uint8 a)
{
    if (!mBlitter.Draws(mWindowImage, blend, r, g, b, a)) return false;
    SDL_Rect visible{};
    bool redLow = false;
    {
        const ReadableTexture texture(tex, src);
        if (!texture.ok() || texture.mode == SDL_ScaleModeNearest || !LinearStretch::Available()) return false;
        if (!mBlitter.Clip(dst, visible)) return true;  // nothing of it shows
        const SDL_Rect window{visible.x - dst.x, visible.y - dst.y, visible.w, visible.h};
        // The window's pixels are reused from one such draw to the next (a zoom allocates once) and
        // let go once a whole frame passes without one.
        mWindowUsed = mFrame;
        std::vector<std::uint32_t> px = std::move(mWindowImage.pixels);
        const bool made = texture.StretchPart(src, dst.w, dst.h, window, px);
        redLow = texture.redLow;
        mWindowImage.Assign(std::move(px), window.w, window.h, redLow);
        if (!made) return false;
    }
    const bool drawn = queue.Copy(mWindowImage, visible.x, visible.y, blend, r, g, b, a);
    // Drawn before the next such draw refills it.
    queue.Flush();
    return drawn;
}

std::unique_ptr<SoftwareBlitter::Image> SdlRenderDevice::Stretched(SDL_Texture* tex, const SDL_Rect& src, int w, int h,
                                                                   const SDL_Rect& part)
{
    if (part.x < 0 || part.y < 0 || part.w <= 0 || part.h <= 0 || part.x + part.w > w || part.y + part.h > h)
        return nullptr;
    const ReadableTexture texture(tex, src);
    if (!texture.ok()) return nullptr;
    auto image = std::make_unique<SoftwareBlitter::Image>();
    std::vector<std::uint32_t> px;
    if (part.x != 0 || part.y != 0 || part.w != w || part.h != h) {
        // An unscaled picture is not cut into parts.
        if ((src.w == w && src.h == h) || !texture.StretchPart(src, w, h, part, px)) return nullptr;
        image->Assign(std::move(px), part.w, part.h, texture.redLow);
        return image;
    }
    // A source one row high stretches to the same row all the way down: one row is made.
    const int made = src.h == 1 ? 1 : h;
    px.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(made));
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(texture.pixels, texture.width, texture.height, 32,
                                                           texture.pitch, texture.format);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, made, 32, w * 4, texture.format);
    int rc = -1;
    if (from && to) {
        SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
        SDL_Rect from_rect = src, to_rect{0, 0, w, made};
        // What the software renderer does copying into a texture of the copy's size: a plain
        // blit at the same size, else its stretch in the texture's scale mode (anything but
        // nearest is linear there).
        if (src.w == w && src.h == made) rc = SDL_BlitSurface(from, &from_rect, to, &to_rect);
        else if (texture.mode == SDL_ScaleModeNearest) rc = SDL_SoftStretch(from, &from_rect, to, &to_rect);
        else rc = SDL_SoftStretchLinear(from, &from_rect, to, &to_rect);
    }
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
    if (rc != 0) return nullptr;
    image->Assign(std::move(px), w, h, texture.redLow);
    return image;
}

SdlRenderDevice::CachedQuad* SdlRenderDevice::PreparedCopy(const Texture& texture, TextureVariant variant, SDL_Texture* tex,
                                           const SDL_Rect& src, int w, int h, int flip, std::uint32_t colour,
                                           const SDL_Rect* shown)
{
    if (!mSoftware || !mCacheEnabled || w <= 0 || h <= 0 ||
        static_cast<std::int64_t>(w) * h > std::int64_t{4096} * 4096)
        return nullptr;
    auto* slot = static_cast<SdlDeviceTexture*>(texture.deviceTexture(mAlive.get()));
    if (!slot) return nullptr;
    const int fields[7] = {src.x, src.y, src.w, src.h, w, h, flip};
    static_assert(sizeof(slot->id) == sizeof(std::uint64_t));
    static_assert(kPreparedFieldsAt + sizeof fields <= sizeof(CacheKey::bytes));
    CacheKey key;
    key.bytes[0] = 'P';
    std::memcpy(key.bytes.data() + 1, &slot->id, sizeof(slot->id));
    key.bytes[1 + sizeof(slot->id)] = static_cast<char>(variant);
    std::memcpy(key.bytes.data() + kPreparedFieldsAt, fields, sizeof fields);
    auto [it, fresh] = mQuadCache.try_emplace(key);
    CachedQuad& entry = it->second;
    if (fresh) DropOtherSizes(key);
    const bool seenBefore = !fresh && entry.lastUsed >= mFrame - 1;
    entry.lastUsed = mFrame;
    // The same piece in two colours in one frame (two panels tinted apart) needs its plain copy.
    if (entry.colourFrame == mFrame && entry.frameColour != colour) entry.manyColours = true;
    entry.colourFrame = mFrame;
    entry.frameColour = colour;
    // A part kept does while the screen shows no more than it: a pan past it, or a draw that
    // needs the whole picture, makes it again.
    const bool partDoes = !entry.windowed || (shown != nullptr && shown->x >= entry.part.x && shown->y >= entry.part.y &&
                                              shown->x + shown->w <= entry.part.x + entry.part.w &&
                                              shown->y + shown->h <= entry.part.y + entry.part.h);
    if (!partDoes) {
        mQueue.Flush();  // a draw still waiting may read it
        entry.image.reset();
        if (entry.texture) SDL_DestroyTexture(entry.texture);
        entry.texture = nullptr;
    } else if (entry.texture || entry.image) {
        return &entry;
    }
    if (entry.modulated) {
        // Kept modulated only: enough while it is drawn in that colour.
        if (entry.modulatedColour == colour && entry.modulated->redLow == mBlitter.targetRedLow()) return &entry;
    } else if (!seenBefore) {
        // A sprite being scaled by a tween changes size every frame: it is not worth a copy.
        return nullptr;
    }
    if (flip == SDL_FLIP_NONE) {
        // What the screen shows and a margin of an eighth of the screen around it, so a pan goes
        // on a while before the part is made again.
        SDL_Rect part{0, 0, w, h};
        if (shown && static_cast<std::int64_t>(w) * h > static_cast<std::int64_t>(width()) * height()) {
            const int mx = width() / 8, my = height() / 8;
            const int x0 = std::max(0, shown->x - mx), y0 = std::max(0, shown->y - my);
            const int x1 = std::min(w, shown->x + shown->w + mx), y1 = std::min(h, shown->y + shown->h + my);
            part = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
        }
        mWindowImage = SoftwareBlitter::Image();  // not needed once the copy is kept
        entry.image = Stretched(tex, src, w, h, part);
        if (!entry.image && (part.w != w || part.h != h)) {
            part = SDL_Rect{0, 0, w, h};
            entry.image = Stretched(tex, src, w, h, part);
        }
        if (entry.image) {
            entry.restretchable = true;
            entry.part = part;
            entry.windowed = part.w != w || part.h != h;
            return &entry;
        }
    }
    // The same format and the same call SDL makes for its own copy, so the pixels are the same: a
    // plain blit scales in the texture's format, a mirrored one goes through SDL's rotation surface.
    const Uint32 format = flip == SDL_FLIP_NONE ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_ARGB8888;
    SDL_Texture* target = SDL_CreateTexture(mRenderer, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(mRenderer);
    if (SDL_SetRenderTarget(mRenderer, target) != 0) {
        SDL_DestroyTexture(target);
        return nullptr;
    }
    SDL_RenderSetClipRect(mRenderer, nullptr);
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 0);
    SDL_RenderClear(mRenderer);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    const SDL_Rect whole{0, 0, w, h};
    if (flip == SDL_FLIP_NONE) SDL_RenderCopy(mRenderer, tex, &src, &whole);
    else SDL_RenderCopyEx(mRenderer, tex, &src, &whole, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    entry.image = ReadBack(target, w, h);
    entry.part = SDL_Rect{0, 0, w, h};
    entry.windowed = false;
    SDL_SetRenderTarget(mRenderer, previous);
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
    RestoreClip();
    entry.texture = target;
    KeepOneCopy(entry);
    return &entry;
}

bool SdlRenderDevice::TryCachedQuad(const Texture& texture, TextureVariant variant, SDL_Texture* tex, const Vertex* q)
{
    if (!mSoftware || !mCacheEnabled) return false;
    for (int i = 1; i < 4; ++i)
        if (!(q[i].color == q[0].color)) return false;
    // Quarter turns go through the fan below (SDL would take them for blits).
    const bool rectangle = (q[0].x == q[1].x || q[0].y == q[1].y) && (q[1].x == q[2].x || q[1].y == q[2].y) &&
                           (q[2].x == q[3].x || q[2].y == q[3].y);
    if (rectangle) return false;
    const float h = static_cast<float>(height());
    float minX = q[0].x, maxX = q[0].x, minY = h - q[0].y, maxY = h - q[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, q[i].x), maxX = std::max(maxX, q[i].x);
        minY = std::min(minY, h - q[i].y), maxY = std::max(maxY, h - q[i].y);
    }
    const int left = static_cast<int>(std::floor(minX)), top = static_cast<int>(std::floor(minY));
    const int w = static_cast<int>(std::ceil(maxX)) - left, hh = static_cast<int>(std::ceil(maxY)) - top;
    if (w <= 0 || hh <= 0 || static_cast<std::int64_t>(w) * hh > std::int64_t{2048} * 2048)
        return false;
    const SDL_Rect dst{left, top, w, hh};
    // Only a quad wholly inside the clip: SDL samples a clipped triangle's texels from the clipped
    // edge, which a blit of the whole quad would not reproduce.
    if (ClippedArea(dst) != static_cast<std::int64_t>(w) * hh) return false;

    // The same triangles at the same place within whole pixels rasterise to the same pixels, so
    // the key holds the corners relative to the box, not the box itself.
    auto* slot = static_cast<SdlDeviceTexture*>(texture.deviceTexture(mAlive.get()));
    const Uint8 rgba[4] = {ToByte(q[0].color.r), ToByte(q[0].color.g), ToByte(q[0].color.b), ToByte(q[0].color.a)};
    float corners[16];
    for (int i = 0; i < 4; ++i) {
        corners[i * 4 + 0] = q[i].x - static_cast<float>(left);
        corners[i * 4 + 1] = (h - q[i].y) - static_cast<float>(top);
        corners[i * 4 + 2] = q[i].u;
        corners[i * 4 + 3] = q[i].v;
    }
    static_assert(1 + sizeof(slot->id) + 1 + sizeof rgba + sizeof corners <= sizeof(CacheKey::bytes));
    CacheKey key;
    char* k = key.bytes.data();
    k[0] = 'Q';
    std::memcpy(k + 1, &slot->id, sizeof(slot->id));
    k[1 + sizeof(slot->id)] = static_cast<char>(variant);
    std::memcpy(k + 2 + sizeof(slot->id), rgba, sizeof rgba);
    std::memcpy(k + 2 + sizeof(slot->id) + sizeof rgba, corners, sizeof corners);

    auto [it, fresh] = mQuadCache.try_emplace(key);
    CachedQuad& entry = it->second;
    const bool seenLastFrame = !fresh && entry.lastUsed == mFrame - 1;
    const bool seenThisFrame = !fresh && entry.lastUsed == mFrame;
    entry.lastUsed = mFrame;
    // A quad on the move (a pan, a tween) is drawn directly: only one that stays is worth a texture.
    if (!entry.texture && !entry.image && !seenLastFrame && !seenThisFrame) return false;

    if (!entry.texture && !entry.image) {
        SDL_Texture* target = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, hh);
        if (!target) return false;
        SDL_Texture* previous = SDL_GetRenderTarget(mRenderer);
        if (SDL_SetRenderTarget(mRenderer, target) != 0) {
            SDL_DestroyTexture(target);
            return false;
        }
        SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 0);
        SDL_RenderClear(mRenderer);
        SDL_Vertex local[4];
        for (int i = 0; i < 4; ++i) {
            local[i].position = {corners[i * 4 + 0], corners[i * 4 + 1]};
            local[i].color = {rgba[0], rgba[1], rgba[2], rgba[3]};
            local[i].tex_coord = {corners[i * 4 + 2], corners[i * 4 + 3]};
        }
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
        SDL_RenderGeometry(mRenderer, tex, local, 4, indices, 6);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        entry.image = ReadBack(target, w, hh);
        SDL_SetRenderTarget(mRenderer, previous);
        SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
        RestoreClip();
        SDL_SetTextureBlendMode(target, SDL_BLENDMODE_BLEND);
        entry.texture = target;
        KeepOneCopy(entry);
    }
    CountPixels(ClippedArea(dst));
    if (BlitQueue* direct = Direct(); direct && entry.image) {
        direct->Copy(*entry.image, dst.x, dst.y, true, 255, 255, 255, 255);
        ++mOwnDraws;
        return true;
    }
    SdlDraws();
    if (SDL_Texture* copy = EntryTexture(entry)) SDL_RenderCopy(mRenderer, copy, nullptr, &dst);
    return true;
}

void SdlRenderDevice::FlushGeometry(SDL_Texture* tex)
{
    if (mScratchIndices.empty()) return;
    double area = 0;
    for (size_t i = 0; i + 2 < mScratchIndices.size(); i += 3) {
        const SDL_FPoint& a = mScratch[static_cast<size_t>(mScratchIndices[i])].position;
        const SDL_FPoint& b = mScratch[static_cast<size_t>(mScratchIndices[i + 1])].position;
        const SDL_FPoint& c = mScratch[static_cast<size_t>(mScratchIndices[i + 2])].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
    }
    CountPixels(static_cast<std::int64_t>(std::llround(area)));
    SdlDraws();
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
    std::vector<int>& mapped = mMapped;
    mapped.assign(static_cast<size_t>(vertexCount), -1);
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
            if (TryBlitQuad(texture, variant, tex, opaque, vertices + b)) {
                i += 6;
                continue;
            }
            const Vertex* q = vertices + b;
            if (texture && TryCachedQuad(*texture, variant, tex, q)) {
                i += 6;
                continue;
            }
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
    mQueue.Flush();
    if (!mPresents) return;
    // A partial frame that drew nothing (the same picture recorded differently) changed nothing shown.
    if (mPartialFrame && mPartialRects.empty()) return;
    SDL_Window* window = mSoftware ? SDL_RenderGetWindow(mRenderer) : nullptr;
    if (window && !mPartialRects.empty()) {
        // The software renderer draws straight into the window's surface: only the rectangles
        // drawn again go to the screen.
        SDL_RenderFlush(mRenderer);
        if (SDL_UpdateWindowSurfaceRects(window, mPartialRects.data(), static_cast<int>(mPartialRects.size())) == 0)
            return;
    }
    if (mFrameTarget) {
        SDL_SetRenderTarget(mRenderer, nullptr);
        SDL_RenderCopy(mRenderer, mFrameTarget, nullptr, nullptr);
    }
    SDL_RenderPresent(mRenderer);
}

PixelBuffer SdlRenderDevice::ReadFrame()
{
    mQueue.Flush();
    PixelBuffer out(width(), height());
    // The last frame is in the frame texture; the back buffer is gone once presented.
    SDL_Texture* drawingOn = SDL_GetRenderTarget(mRenderer);
    if (mFrameTarget) SDL_SetRenderTarget(mRenderer, mFrameTarget);
    SDL_RenderSetClipRect(mRenderer, nullptr);
    if (SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), out.width * 4) != 0) {
        Log::Error(std::string("[SdlRenderDevice::ReadFrame] ") + SDL_GetError());
    }
    if (mFrameTarget) SDL_SetRenderTarget(mRenderer, drawingOn);
    RestoreClip();
    // A screen has no alpha: what was shown is opaque, whatever the blends left in that channel.
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return out;
}

}  // namespace eng
