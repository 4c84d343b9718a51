#include "engine/backend/sdl/SoftwareBlitter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define SEEKCOZY_HUGE_PAGES 1
#endif

namespace eng {

namespace {

// SDL's generic blend with modulation, the part of it that depends on the texel alone: modulated
// (integer divisions by 255), then premultiplied, alpha in the top byte.
inline std::uint32_t Premodulated(std::uint32_t s, std::uint32_t mods)
{
    std::uint32_t c[4], out = 0;
    for (int i = 0; i < 4; ++i) c[i] = ((s >> (i * 8)) & 0xffu) * ((mods >> (i * 8)) & 0xffu) / 255u;
    for (int i = 0; i < 3; ++i) c[i] = c[i] * c[3] / 255u;
    for (int i = 0; i < 4; ++i) out |= c[i] << (i * 8);
    return out;
}

// Opaque texels in shorter runs or smaller rectangles hide too little to pay for cutting the
// draws under them.
constexpr int kShortestOpaqueRun = 8;
constexpr int kSmallestOpaqueRect = 256;

struct Channels {
    std::uint32_t r, g, b, a;
};

inline std::uint32_t Join(const Channels& c, bool redLow)
{
    return redLow ? (c.a << 24) | (c.b << 16) | (c.g << 8) | c.r : (c.a << 24) | (c.r << 16) | (c.g << 8) | c.b;
}

// A frame reads the room's picture and writes the screen a row at a time, and their rows lie 10 KB
// and 4 KB apart: every row is another 4 KB page, and the few thousand pages a frame walks are
// more than the processor's address cache holds. In 2 MB pages the same memory is a dozen entries.
// Only whole 2 MB pages inside the buffer are asked for; the kernel may refuse, which costs
// nothing but the speed.
void AskForHugePages(const void* data, std::size_t bytes)
{
#if defined(SEEKCOZY_HUGE_PAGES)
#if defined(MADV_COLLAPSE)
    constexpr int kCollapse = MADV_COLLAPSE;
#else
    constexpr int kCollapse = 25;  // Linux 6.1's synchronous collapse; older kernels refuse it
#endif
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kHugePage - 1);
    if (!data || end <= begin) return;
    void* start = reinterpret_cast<void*>(begin);
    // The pages are there already: marking them alone would wait for the kernel's background
    // pass, so they are also collapsed now.
    if (madvise(start, end - begin, MADV_HUGEPAGE) == 0) madvise(start, end - begin, kCollapse);
#else
    (void)data, (void)bytes;
#endif
}

}  // namespace

void SoftwareBlitter::Image::Assign(std::vector<std::uint32_t> px, int w, int h, bool redIsLow)
{
    pixels = std::move(px);
    AskForHugePages(pixels.data(), pixels.size() * sizeof(std::uint32_t));
    width = w;
    height = h;
    redLow = redIsLow;
    premultiplied = false;
    repeatsRow = h > 1 && w > 0 && pixels.size() == static_cast<std::size_t>(w);
    rows.assign(static_cast<std::size_t>(std::max(0, h)), Mixed);
    spanBegin.assign(rows.size(), 0);
    spanEnd.assign(rows.size(), 0);
    opaqueRects.clear();
    SDL_Rect band{0, 0, 0, 0};
    auto closeBand = [&] {
        if (band.w * band.h >= kSmallestOpaqueRect) opaqueRects.push_back(band);
        band = SDL_Rect{0, 0, 0, 0};
    };
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* row = Row(y);
        if (repeatsRow && y > 0) {
            // The same texels as the row above: the same kind, span and opaque run.
            rows[static_cast<std::size_t>(y)] = rows[0];
            spanBegin[static_cast<std::size_t>(y)] = spanBegin[0];
            spanEnd[static_cast<std::size_t>(y)] = spanEnd[0];
            if (band.h > 0) ++band.h;
            continue;
        }
        std::uint32_t all = 0xffffffffu, any = 0;
        int first = w, last = -1;
        for (int x = 0; x < w; ++x) {
            all &= row[x];
            any |= row[x];
            if (row[x] >> 24) {
                first = std::min(first, x);
                last = x;
            }
        }
        if (last >= 0) {
            spanBegin[static_cast<std::size_t>(y)] = first;
            spanEnd[static_cast<std::size_t>(y)] = last + 1;
        }
        if ((all >> 24) == 255) rows[static_cast<std::size_t>(y)] = Opaque;
        else if ((any >> 24) == 0) rows[static_cast<std::size_t>(y)] = Clear;
        // The longest run of opaque texels in the row, grown into a band while the rows below
        // keep most of its width.
        int runBegin = 0, runEnd = 0;
        for (int x = 0; x < w;) {
            if ((row[x] >> 24) != 255) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < w && (row[x] >> 24) == 255) ++x;
            if (x - from > runEnd - runBegin) runBegin = from, runEnd = x;
        }
        const int overlapBegin = std::max(band.x, runBegin), overlapEnd = std::min(band.x + band.w, runEnd);
        if (band.h > 0 && overlapEnd - overlapBegin >= std::max(kShortestOpaqueRun, band.w * 7 / 8)) {
            band.x = overlapBegin;
            band.w = overlapEnd - overlapBegin;
            ++band.h;
            continue;
        }
        closeBand();
        if (runEnd - runBegin >= kShortestOpaqueRun) band = SDL_Rect{runBegin, y, runEnd - runBegin, 1};
    }
    closeBand();
}

