/*
 * Stores a frame's draw calls as data, so that two frames can be compared and only the differing
 * areas drawn again. After Reset, SetClip and AddBatch append batches that point into shared
 * vertex and index arrays. ChangedRects matches these batches against an earlier record and yields
 * the screen rectangles that differ, or reports that a whole redraw is the better choice. Replay
 * then draws everything, while ReplayInside draws what reaches one rectangle. Neither replay
 * paints the clear colour itself.
 */
#include "engine/render/FrameRecord.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/Texture.h"

namespace eng {

namespace {

bool Intersect(const PixelRect& a, const PixelRect& b, PixelRect& out)
{
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return false;
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

PixelRect Union(const PixelRect& a, const PixelRect& b)
{
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Widened before the multiplication, so the product cannot overflow an int.
std::int64_t Area(const PixelRect& r) { return static_cast<std::int64_t>(r.w) * r.h; }

// The place of element k of a run that starts at first (both counted from 0, never negative).
std::size_t Slot(int first, int k) { return static_cast<std::size_t>(first) + static_cast<std::size_t>(k); }

// Bit for bit on purpose: a NaN that stays a NaN is no change, and -0 turning into +0 is one.
// NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): Vertex is plain floats with no padding
bool SameVertex(const Vertex& a, const Vertex& b) { return std::memcmp(&a, &b, sizeof(Vertex)) == 0; }

// Equal shape means equal index counts, which lets ChangedRects walk both index lists in step. The
// vertices themselves are not compared here, and a clip rectangle counts only when clipping is on.
bool SameShape(const FrameRecord::Batch& a, const FrameRecord::Batch& b)
{
    return a.textureSerial == b.textureSerial && a.variant == b.variant && a.clipped == b.clipped &&
           (!a.clipped || a.clip == b.clip) && a.vertexCount == b.vertexCount && a.indexCount == b.indexCount;
}

// Past this many rectangles, or this share of the screen, one whole frame is cheaper to draw.
constexpr std::size_t kMaxRects = 8;
constexpr double kMaxShare = 0.5;

void AddRect(std::vector<PixelRect>& rects, PixelRect r)
{
    // Rectangles that touch become one, so no pixel is drawn twice in a frame.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            // Growing by one pixel makes edge contact count as overlap: 0..10 becomes -1..11 and
            // meets 10..20, giving 0..20. With a gap of one pixel, as between 0..10 and 11..20,
            // they stay separate.
            const PixelRect grown{rects[i].x - 1, rects[i].y - 1, rects[i].w + 2, rects[i].h + 2};
            PixelRect common;
            if (Intersect(grown, r, common)) {
                r = Union(r, rects[i]);
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
                merged = true;
                // The larger r may now touch rectangles already passed over, so the scan starts
                // again. Each merge removes one entry, so this ends.
                break;
            }
        }
    }
    rects.push_back(r);
}

}  // namespace

// The clip is reset too, otherwise the first batches of the new frame would inherit the last one
// of the old frame.
void FrameRecord::Reset(int width, int height, const Color& clearColor)
{
    mWidth = width;
    mHeight = height;
    mClear = clearColor;
    mClipped = false;
    mClip = {};
    mBatches.clear();
    mVertices.clear();
    mIndices.clear();
}

void FrameRecord::SetClip(const PixelRect* rect)
{
    mClipped = rect != nullptr;
    mClip = rect ? *rect : PixelRect{};
}

// Copies the vertices and indices, so the caller may reuse its buffers at once. Indices stay
// relative to the batch's own first vertex; readers add firstVertex. The texture is kept only as a
// pointer and must still exist when the record is replayed.
void FrameRecord::AddBatch(const Texture* texture, TextureVariant variant, const Vertex* vertices, int vertexCount,
                           const int* indices, int indexCount)
{
    if (vertexCount <= 0 || indexCount <= 0) return;
    Batch b;
    b.texture = texture;
    b.textureSerial = texture ? texture->serial() : 0;
    b.variant = variant;
    b.clipped = mClipped;
    b.clip = mClip;
    b.firstVertex = static_cast<int>(mVertices.size());
    b.vertexCount = vertexCount;
    b.firstIndex = static_cast<int>(mIndices.size());
    b.indexCount = indexCount;
    b.blitsOnly = BlitsOnly(texture, vertices, vertexCount, indices, indexCount);
    mVertices.insert(mVertices.end(), vertices, vertices + vertexCount);
    mIndices.insert(mIndices.end(), indices, indices + indexCount);
    mBatches.push_back(b);
}

// True when the batch consists only of upright, single-coloured quads whose texture edges fall on
// whole texels, so it can be cut by a clip without changing the pixels that remain. The indices
// must follow the pattern DrawList::AddQuad writes; the same quad with its corners in another
// order is rejected.
bool FrameRecord::BlitsOnly(const Texture* texture, const Vertex* v, int vertexCount, const int* indices,
                            int indexCount)
{
    if (indexCount % 6 != 0) return false;
    const float tw = texture ? static_cast<float>(texture->width()) : 1.0f;
    const float th = texture ? static_cast<float>(texture->height()) : 1.0f;
    const auto whole = [](float f) { return std::fabs(f - std::round(f)) < 0.01f; };
    for (int i = 0; i < indexCount; i += 6) {
        const int b = indices[i];
        if (b < 0 || b + 3 >= vertexCount || indices[i + 1] != b + 1 || indices[i + 2] != b + 2 || indices[i + 3] != b ||
            indices[i + 4] != b + 2 || indices[i + 5] != b + 3)
            return false;
        const Vertex* q = v + b;
        for (int k = 1; k < 4; ++k)
            if (!(q[k].color == q[0].color)) return false;
        const bool xy = q[0].y == q[1].y && q[1].x == q[2].x && q[2].y == q[3].y && q[3].x == q[0].x;
        const bool uv = q[0].v == q[1].v && q[1].u == q[2].u && q[2].v == q[3].v && q[3].u == q[0].u;
        if (!xy || !uv) return false;
        // On a texture 64 wide, u = 0.25 lands on texel 16 and passes, while u = 0.26 gives 16.64
        // and fails.
        if (texture && (!whole(q[0].u * tw) || !whole(q[2].u * tw) || !whole(q[0].v * th) || !whole(q[2].v * th)))
            return false;
        // A scaled blend is cut by the clip in texels first and scaled after, so a clip of its own
        // shifts its sampling; a scaled copy of an opaque picture keeps it.
        if (texture) {
            // Compares the size in pixels with the size in texels: u from 0 to 0.5 on a 64 wide
            // texture is 32 texels, so a quad 32 wide is unscaled and one 48 wide is scaled.
            const bool scaled = std::fabs(std::fabs(q[1].x - q[0].x) - std::fabs(q[1].u - q[0].u) * tw) > 0.01f ||
                                std::fabs(std::fabs(q[2].y - q[1].y) - std::fabs(q[2].v - q[1].v) * th) > 0.01f;
            if (scaled && !(texture->opaque() && q[0].color.a >= 1.0f)) return false;
        }
    }
    return true;
}

// Enlarges each rectangle that cuts into a batch that is not blitsOnly until it holds that batch's
// whole visible bounds, so no such batch is redrawn in part. A rectangle 0..10 meeting a batch at
// 5..30 becomes 0..30, which may reach a further batch, hence the repeat until nothing grows.
bool FrameRecord::CloseOverRigidBatches(std::vector<PixelRect>& rects) const
{
    for (bool grown = true; grown;) {
        grown = false;
        for (const Batch& b : mBatches) {
            if (b.blitsOnly) continue;
            PixelRect whole;
            if (!TriangleBounds(b, 0, b.indexCount / 3 - 1, whole)) continue;
            for (std::size_t i = 0; i < rects.size(); ++i) {
                PixelRect common;
                if (!Intersect(rects[i], whole, common)) continue;
                const PixelRect u = Union(rects[i], whole);
                // The batch already lies wholly inside; without this test the outer loop would
                // never end.
                if (u == rects[i]) continue;
                PixelRect r = u;
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
                AddRect(rects, r);
                grown = true;
                break;
            }
        }
    }
    return true;
}

// Removes single untextured quads that a later opaque textured quad hides completely. Only the
// batch entries go: vertices and indices stay in place, so the offsets of the remaining batches
// still hold.
void FrameRecord::DropCoveredFills()
{
    // Whole-pixel edges as the device's blits round them.
    const auto pixelBox = [](const Vertex* q, int& l, int& b, int& r, int& t) {
        l = static_cast<int>(std::lround(std::min(q[0].x, q[1].x)));
        r = static_cast<int>(std::lround(std::max(q[0].x, q[1].x)));
        b = static_cast<int>(std::lround(std::min(q[1].y, q[2].y)));
        t = static_cast<int>(std::lround(std::max(q[1].y, q[2].y)));
    };
    std::size_t kept = 0;
    for (std::size_t i = 0; i < mBatches.size(); ++i) {
        const Batch& fill = mBatches[i];
        bool covered = false;
        if (!fill.texture && fill.blitsOnly && fill.indexCount == 6) {
            int fl, fb, fr, ft;
            pixelBox(&mVertices[static_cast<std::size_t>(fill.firstVertex)], fl, fb, fr, ft);
            for (std::size_t j = i + 1; j < mBatches.size() && !covered; ++j) {
                const Batch& b = mBatches[j];
                // Under a different clip the covering quad might be cut smaller than the fill, so
                // the search ends here.
                if (b.clipped != fill.clipped || (b.clipped && !(b.clip == fill.clip))) break;
                // Batches that cannot cover are passed over, not treated as a barrier: whatever
                // they draw over the fill is hidden by the later cover as well.
                if (!b.texture || !b.texture->opaque() || !b.blitsOnly || b.variant != TextureVariant::Normal) continue;
                for (int k = 0; k < b.indexCount && !covered; k += 6) {
                    const Vertex* q = &mVertices[Slot(b.firstVertex, mIndices[Slot(b.firstIndex, k)])];
                    if (q[0].color.a < 1.0f) continue;
                    int l, bo, r, t;
                    pixelBox(q, l, bo, r, t);
                    covered = l <= fl && bo <= fb && r >= fr && t >= ft;
                }
            }
        }
        // Compacts in place and keeps the drawing order, which blending depends on.
        if (!covered) mBatches[kept++] = fill;
    }
    mBatches.resize(kept);
}

bool FrameRecord::SameAs(const FrameRecord& other) const
{
    if (mWidth != other.mWidth || mHeight != other.mHeight || !(mClear == other.mClear)) return false;
    if (mBatches.size() != other.mBatches.size() || mVertices.size() != other.mVertices.size() ||
        mIndices.size() != other.mIndices.size())
        return false;
    for (std::size_t i = 0; i < mBatches.size(); ++i)
        if (!SameShape(mBatches[i], other.mBatches[i])) return false;
    // The sizes were found equal above, so both comparisons stay within the arrays.
    return std::memcmp(mIndices.data(), other.mIndices.data(), mIndices.size() * sizeof(int)) == 0 &&
           std::memcmp(mVertices.data(), other.mVertices.data(), mVertices.size() * sizeof(Vertex)) == 0;
}

// Gives the pixel box of the triangles from firstTriangle to lastTriangle, both included, cut to
// the screen and the batch's clip. False means they reach no pixel. A batch with fewer than three
// indices gives lastTriangle = -1, so the loop reads nothing.
bool FrameRecord::TriangleBounds(const Batch& batch, int firstTriangle, int lastTriangle, PixelRect& out) const
{
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (int i = firstTriangle * 3; i < lastTriangle * 3 + 3 && i < batch.indexCount; ++i) {
        const int v = mIndices[Slot(batch.firstIndex, i)];
        if (v < 0 || v >= batch.vertexCount) continue;
        const Vertex& p = mVertices[Slot(batch.firstVertex, v)];
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // Still in the starting state, so no valid vertex was seen.
    if (minX > maxX) return false;
    // A pixel more on each side: filtering and rounding of edges reach that far.
    const auto lo = [](float f) { return static_cast<int>(std::max(-1e8f, std::floor(f))) - 1; };
    const auto hi = [](float f) { return static_cast<int>(std::min(1e8f, std::ceil(f))) + 1; };
    // For x from 10.3 to 20.6, lo gives 9 and hi gives 22, so the box starts at 9 and is 13 wide.
    const PixelRect box{lo(minX), lo(minY), hi(maxX) - lo(minX), hi(maxY) - lo(minY)};
    PixelRect limit{0, 0, mWidth, mHeight};
    if (batch.clipped && !Intersect(limit, batch.clip, limit)) return false;
    return Intersect(box, limit, out);
}

// Returns false when the whole frame should be drawn; rects may then be incomplete and must not be
// used. True with no rectangles means that no difference reaches the screen.
bool FrameRecord::ChangedRects(const FrameRecord& before, std::vector<PixelRect>& rects, bool exactClips) const
{
    rects.clear();
    if (mWidth != before.mWidth || mHeight != before.mHeight || !(mClear == before.mClear)) return false;
    // Batches that came, went or changed texture (a popup's button appearing, a label's new text
    // batched differently) sit between a run that matches from the front and one that matches
    // from the back; they are redrawn whole, old and new.
    const std::size_t n = mBatches.size(), m = before.mBatches.size();
    std::size_t front = 0;
    while (front < n && front < m && SameShape(mBatches[front], before.mBatches[front])) ++front;
    // With A B C before and A X B C now, front is 1 and back is 2, so only X is redrawn whole.
    // Limiting back to what front left over keeps a batch from being matched twice.
    std::size_t back = 0;
    while (back < n - front && back < m - front && SameShape(mBatches[n - 1 - back], before.mBatches[m - 1 - back]))
        ++back;
    for (std::size_t b = front; b < n - back; ++b) {
        PixelRect r;
        if (TriangleBounds(mBatches[b], 0, mBatches[b].indexCount / 3 - 1, r)) AddRect(rects, r);
    }
    // Old batches need their own bounds from the earlier record, since the places they vacated
    // must be repainted.
    for (std::size_t b = front; b < m - back; ++b) {
        PixelRect r;
        if (before.TriangleBounds(before.mBatches[b], 0, before.mBatches[b].indexCount / 3 - 1, r)) AddRect(rects, r);
    }
    if (rects.size() > kMaxRects) return false;
    std::int64_t area = 0;
    for (std::size_t k = 0; k < front + back; ++k) {
        // Maps k to the same batch in both records. In the example above, k = 1 is B: index 2 now,
        // index 1 before.
        const std::size_t b = k < front ? k : n - back + (k - front);
        const std::size_t bw = k < front ? k : m - back + (k - front);
        const Batch& now = mBatches[b];
        const Batch& was = before.mBatches[bw];
        const int triangles = now.indexCount / 3;
        int runStart = -1;
        // Runs one step past the last triangle, where differs stays false, to close a run that
        // lasts to the end.
        for (int t = 0; t <= triangles; ++t) {
            bool differs = false;
            if (t < triangles) {
                for (int k = 0; k < 3 && !differs; ++k) {
                    const std::size_t i = static_cast<std::size_t>(t) * 3 + static_cast<std::size_t>(k);
                    const int vn = mIndices[now.firstIndex + i];
                    const int vw = before.mIndices[was.firstIndex + i];
                    // A bad index counts as a difference before any vertex is read. Once vn equals
                    // vw, the one range check serves both records, as their vertex counts match.
                    differs =
                        vn != vw || vn < 0 || vn >= now.vertexCount ||
                        !SameVertex(mVertices[Slot(now.firstVertex, vn)], before.mVertices[Slot(was.firstVertex, vw)]);
                }
            }
            if (differs && runStart < 0) runStart = t;
            if (!differs && runStart >= 0) {
                PixelRect r;
                // A moved shape changes pixels at its new place and at its old one, so both are
                // added.
                if (TriangleBounds(now, runStart, t - 1, r)) AddRect(rects, r);
                if (before.TriangleBounds(was, runStart, t - 1, r)) AddRect(rects, r);
                runStart = -1;
            }
        }
        if (rects.size() > kMaxRects) return false;
    }
    if (!exactClips) CloseOverRigidBatches(rects);
    if (rects.size() > kMaxRects) return false;
    // AddRect leaves no overlaps, so the areas can simply be summed. On a 1000 by 800 screen the
    // limit is 400000 pixels.
    for (const PixelRect& r : rects) area += Area(r);
    return area <= static_cast<std::int64_t>(kMaxShare * static_cast<double>(mWidth) * mHeight);
}

// Changes the clip only when it differs from the last batch's. The device must have no clip on
// entry, because leading unclipped batches do not set one.
void FrameRecord::Replay(RenderDevice& device) const
{
    bool clipped = false;
    PixelRect clip;
    for (const Batch& b : mBatches) {
        if (b.clipped != clipped || (b.clipped && !(b.clip == clip))) {
            device.SetClip(b.clipped ? &b.clip : nullptr);
            clipped = b.clipped;
            clip = b.clip;
        }
        device.DrawTriangles(b.texture, b.variant, mVertices.data() + b.firstVertex, b.vertexCount,
                             mIndices.data() + b.firstIndex, b.indexCount);
    }
    device.SetClip(nullptr);
}

// Draws the batches in recorded order, so blending inside the area builds up as in a full replay.
// Each clip is the batch's own cut to the area, and batches that do not reach it are skipped.
void FrameRecord::ReplayInside(RenderDevice& device, const PixelRect& area) const
{
    for (const Batch& b : mBatches) {
        PixelRect clip = area;
        if (b.clipped && !Intersect(area, b.clip, clip)) continue;
        PixelRect reach;
        if (!TriangleBounds(b, 0, b.indexCount / 3 - 1, reach) || !Intersect(reach, clip, reach)) continue;
        device.SetClip(&clip);
        device.DrawTriangles(b.texture, b.variant, mVertices.data() + b.firstVertex, b.vertexCount,
                             mIndices.data() + b.firstIndex, b.indexCount);
    }
    device.SetClip(nullptr);
}

}  // namespace eng
