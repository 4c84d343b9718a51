/*
 * Queues fills and copies, then paints them in order at Flush, leaving out pixels that a later
 * draw replaces anyway. Fill and Copy clip each draw to the target, and Add also records the
 * rectangles it covers completely, tagged with its place in the queue. Flush first lets Resolve
 * cut the larger draws into row spans around later hiders, then hands whole draws or spans to the
 * blitter. Queued copies keep a pointer to their image, so it must stay alive and unchanged until
 * Flush.
 */
#include "engine/backend/sdl/BlitQueue.h"

#include <algorithm>

namespace eng {

namespace {

// Smaller draws are drawn whole: finding what hides them would cost more than it saves.
constexpr std::int64_t kSmallestCutDraw = std::int64_t{32} * 1024;
// Hidden pieces narrower than this are drawn anyway: splitting a row there costs more than the
// pixels saved (a later texel replaces them all the same).
constexpr int kNarrowestGap = 16;

// Rectangles that only touch do not overlap; `out` is then left as it was.
bool Intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out)
{
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return false;
    out = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    return true;
}

}  // namespace

void BlitQueue::Fill(const SDL_Rect& rect, Uint8 r, Uint8 g, Uint8 b, Uint8 a, bool blend)
{
    Draw d;
    if (!mBlitter.hasTarget() || !mBlitter.Clip(rect, d.area)) return;
    d.blend = blend;
    d.r = r, d.g = g, d.b = b, d.a = a;
    Add(d);
}

bool BlitQueue::Copy(const SoftwareBlitter::Image& image, int x, int y, bool blend, Uint8 modR, Uint8 modG,
                     Uint8 modB, Uint8 modA)
{
    // False means nothing was queued and the blitter does not take this draw. A copy that is empty
    // or clipped away still returns true, as there is nothing left to draw.
    if (!mBlitter.Draws(image, blend, modR, modG, modB, modA)) return false;
    Draw d;
    if (image.width <= 0 || image.height <= 0 || !mBlitter.Clip(SDL_Rect{x, y, image.width, image.height}, d.area))
        return true;
    d.image = &image;
    d.x = x, d.y = y;
    d.blend = blend;
    d.r = modR, d.g = modG, d.b = modB, d.a = modA;
    Add(d);
    return true;
}

void BlitQueue::Add(const Draw& d)
{
    const int index = static_cast<int>(mDraws.size());
    mDraws.push_back(d);
    // A store, an opaque fill and a plain copy replace all they reach; an unmodulated blend
    // copies its opaque texels. Modulation changes what an opaque texel leaves.
    if (!d.image) {
        if (!d.blend || d.a == 255) mHiders.push_back(Hider{d.area, index});
        return;
    }
    if (!d.blend) {
        mHiders.push_back(Hider{d.area, index});
        return;
    }
    // The bitwise and is 255 only if all four factors are 255.
    if ((d.r & d.g & d.b & d.a) != 255) return;
    // The opaque rectangles are in image coordinates, so they move with the draw and are clipped
    // to what it reaches.
    for (const SDL_Rect& r : d.image->opaqueRects) {
        SDL_Rect on;
        if (Intersect(SDL_Rect{d.x + r.x, d.y + r.y, r.w, r.h}, d.area, on)) mHiders.push_back(Hider{on, index});
    }
}

// Gives the columns x0 up to but not including x1 that the draw can change in a target row. An
// image at x = 10 with span 4 to 20, clipped to 12 to 40, gives 14 to 30.
bool BlitQueue::Reach(const Draw& d, int row, int& x0, int& x1)
{
    x0 = d.area.x;
    x1 = d.area.x + d.area.w;
    if (!d.image || !d.blend) return true;
    // A blend changes nothing under a clear texel.
    const std::size_t sy = static_cast<std::size_t>(row - d.y);
    if (d.image->rows[sy] == SoftwareBlitter::Image::Clear) return false;
    x0 = std::max(x0, d.x + d.image->spanBegin[sy]);
    x1 = std::min(x1, d.x + d.image->spanEnd[sy]);
    return x0 < x1;
}