void SoftwareBlitter::Image::Premodulate(const Image& source, Uint8 r, Uint8 g, Uint8 b, Uint8 a, bool redIsLow)
{
    std::vector<std::uint32_t> px = std::move(pixels);
    px.resize(source.pixels.size());
    px.shrink_to_fit();
    const bool swap = source.redLow != redIsLow;
    const std::uint32_t mods = Join(Channels{r, g, b, a}, redIsLow);
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = Premodulated(swap ? SwapRedBlue(source.pixels[i]) : source.pixels[i], mods);
    Assign(std::move(px), source.width, source.height, redIsLow);
    premultiplied = true;
}

bool SoftwareBlitter::Knows(Uint32 format, bool& redLow)
{
    // A window's surface is often XRGB8888: SDL's blends give its colours just as they give an
    // ARGB8888 surface's (no colour reads the top byte), and the top byte is never shown.
    if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) {
        redLow = false;
        return true;
    }
    if (format == SDL_PIXELFORMAT_ABGR8888) {
        redLow = true;
        return true;
    }
    return false;
}

void SoftwareBlitter::SetTarget(void* pixels, int pitch, int width, int height, bool redLow)
{
    if (pixels && pixels != mPixels && pitch > 0 && height > 0)
        AskForHugePages(pixels, static_cast<std::size_t>(pitch) * static_cast<std::size_t>(height));
    if (mPixels != pixels || mWidth != width || mHeight != height) mPendingClear = false;
    mPixels = static_cast<std::uint8_t*>(pixels);
    mPitch = pitch;
    mWidth = width;
    mHeight = height;
    mRedLow = redLow;
}

void SoftwareBlitter::FillRows(int x, int y, int w, int h, std::uint32_t colour)
{
    if (w <= 0 || h <= 0) return;
    for (int j = y; j < y + h; ++j)
        mRows->store(reinterpret_cast<std::uint32_t*>(mPixels + static_cast<std::ptrdiff_t>(j) * mPitch) + x, w, colour);
}

void SoftwareBlitter::Flush()
{
    if (!mPendingClear) return;
    mPendingClear = false;
    FillRows(0, 0, mWidth, mHeight, mClearColour);
}

void SoftwareBlitter::FlushAround(const SDL_Rect& c)
{
    if (!mPendingClear) return;
    mPendingClear = false;
    FillRows(0, 0, mWidth, c.y, mClearColour);
    FillRows(0, c.y, c.x, c.h, mClearColour);
    FillRows(c.x + c.w, c.y, mWidth - c.x - c.w, c.h, mClearColour);
    FillRows(0, c.y + c.h, mWidth, mHeight - c.y - c.h, mClearColour);
}

void SoftwareBlitter::SetClip(const SDL_Rect* clip)
{
    mClipped = clip != nullptr;
    if (clip) mClip = *clip;
}

bool SoftwareBlitter::Clip(const SDL_Rect& in, SDL_Rect& out) const
{
    int x0 = std::max(in.x, 0), y0 = std::max(in.y, 0);
    int x1 = std::min(in.x + in.w, mWidth), y1 = std::min(in.y + in.h, mHeight);
    if (mClipped) {
        x0 = std::max(x0, mClip.x), y0 = std::max(y0, mClip.y);
        x1 = std::min(x1, mClip.x + mClip.w), y1 = std::min(y1, mClip.y + mClip.h);
    }
    if (x1 <= x0 || y1 <= y0) return false;
    out = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    return true;
}

