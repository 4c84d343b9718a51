#pragma once

#include <memory>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/render/RenderDevice.h"

namespace eng {

// Render device on an SDL_Renderer (a window's accelerated or software renderer, or a software
// renderer over an offscreen surface).
class SdlRenderDevice : public RenderDevice {
public:
    // Takes ownership of the renderer.
    explicit SdlRenderDevice(SDL_Renderer* renderer);
    ~SdlRenderDevice() override;

    int width() const override;
    int height() const override;

    void BeginFrame(const Color& clearColor) override;
    void SetClip(const PixelRect* rect) override;
    void DrawTriangles(const Texture* texture, TextureVariant variant, const Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override;
    void EndFrame() override;
    PixelBuffer ReadFrame() override;

    SDL_Renderer* renderer() const { return mRenderer; }
    // Set when the renderer is the window's; EndFrame then presents.
    void SetPresents(bool presents) { mPresents = presents; }

private:
    SDL_Texture* Upload(const Texture& texture, TextureVariant variant, bool* opaque = nullptr);
    // An axis-aligned quad with one colour and whole-pixel texture coordinates is blitted, which
    // the software renderer does many times faster than triangles. False when it is not such a quad.
    bool TryBlitQuad(const Texture* texture, SDL_Texture* tex, bool opaque, const Vertex* q);
    void FlushGeometry(SDL_Texture* tex);

    SDL_Renderer* mRenderer = nullptr;
    bool mPresents = false;
    // Device textures check this before destroying their SDL textures, so a texture that
    // outlives the renderer does not touch a dead one. Its address also tags the uploads: a
    // later device can never share it while an upload of this one still exists.
    std::shared_ptr<bool> mAlive;
    std::vector<SDL_Vertex> mScratch;
    std::vector<int> mScratchIndices;
};

}  // namespace eng
