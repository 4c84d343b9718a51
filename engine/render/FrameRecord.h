#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/PixelRect.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Vertex.h"

namespace eng {

class Texture;

// One frame's drawing as the device would receive it: the batches of triangles in order, each
// with its texture and clip. Recording first and drawing second lets the pipeline see whether a
// frame differs from the one on screen, and where: an unchanged frame is not drawn at all, a
// frame that changed in a few places is drawn again only there.
class FrameRecord {
public:
    struct Batch {
        const Texture* texture = nullptr;
        std::uint64_t textureSerial = 0;
        TextureVariant variant = TextureVariant::Normal;
        bool clipped = false;
        PixelRect clip;
        int firstVertex = 0;
        int vertexCount = 0;
        int firstIndex = 0;
        int indexCount = 0;
        // Only axis-aligned quads of one colour on whole texels: the device blits those, and a
        // blit cut by a clip draws the same pixels inside it. Anything else (turned sprites,
        // meshes) rasterises differently when cut, so a partial redraw takes all of it or none.
        bool blitsOnly = false;
    };

    // Empties the record (its buffers are kept, so a steady frame allocates nothing).
    void Reset(int width, int height, const Color& clearColor);
    void SetClip(const PixelRect* rect);
    void AddBatch(const Texture* texture, TextureVariant variant, const Vertex* vertices, int vertexCount,
                  const int* indices, int indexCount);

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    const Color& clearColor() const { return mClear; }
    const std::vector<Batch>& batches() const { return mBatches; }
    const std::vector<Vertex>& vertices() const { return mVertices; }
    const std::vector<int>& indices() const { return mIndices; }

    // Drops the flat fills (a camera's clear) that a later opaque picture, copied rather than
    // blended, covers entirely within the same clip: they would be drawn only to be overwritten.
    void DropCoveredFills();

    // The same device calls would draw the same pixels.
    bool SameAs(const FrameRecord& other) const;
    // Where this frame differs from `before`, as rectangles of output pixels (origin bottom-left),
    // each the union of what was drawn there before and what is drawn there now, a pixel wider on
    // every side for filtering. False when the two differ too much in shape to say (batches added,
    // removed or re-textured): the whole frame is to be drawn. `exactClips`: the device draws a
    // cut batch as it draws it whole, so rectangles are not grown over batches that are not blits.
    bool ChangedRects(const FrameRecord& before, std::vector<PixelRect>& rects, bool exactClips = false) const;

    // Draws the whole frame onto a cleared device.
    void Replay(RenderDevice& device) const;
    // Draws only inside `area` over what the device shows: every batch that reaches into it,
    // clipped to it.
    void ReplayInside(RenderDevice& device, const PixelRect& area) const;

private:
    static bool BlitsOnly(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                          int indexCount);
    // Grows the rectangles until none cuts through a batch that is not blits only.
    bool CloseOverRigidBatches(std::vector<PixelRect>& rects) const;
    // Output pixels a run of triangles of one batch covers, clipped to the batch's clip.
    bool TriangleBounds(const Batch& batch, int firstTriangle, int lastTriangle, PixelRect& out) const;

    int mWidth = 0;
    int mHeight = 0;
    Color mClear;
    bool mClipped = false;
    PixelRect mClip;
    std::vector<Batch> mBatches;
    std::vector<Vertex> mVertices;
    std::vector<int> mIndices;
};

}  // namespace eng