namespace {

// SDL premultiplies a blended fill's colour once, then keeps (255 - a) / 255 of what is there.
void BlendFillRow(const BlendRows& rows, std::uint32_t* row, int n, Uint8 r, Uint8 g, Uint8 b, Uint8 a, bool redLow)
{
    const std::uint32_t pr = r * a / 255u, pg = g * a / 255u, pb = b * a / 255u;
    rows.blendFill(row, n, Join(Channels{pr, pg, pb, a}, redLow), 255u - a);
}

}  // namespace

void SoftwareBlitter::Fill(const SDL_Rect& rect, Uint8 r, Uint8 g, Uint8 b, Uint8 a, bool blend)
{
    SDL_Rect area;
    if (!mPixels || !Clip(rect, area)) return;
    if (!blend) {
        const std::uint32_t colour = Join(Channels{r, g, b, a}, mRedLow);
        // A frame's clear is often followed by a camera's clear of the whole screen: only the
        // last of such a run is stored, once something else is drawn or the frame is looked at.
        if (area.x == 0 && area.y == 0 && area.w == mWidth && area.h == mHeight) {
            mPendingClear = true;
            mClearColour = colour;
            return;
        }
        FlushAround(area);
        FillRows(area.x, area.y, area.w, area.h, colour);
        return;
    }
    Flush();
    for (int y = area.y; y < area.y + area.h; ++y) BlendFillRow(*mRows, RowAt(y) + area.x, area.w, r, g, b, a, mRedLow);
}

void SoftwareBlitter::FillArea(const SDL_Rect& area, Uint8 r, Uint8 g, Uint8 b, Uint8 a, bool blend)
{
    if (!mPixels) return;
    Flush();
    if (!blend) FillRows(area.x, area.y, area.w, area.h, Join(Channels{r, g, b, a}, mRedLow));
    else
        for (int y = area.y; y < area.y + area.h; ++y) BlendFillRow(*mRows, RowAt(y) + area.x, area.w, r, g, b, a, mRedLow);
}

void SoftwareBlitter::FillSpans(const Span* spans, int count, Uint8 r, Uint8 g, Uint8 b, Uint8 a, bool blend)
{
    if (!mPixels) return;
    Flush();
    const std::uint32_t colour = Join(Channels{r, g, b, a}, mRedLow);
    for (int i = 0; i < count; ++i) {
        const Span& s = spans[i];
        if (blend) BlendFillRow(*mRows, RowAt(s.y) + s.x0, s.x1 - s.x0, r, g, b, a, mRedLow);
        else mRows->store(RowAt(s.y) + s.x0, s.x1 - s.x0, colour);
    }
}

bool SoftwareBlitter::Draws(const Image& image, bool blend, Uint8 modR, Uint8 modG, Uint8 modB, Uint8 modA) const
{
    const bool modulated = (modR & modG & modB & modA) != 0xff;
    if (image.premultiplied) return mPixels != nullptr && blend && !modulated && image.redLow == mRedLow;
    // SDL sends a plain copy with modulation through its generic converters: not ours to redo.
    return mPixels != nullptr && (blend || !modulated);
}

bool SoftwareBlitter::Copy(const Image& image, int x, int y, bool blend, Uint8 modR, Uint8 modG, Uint8 modB,
                           Uint8 modA)
{
    if (!Draws(image, blend, modR, modG, modB, modA)) return false;
    const bool modulated = (modR & modG & modB & modA) != 0xff;
    if (image.width <= 0 || image.height <= 0) return true;
    SDL_Rect area;
    if (!Clip(SDL_Rect{x, y, image.width, image.height}, area)) return true;
    const int sy = area.y - y;
    // A copy that replaces every pixel it reaches saves the held-back clear those pixels.
    bool covers = !blend;
    if (blend && !modulated) {
        covers = true;
        for (int row = 0; row < area.h && covers; ++row)
            covers = image.rows[static_cast<std::size_t>(sy) + static_cast<std::size_t>(row)] == Image::Opaque;
    }
    if (covers) FlushAround(area);
    else Flush();
    const std::uint32_t modsPacked = Join(Channels{modR, modG, modB, modA}, mRedLow);
    for (int row = area.y; row < area.y + area.h; ++row)
        CopyRow(image, x, y, row, area.x, area.x + area.w, blend, modulated, modsPacked);
    return true;
}

