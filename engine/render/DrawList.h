#pragma once

#include <optional>
#include <vector>

#include "engine/render/PixelRect.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Vertex.h"

namespace eng {

class FrameRecord;

// Collects triangles and hands them to the device (or to a frame record, which draws them later)
// in as few calls as the texture changes allow.
class DrawList {
public:
    explicit DrawList(RenderDevice& device) : mDevice(device) {}
    DrawList(RenderDevice& device, FrameRecord& record) : mDevice(device), mRecord(&record) {}
    ~DrawList() { Flush(); }

    RenderDevice& device() const { return mDevice; }
    void SetClip(const PixelRect* rect);
    std::optional<PixelRect> clip() const { return mClip; }
    void Add(const Texture* texture, TextureVariant variant, const Vertex* vertices, int vertexCount, const int* indices,
             int indexCount);
    // Two triangles: corners in order bottom-left, bottom-right, top-right, top-left.
    void AddQuad(const Texture* texture, TextureVariant variant, const Vertex corners[4]);
    void Flush();

    int drawCalls() const { return mDrawCalls; }

private:
    RenderDevice& mDevice;
    FrameRecord* mRecord = nullptr;
    const Texture* mTexture = nullptr;
    TextureVariant mVariant = TextureVariant::Normal;
    std::vector<Vertex> mVertices;
    std::vector<int> mIndices;
    int mDrawCalls = 0;
    std::optional<PixelRect> mClip;
};

}  // namespace eng
