#include "engine/backend/sdl/SoftwareBlitter.h"

#include <algorithm>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

namespace {

// Red and blue change places; green and alpha stay.
inline std::uint32_t SwapRedBlue(std::uint32_t p)
{
    return (p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu);
}

// SDL's per-pixel alpha blend between two surfaces of the same byte order: each colour byte is
// (s * a >> 8) + (d * (255 - a) >> 8), the alpha byte the same with s * 255, saturated; a texel
// of alpha 0 leaves the pixel and one of alpha 255 replaces it.
inline std::uint32_t BlendSameOrder(std::uint32_t s, std::uint32_t d)
{
    const std::uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    const std::uint32_t ia = 255 - a;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t m = shift == 24 ? 255 : a;
        const std::uint32_t v = (((s >> shift) & 0xffu) * m >> 8) + (((d >> shift) & 0xffu) * ia >> 8);
        out |= std::min<std::uint32_t>(v, 255) << shift;
    }
    return out;
}

// SDL's per-pixel alpha blend from a surface with red and blue the other way round: red and blue
// move together in one word as d + ((s - d) * a >> 8), green alone the same way, the alpha as
// a + (da * (255 - a) >> 8). The wrap-around of the unsigned words is part of the result.
inline std::uint32_t BlendSwappedOrder(std::uint32_t s, std::uint32_t d)
{
    const std::uint32_t alpha = s >> 24;
    if (alpha == 0) return d;
    std::uint32_t s1 = s & 0xff00ffu;
    s1 = (s1 >> 16) | (s1 << 16);
    s &= 0xff00u;
    if (alpha == 255) return 0xff000000u | s | s1;
    std::uint32_t dalpha = d >> 24;
    std::uint32_t d1 = d & 0xff00ffu;
    d1 = (d1 + ((s1 - d1) * alpha >> 8)) & 0xff00ffu;
    d &= 0xff00u;
    d = (d + ((s - d) * alpha >> 8)) & 0xff00u;
    dalpha = alpha + (dalpha * (alpha ^ 0xffu) >> 8);
    return d1 | d | (dalpha << 24);
}

// SDL's generic blend with modulation on one pixel, the source already in the destination's byte
// order and `mods` the modulation in that order: integer divisions by 255, the source
// premultiplied (which changes nothing where it is opaque), alpha in the top byte.
inline std::uint32_t BlendModulated(std::uint32_t s, std::uint32_t d, std::uint32_t mods)
{
    std::uint32_t c[4], out = 0;
    for (int i = 0; i < 4; ++i) c[i] = ((s >> (i * 8)) & 0xffu) * ((mods >> (i * 8)) & 0xffu) / 255u;
    const std::uint32_t a = c[3], ia = 255u - a;
    for (int i = 0; i < 3; ++i) c[i] = c[i] * a / 255u;
    for (int i = 0; i < 4; ++i) out |= (c[i] + ia * ((d >> (i * 8)) & 0xffu) / 255u) << (i * 8);
    return out;
}

// The part of BlendModulated that depends on the texel alone: modulated, then premultiplied.
inline std::uint32_t Premodulated(std::uint32_t s, std::uint32_t mods)
{
    std::uint32_t c[4], out = 0;
    for (int i = 0; i < 4; ++i) c[i] = ((s >> (i * 8)) & 0xffu) * ((mods >> (i * 8)) & 0xffu) / 255u;
    for (int i = 0; i < 3; ++i) c[i] = c[i] * c[3] / 255u;
    for (int i = 0; i < 4; ++i) out |= c[i] << (i * 8);
    return out;
}

// The rest of it, on a premodulated texel.
inline std::uint32_t BlendPremultiplied(std::uint32_t p, std::uint32_t d)
{
    const std::uint32_t ia = 255u - (p >> 24);
    std::uint32_t out = 0;
    for (int i = 0; i < 4; ++i) out |= (((p >> (i * 8)) & 0xffu) + ia * ((d >> (i * 8)) & 0xffu) / 255u) << (i * 8);
    return out;
}

#if defined(__SSE2__)
// Four pixels at a time with SSE2, each the same integer arithmetic as the one-pixel forms above
// and below (the tails of rows go through those).

// floor(x / 255) for x up to 255 * 255, in 16-bit lanes.
inline __m128i Div255(__m128i x)
{
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// Each pixel's alpha (the top 16-bit lane of its four) in all four of its lanes.
inline __m128i AlphaLanes(__m128i px16) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, 0xff), 0xff); }

