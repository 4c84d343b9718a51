#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/PixelRect.h"
#include "engine/render/Vertex.h"

namespace eng {

class Texture;

// How a texture is sampled: as it is, or with every pixel white and its alpha kept (the vertex
// colour then gives the flat colour of a silhouette).
enum class TextureVariant { Normal, WhiteFlat };

// The drawing surface a backend provides. Coordinates are output pixels, origin bottom-left.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;

    virtual void BeginFrame(const Color& clearColor) = 0;
    // Limits drawing to a rectangle; nullptr lifts the limit.
    virtual void SetClip(const PixelRect* rect) = 0;
    // Triangles, three indices each. A null texture draws flat vertex colours.
    virtual void DrawTriangles(const Texture* texture, TextureVariant variant, const Vertex* vertices,
                               int vertexCount, const int* indices, int indexCount) = 0;
    virtual void EndFrame() = 0;

    // A device whose output keeps the last frame's pixels can have only parts of a frame drawn
    // again over it (a software surface can; a swapped GPU back buffer cannot).
    virtual bool keepsLastFrame() const { return false; }
    // Starts a frame drawn only inside `rects` (output pixels, origin bottom-left) over the last
    // one: each is cleared first, and EndFrame shows only them where the output allows.
    // A batch cut by a clip draws inside it just the pixels it draws whole (a GPU's scissor),
    // so a partial frame need not take in the whole of every batch it reaches into.
    virtual bool clipsExactly() const { return false; }
    virtual void BeginFrameInside(const std::vector<PixelRect>& rects, const Color& clearColor)
    {
        (void)rects;
        BeginFrame(clearColor);
    }

    // The last finished frame.
    virtual PixelBuffer ReadFrame() = 0;
    bool SaveFramePng(const std::string& path);

    static RenderDevice* Current();
    static void SetCurrent(RenderDevice* device);
    // Changes whenever another device (or the same one again) is made current: what the frame
    // before was drawn on may be gone.
    static std::uint64_t currentGeneration();
};

}  // namespace eng
