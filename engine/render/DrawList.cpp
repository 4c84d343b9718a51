/*
 * Gathers triangles that share a texture and variant and sends them out as one batch when either
 * changes, when the clip changes or on Flush. Batches go to the frame record if there is one,
 * otherwise straight to the device, in the order they were added.
 */
#include "engine/render/DrawList.h"

#include "engine/render/FrameRecord.h"

namespace eng {

void DrawList::SetClip(const PixelRect* rect)
{
    // Pending triangles were added under the old clip, so they must go out before it changes.
    Flush();
    mClip = rect ? std::optional<PixelRect>(*rect) : std::nullopt;
    if (mRecord) mRecord->SetClip(rect);
    else mDevice.SetClip(rect);
}

void DrawList::Add(const Texture* texture, TextureVariant variant, const Vertex* vertices, int vertexCount,
                   const int* indices, int indexCount)
{
    if (vertexCount <= 0 || indexCount <= 0) return;
    if (!mVertices.empty() && (texture != mTexture || variant != mVariant)) Flush();
    mTexture = texture;
    mVariant = variant;
    // Read after the possible flush: a second quad in the same batch gets base 4, so its index 2
    // is stored as 6.
    const int base = static_cast<int>(mVertices.size());
    mVertices.insert(mVertices.end(), vertices, vertices + vertexCount);
    for (int i = 0; i < indexCount; ++i) mIndices.push_back(base + indices[i]);
}

void DrawList::AddQuad(const Texture* texture, TextureVariant variant, const Vertex corners[4])
{
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    Add(texture, variant, corners, 4, kQuad, 6);
}

void DrawList::Flush()
{
    if (mVertices.empty()) return;
    if (mRecord)
        mRecord->AddBatch(mTexture, mVariant, mVertices.data(), static_cast<int>(mVertices.size()), mIndices.data(),
                          static_cast<int>(mIndices.size()));
    else
        mDevice.DrawTriangles(mTexture, mVariant, mVertices.data(), static_cast<int>(mVertices.size()), mIndices.data(),
                          static_cast<int>(mIndices.size()));
    ++mDrawCalls;
    mVertices.clear();
    mIndices.clear();
}

}  // namespace eng