// A constant the compiler keeps in a register: a function-local static would be guarded, and
// reloaded, on every pixel group.
inline __m128i ColourLanes() { return _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1); }

void BlendSameOrderRow(const std::uint32_t* s, std::uint32_t* d, int n)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i alphaFull = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i opaque = _mm_set1_epi32(255);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i a32 = _mm_srli_epi32(sp, 24);
        const __m128i clear = _mm_cmpeq_epi32(a32, zero);
        const __m128i solid = _mm_cmpeq_epi32(a32, opaque);
        const int clearBits = _mm_movemask_epi8(clear), solidBits = _mm_movemask_epi8(solid);
        if (clearBits == 0xffff) continue;
        if (solidBits == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sp);
            continue;
        }
        const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        auto half = [&](__m128i s16, __m128i d16) {
            const __m128i a = AlphaLanes(s16);
            const __m128i m = _mm_or_si128(_mm_and_si128(a, ColourLanes()), alphaFull);
            return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, m), 8),
                                 _mm_srli_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(full, a)), 8));
        };
        __m128i out = _mm_packus_epi16(half(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero)),
                                       half(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero)));
        out = _mm_or_si128(_mm_andnot_si128(_mm_or_si128(clear, solid), out),
                           _mm_or_si128(_mm_and_si128(clear, dp), _mm_and_si128(solid, sp)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
    }
    for (; i < n; ++i) d[i] = BlendSameOrder(s[i], d[i]);
}

inline __m128i SwapRedBlue4(__m128i p)
{
    const __m128i low = _mm_set1_epi32(0xff);
    return _mm_or_si128(_mm_and_si128(p, _mm_set1_epi32(static_cast<int>(0xff00ff00u))),
                        _mm_or_si128(_mm_slli_epi32(_mm_and_si128(p, low), 16), _mm_and_si128(_mm_srli_epi32(p, 16), low)));
}

void SwapRow(const std::uint32_t* s, std::uint32_t* d, int n)
{
    int i = 0;
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                         SwapRedBlue4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i))));
    for (; i < n; ++i) d[i] = SwapRedBlue(s[i]);
}

// The low 32 bits of each lane's product, which SSE2 has no single instruction for.
inline __m128i Mul32(__m128i a, __m128i b)
{
    const __m128i even = _mm_mul_epu32(a, b);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                              _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}

// BlendSwappedOrder four at a time, in 32-bit lanes so the words wrap as they do there.
void BlendSwappedOrderRow(const std::uint32_t* s, std::uint32_t* d, int n)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(255);
    const __m128i redBlue = _mm_set1_epi32(0xff00ff);
    const __m128i green = _mm_set1_epi32(0xff00);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i alpha = _mm_srli_epi32(raw, 24);
        const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
        if (_mm_movemask_epi8(clear) == 0xffff) continue;
        const __m128i sp = SwapRedBlue4(raw);
        const __m128i solid = _mm_cmpeq_epi32(alpha, opaque);
        if (_mm_movemask_epi8(solid) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sp);
            continue;
        }
        const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i s1 = _mm_and_si128(sp, redBlue), sg = _mm_and_si128(sp, green);
        __m128i d1 = _mm_and_si128(dp, redBlue), dg = _mm_and_si128(dp, green);
        d1 = _mm_and_si128(_mm_add_epi32(d1, _mm_srli_epi32(Mul32(_mm_sub_epi32(s1, d1), alpha), 8)), redBlue);
        dg = _mm_and_si128(_mm_add_epi32(dg, _mm_srli_epi32(Mul32(_mm_sub_epi32(sg, dg), alpha), 8)), green);
        const __m128i da = _mm_add_epi32(
            alpha, _mm_srli_epi32(Mul32(_mm_srli_epi32(dp, 24), _mm_xor_si128(alpha, opaque)), 8));
        __m128i out = _mm_or_si128(_mm_or_si128(d1, dg), _mm_slli_epi32(da, 24));
        out = _mm_or_si128(_mm_andnot_si128(_mm_or_si128(clear, solid), out),
                           _mm_or_si128(_mm_and_si128(clear, dp), _mm_and_si128(solid, sp)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
    }
    for (; i < n; ++i) d[i] = BlendSwappedOrder(s[i], d[i]);
}