bool SoftwareBlitter::CopyArea(const Image& image, int x, int y, const SDL_Rect& area, bool blend, Uint8 modR,
                               Uint8 modG, Uint8 modB, Uint8 modA)
{
    if (!Draws(image, blend, modR, modG, modB, modA)) return false;
    Flush();
    const bool modulated = (modR & modG & modB & modA) != 0xff;
    const std::uint32_t modsPacked = Join(Channels{modR, modG, modB, modA}, mRedLow);
    for (int row = area.y; row < area.y + area.h; ++row)
        CopyRow(image, x, y, row, area.x, area.x + area.w, blend, modulated, modsPacked);
    return true;
}

bool SoftwareBlitter::CopySpans(const Image& image, int x, int y, bool blend, Uint8 modR, Uint8 modG, Uint8 modB,
                                Uint8 modA, const Span* spans, int count)
{
    if (!Draws(image, blend, modR, modG, modB, modA)) return false;
    Flush();
    const bool modulated = (modR & modG & modB & modA) != 0xff;
    const std::uint32_t modsPacked = Join(Channels{modR, modG, modB, modA}, mRedLow);
    for (int i = 0; i < count; ++i)
        CopyRow(image, x, y, spans[i].y, spans[i].x0, spans[i].x1, blend, modulated, modsPacked);
    return true;
}

void SoftwareBlitter::CopyRow(const Image& image, int x, int y, int row, int x0, int x1, bool blend, bool modulated,
                              std::uint32_t modsPacked)
{
    const std::size_t sy = static_cast<std::size_t>(row - y);
    const int sx = x0 - x;
    const std::uint8_t kind = image.rows[sy];
    const std::uint32_t* s = image.Row(static_cast<int>(sy)) + sx;
    std::uint32_t* d = RowAt(row) + x0;
    int n = x1 - x0;
    const bool sameOrder = image.redLow == mRedLow;
#if defined(__SSE2__)
    // A sprite's rows are short and far apart: the next one is asked for while this one is drawn.
    // A row copied whole streams, and the processor sees that for itself.
    if (blend && row + 1 < y + image.height && row + 1 < mHeight && (modulated || image.rows[sy + 1] != Image::Opaque)) {
        const int from = std::max(image.spanBegin[sy + 1] - sx, 0);
        const int to = std::min(image.spanEnd[sy + 1] - sx, n);
        const char* nextS = reinterpret_cast<const char*>(image.Row(static_cast<int>(sy) + 1) + sx + from);
        const char* nextD = reinterpret_cast<const char*>(RowAt(row + 1) + x0 + from);
        for (int off = 0; off < (to - from) * 4; off += 64) {
            _mm_prefetch(nextS + off, _MM_HINT_T0);
            _mm_prefetch(nextD + off, _MM_HINT_T0);
        }
    }
#endif
    if (!blend || (!modulated && kind == Image::Opaque)) {
        // What SDL copies it copies as it is (or with red and blue exchanged).
        if (sameOrder) std::memcpy(d, s, static_cast<std::size_t>(n) * 4);
        else mRows->swap(s, d, n);
        return;
    }
    // Every blend of a clear texel leaves the pixel as it is: only the span between the first
    // and the last texel that is not is blended.
    const int from = std::max(image.spanBegin[sy] - sx, 0);
    const int to = std::min(image.spanEnd[sy] - sx, n);
    if (kind == Image::Clear || to <= from) return;
    s += from;
    d += from;
    n = to - from;
    if (image.premultiplied) {
        mRows->blendPremultiplied(s, d, n);
        return;
    }
    if (!modulated) {
        if (sameOrder) mRows->blendSameOrder(s, d, n);
        else mRows->blendSwappedOrder(s, d, n);
        return;
    }
    // Modulated blends go through SDL's generic per-channel loop: integer divisions by 255,
    // the source premultiplied unless it is opaque (where premultiplying changes nothing).
    mRows->blendModulated(s, d, n, !sameOrder, modsPacked);
}

}  // namespace eng
