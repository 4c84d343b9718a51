#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/backend/sdl/BlitQueue.h"
#include "engine/backend/sdl/SoftwareBlitter.h"
#include "engine/render/RenderDevice.h"

namespace eng {

// Render device on an SDL_Renderer (a window's accelerated or software renderer, or a software
// renderer over an offscreen surface).
class SdlRenderDevice : public RenderDevice {
public:
    // Takes ownership of the renderer. `surface`, when given, is the surface a software renderer
    // draws on (not owned): fills and copies of prepared pictures then go straight into its pixels.
    explicit SdlRenderDevice(SDL_Renderer* renderer, SDL_Surface* surface = nullptr);
    ~SdlRenderDevice() override;

    int width() const override;
    int height() const override;

    void BeginFrame(const Color& clearColor) override;
    void SetClip(const PixelRect* rect) override;
    void DrawTriangles(const Texture* texture, TextureVariant variant, const Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override;
    void EndFrame() override;
    // The software renderer's surface keeps its pixels; a window's accelerated renderer keeps
    // the frame in a texture of its own once it has one (see FrameTarget).
    bool keepsLastFrame() const override { return mSoftware || mFrameTarget != nullptr; }
    // The accelerated renderer's scissor cuts a batch without changing its pixels.
    bool clipsExactly() const override { return !mSoftware && mFrameTarget != nullptr; }
    void BeginFrameInside(const std::vector<PixelRect>& rects, const Color& clearColor) override;
    PixelBuffer ReadFrame() override;

    SDL_Renderer* renderer() const { return mRenderer; }
    // Set when the renderer is the window's; EndFrame then presents.
    void SetPresents(bool presents) { mPresents = presents; }
    // A window's device lives as long as the process: once it has a picture, the CPU copy goes.
    void SetReleasesUploadedPixels(bool release) { mReleasePixels = release; }

    // The pixels each draw of the last frame covered (the clear first), for the benchmarks'
    // floor: what a frame would cost if every layer were one plain alpha blend.
    const std::vector<std::int64_t>& layerPixels() const { return mLayerPixels; }
    // Off, every draw takes SDL's plain path (no cached pre-rotated sprites): the reference the
    // fast paths are checked against.
    void SetDrawCacheEnabled(bool enabled);
    // Off, every fill and copy goes through SDL's renderer even where our own blitter would draw
    // the same pixels: the reference the blitter is checked against.
    void SetOwnBlitterEnabled(bool enabled)
    {
        mQueue.Flush();
        mOwnBlitter = enabled;
    }
    // Draws our blitter made in the last frame, and those it gave to SDL instead.
    int ownDraws() const { return mOwnDraws; }
    int sdlDraws() const { return mSdlDraws; }
    // Pixels our blitter drew in the last run of its draws, and those it left out as hidden.
    std::int64_t blitterDrawnPixels() const { return mQueue.drawnPixels(); }
    std::int64_t blitterHiddenPixels() const { return mQueue.hiddenPixels(); }
    // Pixels the prepared copies hold, plain and modulated.
    std::int64_t preparedPixels() const
    {
        std::int64_t n = 0;
        for (const auto& [key, entry] : mQuadCache)
            n += static_cast<std::int64_t>((entry.image ? entry.image->pixels.size() : 0) +
                                           (entry.modulated ? entry.modulated->pixels.size() : 0));
        return n;
    }

private:
    struct CachedQuad;
    SDL_Texture* Upload(const Texture& texture, TextureVariant variant, bool* opaque = nullptr);
    // An axis-aligned quad with one colour and whole-pixel texture coordinates is blitted, which
    // the software renderer does many times faster than triangles. False when it is not such a quad.
    bool TryBlitQuad(const Texture* texture, TextureVariant variant, SDL_Texture* tex, bool opaque, const Vertex* q);
    void FlushGeometry(SDL_Texture* tex);
    // A turned quad seen in the frame before with the same sub-pixel placement is drawn once into
    // a texture of its own and blitted from then on: the software renderer's triangles are many
    // times slower than its blits. False when the quad is drawn as triangles instead.
    bool TryCachedQuad(const Texture& texture, TextureVariant variant, SDL_Texture* tex, const Vertex* q);
    // A blit as SDL's software renderer makes it goes through a copy of the whole source rectangle
    // at the destination size (scaled, mirrored), made afresh for every draw. The copy is kept
    // from the second frame that draws it on: later frames only blend or copy it into place.
    // `colour` is what the draw modulates it by: a copy kept modulated only is enough for it.
    CachedQuad* PreparedCopy(const Texture& texture, TextureVariant variant, SDL_Texture* tex, const SDL_Rect& src,
                             int w, int h, int flip, std::uint32_t colour, const SDL_Rect* shown = nullptr);
    // `part` of `src` of a readable texture at w x h, straight from the texture's pixels: the whole
    // through SDL's own stretch, as the software renderer makes it, a part through LinearStretch;
    // null when the texture cannot be read.
    static std::unique_ptr<SoftwareBlitter::Image> Stretched(SDL_Texture* tex, const SDL_Rect& src, int w, int h,
                                                             const SDL_Rect& part);
    // A draw not kept, stretched here for the part of it inside the clip and drawn at once
    // (`mWindowImage` holds it). False when the texture cannot be read or the blitter declines.
    bool DrawStretchedWindow(BlitQueue& queue, SDL_Texture* tex, const SDL_Rect& src, const SDL_Rect& dst, bool blend,
                             Uint8 r, Uint8 g, Uint8 b, Uint8 a);
    static std::uint32_t Packed(Uint8 r, Uint8 g, Uint8 b, Uint8 a)
    {
        return (std::uint32_t{a} << 24) | (std::uint32_t{b} << 16) | (std::uint32_t{g} << 8) | r;
    }
    void StartFrame(bool whole);
    // On a window's accelerated renderer the frame is drawn into a texture the size of the
    // window, copied to the back buffer for each present: the back buffers are swapped and
    // their contents lost, the texture's stay, so a frame can be drawn again only where it
    // changed. Made (again) on a whole frame when missing or of another size; without target
    // textures every frame is drawn whole. Points the renderer at it.
    void FrameTarget(bool whole);
    void CountPixels(std::int64_t pixels) { mLayerPixels.push_back(pixels); }
    std::int64_t ClippedArea(const SDL_Rect& r) const;
    // The part of `r` inside the surface and the clip; false when none.
    bool Visible(const SDL_Rect& r, SDL_Rect& out) const;
    void RestoreClip();
    // The blitter's queue, aimed at the renderer's surface, when it may take the draw; null sends
    // the draw to SDL.
    BlitQueue* Direct();
    // Before a draw that SDL makes on the surface: what the blitter holds back lands first.
    void SdlDraws();
    // Reads a target texture just drawn into the CPU copy the blitter works from.
    std::unique_ptr<SoftwareBlitter::Image> ReadBack(SDL_Texture* target, int w, int h);
    // A cached draw keeps its pixels once, for our blitter; the SDL texture a draw left to SDL
    // needs is made from them again when one comes.
    SDL_Texture* EntryTexture(CachedQuad& entry);
    void KeepOneCopy(CachedQuad& entry);

    // A cached draw's identity as raw bytes in place, so looking one up allocates nothing.
    struct CacheKey {
        std::array<char, 80> bytes{};
        bool operator==(const CacheKey&) const = default;
    };
    struct CacheKeyHash {
        std::size_t operator()(const CacheKey& k) const
        {
            std::uint64_t h = 1469598103934665603ull;
            for (char c : k.bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
            return static_cast<std::size_t>(h);
        }
    };
    // A prepared copy's key: 'P', the texture's id, the variant, then its fields (source rectangle,
    // size, flip) from here.
    static constexpr std::size_t kPreparedFieldsAt = 2 + sizeof(std::uint64_t);
    // A prepared copy of a new size lets go at once of large ones of the same source at other sizes
    // that the frame has not drawn: a zoom does not hold the room at its old size a frame longer.
    void DropOtherSizes(const CacheKey& key);
    struct CachedQuad {
        SDL_Texture* texture = nullptr;
        std::unique_ptr<SoftwareBlitter::Image> image;
        long long lastUsed = 0;
        // The image modulated by one colour, made once it is drawn in that colour twice running.
        std::unique_ptr<SoftwareBlitter::Image> modulated;
        std::uint32_t modulatedColour = 0;
        std::uint32_t lastColour = 0xffffffffu;
        // The plain copy can be stretched again from the texture, so it need not stay.
        bool restretchable = false;
        // Drawn in more than one colour within a frame: the plain copy stays.
        bool manyColours = false;
        long long colourFrame = -1;
        std::uint32_t frameColour = 0;
        // The part of the picture at its drawn size that `image` holds (its whole unless
        // `windowed`: a picture reaching past the screen keeps what is shown and a margin).
        SDL_Rect part{0, 0, 0, 0};
        bool windowed = false;
    };
    // The prepared copy modulated by (r, g, b, a) when it was drawn in that colour the time
    // before too (a colour on a tween never settles: no copy is made for it); null otherwise.
    const SoftwareBlitter::Image* Premodulated(CachedQuad& entry, Uint8 r, Uint8 g, Uint8 b, Uint8 a);

    SDL_Renderer* mRenderer = nullptr;
    bool mPresents = false;
    bool mReleasePixels = false;
    // Device textures check this before destroying their SDL textures, so a texture that
    // outlives the renderer does not touch a dead one. Its address also tags the uploads: a
    // later device can never share it while an upload of this one still exists.
    std::shared_ptr<bool> mAlive;
    std::vector<SDL_Vertex> mScratch;
    std::vector<int> mScratchIndices;
    std::optional<SDL_Rect> mClip;
    bool mSoftware = false;
    bool mCacheEnabled = true;
    long long mFrame = 0;
    std::uint64_t mNextTextureId = 1;
    std::unordered_map<CacheKey, CachedQuad, CacheKeyHash> mQuadCache;
    std::vector<int> mMapped;
    std::vector<std::int64_t> mLayerPixels;
    // The rectangles (SDL's, origin top-left) a partial frame drew; empty after a whole frame.
    std::vector<SDL_Rect> mPartialRects;
    bool mPartialFrame = false;
    SDL_Surface* mSurface = nullptr;
    SDL_Texture* mFrameTarget = nullptr;
    bool mFrameTargetFailed = false;
    SoftwareBlitter mBlitter;
    // Draws the blitter makes wait here until SDL draws or the frame is looked at, so that none is
    // drawn where a later opaque one hides it. What it holds are the cache's prepared copies,
    // which stay until the next whole frame.
    BlitQueue mQueue{mBlitter};
    SoftwareBlitter::Image mWindowImage;
    long long mWindowUsed = 0;  // the frame that last drew through mWindowImage
    bool mOwnBlitter = true;
    int mOwnDraws = 0;
    int mSdlDraws = 0;
};

}  // namespace eng