// SDL's generic blend with modulation, the source already in the destination's byte order and
// `mods` the modulation in the same order (alpha in the top byte): 255 in a lane leaves it as it is.
void BlendModulatedRow(const std::uint32_t* s, std::uint32_t* d, int n, bool swap, std::uint32_t mods)
{
    const __m128i mod16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(mods)), _mm_setzero_si128());
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    auto half = [&](__m128i s16, __m128i d16) {
        s16 = Div255(_mm_mullo_epi16(s16, mod16));
        const __m128i a = AlphaLanes(s16);
        const __m128i pre = Div255(_mm_mullo_epi16(s16, a));
        s16 = _mm_or_si128(_mm_and_si128(pre, ColourLanes()), _mm_andnot_si128(ColourLanes(), s16));
        return _mm_add_epi16(s16, Div255(_mm_mullo_epi16(d16, _mm_sub_epi16(full, a))));
    };
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        // Clear texels stay clear whatever the modulation: the pixels under them are kept.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(sp, 24), zero)) == 0xffff) continue;
        if (swap) sp = SwapRedBlue4(sp);
        const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i out = _mm_packus_epi16(half(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero)),
                                             half(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
    }
    for (; i < n; ++i) d[i] = BlendModulated(swap ? SwapRedBlue(s[i]) : s[i], d[i], mods);
}

void BlendPremultipliedRow(const std::uint32_t* s, std::uint32_t* d, int n)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i opaque = _mm_set1_epi32(255);
    auto half = [&](__m128i s16, __m128i d16) {
        return _mm_add_epi16(s16, Div255(_mm_mullo_epi16(d16, _mm_sub_epi16(full, AlphaLanes(s16)))));
    };
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i a32 = _mm_srli_epi32(sp, 24);
        // Clear texels are zero once premultiplied and keep the pixels; opaque ones replace them.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a32, zero)) == 0xffff) continue;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a32, opaque)) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sp);
            continue;
        }
        const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                         _mm_packus_epi16(half(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero)),
                                          half(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero))));
    }
    for (; i < n; ++i) d[i] = BlendPremultiplied(s[i], d[i]);
}

inline void StoreRow(std::uint32_t* row, int w, std::uint32_t colour)
{
    const __m128i four = _mm_set1_epi32(static_cast<int>(colour));
    int i = 0;
    for (; i + 4 <= w; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), four);
    for (; i < w; ++i) row[i] = colour;
}
#else
// Without SSE2 (a browser build without SIMD) the same arithmetic a pixel at a time.
void BlendSameOrderRow(const std::uint32_t* s, std::uint32_t* d, int n)
{
    for (int i = 0; i < n; ++i) d[i] = BlendSameOrder(s[i], d[i]);
}

void BlendSwappedOrderRow(const std::uint32_t* s, std::uint32_t* d, int n)
{
    for (int i = 0; i < n; ++i) d[i] = BlendSwappedOrder(s[i], d[i]);
}

void SwapRow(const std::uint32_t* s, std::uint32_t* d, int n)
{
    for (int i = 0; i < n; ++i) d[i] = SwapRedBlue(s[i]);
}

void BlendModulatedRow(const std::uint32_t* s, std::uint32_t* d, int n, bool swap, std::uint32_t mods)
{
    for (int i = 0; i < n; ++i) d[i] = BlendModulated(swap ? SwapRedBlue(s[i]) : s[i], d[i], mods);
}

void BlendPremultipliedRow(const std::uint32_t* s, std::uint32_t* d, int n)
{
    for (int i = 0; i < n; ++i) d[i] = BlendPremultiplied(s[i], d[i]);
}

inline void StoreRow(std::uint32_t* row, int w, std::uint32_t colour) { std::fill(row, row + w, colour); }
#endif

// Opaque texels in shorter runs or smaller rectangles hide too little to pay for cutting the
// draws under them.
constexpr int kShortestOpaqueRun = 8;
constexpr int kSmallestOpaqueRect = 256;

struct Channels {
    std::uint32_t r, g, b, a;
};

inline Channels Split(std::uint32_t p, bool redLow)
{
    const std::uint32_t lo = p & 0xffu, mid = (p >> 8) & 0xffu, hi = (p >> 16) & 0xffu;
    return redLow ? Channels{lo, mid, hi, p >> 24} : Channels{hi, mid, lo, p >> 24};
}

inline std::uint32_t Join(const Channels& c, bool redLow)
{
    return redLow ? (c.a << 24) | (c.b << 16) | (c.g << 8) | c.r : (c.a << 24) | (c.r << 16) | (c.g << 8) | c.b;
}

}  // namespace