void BlitQueue::Resolve(int index)
{
    Draw& d = mDraws[static_cast<std::size_t>(index)];
    mCutting.clear();
    mEdges.clear();
    for (const Hider& h : mHiders) {
        SDL_Rect on;
        // Only draws queued later lie on top. Width is tested here piece by piece, before
        // neighbours are merged.
        if (h.draw > index && Intersect(h.rect, d.area, on) && on.w >= kNarrowestGap) {
            mCutting.push_back(on);
            mEdges.push_back(on.y);
            mEdges.push_back(on.y + on.h);
        }
    }
    if (mCutting.empty()) return;
    d.whole = false;
    // An offset and not a pointer, because `mSpans` may move as later draws append to it.
    d.firstSpan = static_cast<std::uint32_t>(mSpans.size());
    mEdges.push_back(d.area.y);
    mEdges.push_back(d.area.y + d.area.h);
    std::sort(mEdges.begin(), mEdges.end());
    mEdges.erase(std::unique(mEdges.begin(), mEdges.end()), mEdges.end());
    std::int64_t reached = 0, drawn = 0;
    // Between two edges the same hiders cover the same columns of every row.
    for (std::size_t e = 0; e + 1 < mEdges.size(); ++e) {
        const int top = std::max(mEdges[e], d.area.y), bottom = std::min(mEdges[e + 1], d.area.y + d.area.h);
        if (top >= bottom) continue;
        mCovered.clear();
        for (const SDL_Rect& c : mCutting)
            if (c.y <= top && top < c.y + c.h) mCovered.emplace_back(c.x, c.x + c.w);
        std::sort(mCovered.begin(), mCovered.end());
        // Overlapping hiders merge; a hidden piece too narrow to skip is drawn through.
        std::size_t merged = 0;
        // Sorted by left edge, the pieces merge in place in one pass: 0-40, 30-60 and 80-100
        // become 0-60 and 80-100.
        for (const auto& c : mCovered) {
            if (merged > 0 && c.first <= mCovered[merged - 1].second)
                mCovered[merged - 1].second = std::max(mCovered[merged - 1].second, c.second);
            else
                mCovered[merged++] = c;
        }
        mCovered.resize(merged);
        std::erase_if(mCovered, [](const auto& c) { return c.second - c.first < kNarrowestGap; });
        for (int row = top; row < bottom; ++row) {
            int x0 = 0, x1 = 0;
            if (!Reach(d, row, x0, x1)) continue;
            reached += x1 - x0;
            // `x` is the first column not yet settled. Reaching 0 to 100 with 20 to 50 hidden
            // gives the spans 0-20 and 50-100.
            int x = x0;
            for (const auto& c : mCovered) {
                if (c.second <= x) continue;
                if (c.first >= x1) break;
                if (c.first > x) mSpans.push_back(SoftwareBlitter::Span{row, x, c.first});
                x = c.second;
            }
            if (x < x1) mSpans.push_back(SoftwareBlitter::Span{row, x, x1});
        }
    }
    // A fully hidden draw ends with no spans but is no longer whole, so it paints nothing.
    d.spanCount = static_cast<std::uint32_t>(mSpans.size()) - d.firstSpan;
    for (std::uint32_t i = d.firstSpan; i < d.firstSpan + d.spanCount; ++i)
        drawn += mSpans[i].x1 - mSpans[i].x0;
    mDrawn += drawn;
    mHidden += reached - drawn;
}

void BlitQueue::Flush()
{
    if (!mDraws.empty()) {
        mSpans.clear();
        mDrawn = mHidden = 0;
        // Cutting starts only once everything is queued, as any later draw may be a hider. It ends
        // before painting, so the span pointers taken below stay valid.
        for (std::size_t i = 0; i < mDraws.size(); ++i) {
            const Draw& d = mDraws[i];
            if (static_cast<std::int64_t>(d.area.w) * d.area.h >= kSmallestCutDraw) Resolve(static_cast<int>(i));
            if (mDraws[i].whole) mDrawn += static_cast<std::int64_t>(d.area.w) * d.area.h;
        }
        // Queue order must hold because blends read what is beneath. A blend may read a pixel left
        // out earlier, but the hider that caused the gap comes later still and replaces the
        // result.
        for (const Draw& d : mDraws) {
            if (d.whole) {
                if (d.image) mBlitter.CopyArea(*d.image, d.x, d.y, d.area, d.blend, d.r, d.g, d.b, d.a);
                else mBlitter.FillArea(d.area, d.r, d.g, d.b, d.a, d.blend);
                continue;
            }
            const SoftwareBlitter::Span* spans = mSpans.data() + d.firstSpan;
            const int count = static_cast<int>(d.spanCount);
            if (d.image) mBlitter.CopySpans(*d.image, d.x, d.y, d.blend, d.r, d.g, d.b, d.a, spans, count);
            else mBlitter.FillSpans(spans, count, d.r, d.g, d.b, d.a, d.blend);
        }
        // Hiders refer to draws by index, so both lists are emptied together.
        mDraws.clear();
        mHiders.clear();
    }
    mBlitter.Flush();
}

}  // namespace eng