void SoftwareBlitter::Image::Assign(std::vector<std::uint32_t> px, int w, int h, bool redIsLow)
{
    pixels = std::move(px);
    width = w;
    height = h;
    redLow = redIsLow;
    premultiplied = false;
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
        const std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * w;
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
        StoreRow(reinterpret_cast<std::uint32_t*>(mPixels + static_cast<std::ptrdiff_t>(j) * mPitch) + x, w, colour);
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
void BlendFillRow(std::uint32_t* row, int n, Uint8 r, Uint8 g, Uint8 b, Uint8 a, bool redLow)
{
    const std::uint32_t pr = r * a / 255u, pg = g * a / 255u, pb = b * a / 255u, inva = 255u - a;
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i add16 =
        _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(Join(Channels{pr, pg, pb, a}, redLow))), zero);
    const __m128i keep16 = _mm_set1_epi16(static_cast<short>(inva));
    for (; x + 4 <= n; x += 4) {
        const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        const __m128i lo = _mm_add_epi16(Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(dp, zero), keep16)), add16);
        const __m128i hi = _mm_add_epi16(Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(dp, zero), keep16)), add16);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < n; ++x) {
        Channels d = Split(row[x], redLow);
        d.r = inva * d.r / 255u + pr;
        d.g = inva * d.g / 255u + pg;
        d.b = inva * d.b / 255u + pb;
        d.a = inva * d.a / 255u + a;
        row[x] = Join(d, redLow);
    }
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
    for (int y = area.y; y < area.y + area.h; ++y) BlendFillRow(RowAt(y) + area.x, area.w, r, g, b, a, mRedLow);
}

void SoftwareBlitter::FillArea(const SDL_Rect& area, Uint8 r, Uint8 g, Uint8 b, Uint8 a, bool blend)
{
    if (!mPixels) return;
    Flush();
    if (!blend) FillRows(area.x, area.y, area.w, area.h, Join(Channels{r, g, b, a}, mRedLow));
    else
        for (int y = area.y; y < area.y + area.h; ++y) BlendFillRow(RowAt(y) + area.x, area.w, r, g, b, a, mRedLow);
}

void SoftwareBlitter::FillSpans(const Span* spans, int count, Uint8 r, Uint8 g, Uint8 b, Uint8 a, bool blend)
{
    if (!mPixels) return;
    Flush();
    const std::uint32_t colour = Join(Channels{r, g, b, a}, mRedLow);
    for (int i = 0; i < count; ++i) {
        const Span& s = spans[i];
        if (blend) BlendFillRow(RowAt(s.y) + s.x0, s.x1 - s.x0, r, g, b, a, mRedLow);
        else StoreRow(RowAt(s.y) + s.x0, s.x1 - s.x0, colour);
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
    const std::uint32_t* s = image.pixels.data() + sy * static_cast<std::size_t>(image.width) + sx;
    std::uint32_t* d = RowAt(row) + x0;
    int n = x1 - x0;
    const bool sameOrder = image.redLow == mRedLow;
#if defined(__SSE2__)
    // A sprite's rows are short and far apart: the next one is asked for while this one is drawn.
    if (row + 1 < y + image.height && row + 1 < mHeight) {
        const char* nextS = reinterpret_cast<const char*>(s + image.width);
        const char* nextD = reinterpret_cast<const char*>(RowAt(row + 1) + x0);
        for (int off = 0; off < n * 4; off += 64) {
            _mm_prefetch(nextS + off, _MM_HINT_T0);
            _mm_prefetch(nextD + off, _MM_HINT_T0);
        }
    }
#endif
    if (!blend || (!modulated && kind == Image::Opaque)) {
        // What SDL copies it copies as it is (or with red and blue exchanged).
        if (sameOrder) std::memcpy(d, s, static_cast<std::size_t>(n) * 4);
        else SwapRow(s, d, n);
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
        BlendPremultipliedRow(s, d, n);
        return;
    }
    if (!modulated) {
        if (sameOrder) BlendSameOrderRow(s, d, n);
        else BlendSwappedOrderRow(s, d, n);
        return;
    }
    // Modulated blends go through SDL's generic per-channel loop: integer divisions by 255,
    // the source premultiplied unless it is opaque (where premultiplying changes nothing).
    BlendModulatedRow(s, d, n, !sameOrder, modsPacked);
}

}  // namespace eng
