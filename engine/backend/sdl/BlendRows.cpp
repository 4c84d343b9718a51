#include "engine/backend/sdl/BlendRows.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

namespace {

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

inline std::uint32_t BlendPremultiplied(std::uint32_t p, std::uint32_t d)
{
    const std::uint32_t ia = 255u - (p >> 24);
    std::uint32_t out = 0;
    for (int i = 0; i < 4; ++i) out |= (((p >> (i * 8)) & 0xffu) + ia * ((d >> (i * 8)) & 0xffu) / 255u) << (i * 8);
    return out;
}

inline std::uint32_t BlendFill(std::uint32_t d, std::uint32_t add, std::uint32_t keep)
{
    std::uint32_t out = 0;
    for (int i = 0; i < 4; ++i) out |= (keep * ((d >> (i * 8)) & 0xffu) / 255u + ((add >> (i * 8)) & 0xffu)) << (i * 8);
    return out;
}

void BlendSameOrderRow1(const std::uint32_t* s, std::uint32_t* d, int n)
{
    for (int i = 0; i < n; ++i) d[i] = BlendSameOrder(s[i], d[i]);
}

void BlendSwappedOrderRow1(const std::uint32_t* s, std::uint32_t* d, int n)
{
    for (int i = 0; i < n; ++i) d[i] = BlendSwappedOrder(s[i], d[i]);
}

void SwapRow1(const std::uint32_t* s, std::uint32_t* d, int n)
{
    for (int i = 0; i < n; ++i) d[i] = SwapRedBlue(s[i]);
}

void BlendModulatedRow1(const std::uint32_t* s, std::uint32_t* d, int n, bool swap, std::uint32_t mods)
{
    for (int i = 0; i < n; ++i) d[i] = BlendModulated(swap ? SwapRedBlue(s[i]) : s[i], d[i], mods);
}

void BlendPremultipliedRow1(const std::uint32_t* s, std::uint32_t* d, int n)
{
    for (int i = 0; i < n; ++i) d[i] = BlendPremultiplied(s[i], d[i]);
}

void BlendFillRow1(std::uint32_t* row, int n, std::uint32_t add, std::uint32_t keep)
{
    for (int i = 0; i < n; ++i) row[i] = BlendFill(row[i], add, keep);
}

void StoreRow1(std::uint32_t* row, int n, std::uint32_t colour) { std::fill(row, row + n, colour); }

#if defined(__SSE2__)
// Four pixels at a time with SSE2, each the same integer arithmetic as the one-pixel forms above.

inline __m128i Load(const std::uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(std::uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// The 1-3 pixels left at the end of a row, through the same four-pixel arithmetic on a copy
// padded with clear texels (which leave a pixel as it is), then the pixels it owns put back.
template <class Group>
inline void Tail(const std::uint32_t* s, std::uint32_t* d, int n, Group group)
{
    std::uint32_t sb[4] = {}, db[4] = {};
    std::memcpy(sb, s, static_cast<std::size_t>(n) * 4);
    std::memcpy(db, d, static_cast<std::size_t>(n) * 4);
    Store(db, group(Load(sb), Load(db)));
    std::memcpy(d, db, static_cast<std::size_t>(n) * 4);
}

// A row of source-over blends: a group of four clear texels leaves its pixels, four opaque ones
// replace them (as `Opaque` turns the source into the target's order), the rest go through `Blend`.
// Both are template arguments, so each row loop calls them directly and they inline.
template <__m128i (*Opaque)(__m128i), __m128i (*Blend)(__m128i, __m128i)>
inline void AlphaRow4(const std::uint32_t* s, std::uint32_t* d, int n)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi32(255);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i sp = Load(s + i);
        const __m128i a32 = _mm_srli_epi32(sp, 24);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a32, zero)) == 0xffff) continue;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a32, full)) == 0xffff) {
            Store(d + i, Opaque(sp));
            continue;
        }
        Store(d + i, Blend(sp, Load(d + i)));
    }
    if (i < n) Tail(s + i, d + i, n - i, Blend);
}

inline __m128i AsIs4(__m128i p) { return p; }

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

inline __m128i SameOrderHalf(__m128i s16, __m128i d16)
{
    const __m128i a = AlphaLanes(s16);
    const __m128i m = _mm_or_si128(_mm_and_si128(a, ColourLanes()), _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
    return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, m), 8),
                         _mm_srli_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(_mm_set1_epi16(255), a)), 8));
}

inline __m128i SameOrder4(__m128i sp, __m128i dp)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i a32 = _mm_srli_epi32(sp, 24);
    const __m128i clear = _mm_cmpeq_epi32(a32, zero);
    const __m128i solid = _mm_cmpeq_epi32(a32, _mm_set1_epi32(255));
    const __m128i out = _mm_packus_epi16(SameOrderHalf(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero)),
                                         SameOrderHalf(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero)));
    return _mm_or_si128(_mm_andnot_si128(_mm_or_si128(clear, solid), out),
                        _mm_or_si128(_mm_and_si128(clear, dp), _mm_and_si128(solid, sp)));
}

void BlendSameOrderRow4(const std::uint32_t* s, std::uint32_t* d, int n) { AlphaRow4<AsIs4, SameOrder4>(s, d, n); }

inline __m128i SwapRedBlue4(__m128i p)
{
    const __m128i low = _mm_set1_epi32(0xff);
    return _mm_or_si128(_mm_and_si128(p, _mm_set1_epi32(static_cast<int>(0xff00ff00u))),
                        _mm_or_si128(_mm_slli_epi32(_mm_and_si128(p, low), 16), _mm_and_si128(_mm_srli_epi32(p, 16), low)));
}

void SwapRow4(const std::uint32_t* s, std::uint32_t* d, int n)
{
    int i = 0;
    for (; i + 4 <= n; i += 4) Store(d + i, SwapRedBlue4(Load(s + i)));
    if (i < n) Tail(s + i, d + i, n - i, [](__m128i sp, __m128i) { return SwapRedBlue4(sp); });
}

// The low 32 bits of each lane's product, which SSE2 has no single instruction for.
inline __m128i Mul32(__m128i a, __m128i b)
{
    const __m128i even = _mm_mul_epu32(a, b);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                              _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}

// BlendSwappedOrder four at a time, in 32-bit lanes so the words wrap as they do there; `raw` as
// the picture holds it.
inline __m128i SwappedOrder4(__m128i raw, __m128i dp)
{
    const __m128i opaque = _mm_set1_epi32(255);
    const __m128i redBlue = _mm_set1_epi32(0xff00ff);
    const __m128i green = _mm_set1_epi32(0xff00);
    const __m128i alpha = _mm_srli_epi32(raw, 24);
    const __m128i clear = _mm_cmpeq_epi32(alpha, _mm_setzero_si128());
    const __m128i solid = _mm_cmpeq_epi32(alpha, opaque);
    const __m128i sp = SwapRedBlue4(raw);
    const __m128i s1 = _mm_and_si128(sp, redBlue), sg = _mm_and_si128(sp, green);
    __m128i d1 = _mm_and_si128(dp, redBlue), dg = _mm_and_si128(dp, green);
    d1 = _mm_and_si128(_mm_add_epi32(d1, _mm_srli_epi32(Mul32(_mm_sub_epi32(s1, d1), alpha), 8)), redBlue);
    dg = _mm_and_si128(_mm_add_epi32(dg, _mm_srli_epi32(Mul32(_mm_sub_epi32(sg, dg), alpha), 8)), green);
    const __m128i da =
        _mm_add_epi32(alpha, _mm_srli_epi32(Mul32(_mm_srli_epi32(dp, 24), _mm_xor_si128(alpha, opaque)), 8));
    const __m128i out = _mm_or_si128(_mm_or_si128(d1, dg), _mm_slli_epi32(da, 24));
    return _mm_or_si128(_mm_andnot_si128(_mm_or_si128(clear, solid), out),
                        _mm_or_si128(_mm_and_si128(clear, dp), _mm_and_si128(solid, sp)));
}

void BlendSwappedOrderRow4(const std::uint32_t* s, std::uint32_t* d, int n)
{
    AlphaRow4<SwapRedBlue4, SwappedOrder4>(s, d, n);
}

inline __m128i ModulatedHalf(__m128i s16, __m128i d16, __m128i mod16)
{
    s16 = Div255(_mm_mullo_epi16(s16, mod16));
    const __m128i a = AlphaLanes(s16);
    const __m128i pre = Div255(_mm_mullo_epi16(s16, a));
    s16 = _mm_or_si128(_mm_and_si128(pre, ColourLanes()), _mm_andnot_si128(ColourLanes(), s16));
    return _mm_add_epi16(s16, Div255(_mm_mullo_epi16(d16, _mm_sub_epi16(_mm_set1_epi16(255), a))));
}

// `sp` already in the destination's byte order. A clear texel stays clear whatever the
// modulation and adds 255 * d / 255 = d: the pixel under it is kept without a choice.
inline __m128i Modulated4(__m128i sp, __m128i dp, __m128i mod16)
{
    const __m128i zero = _mm_setzero_si128();
    return _mm_packus_epi16(ModulatedHalf(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero), mod16),
                            ModulatedHalf(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero), mod16));
}

void BlendModulatedRow4(const std::uint32_t* s, std::uint32_t* d, int n, bool swap, std::uint32_t mods)
{
    const __m128i mod16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(mods)), _mm_setzero_si128());
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i sp = Load(s + i);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(sp, 24), zero)) == 0xffff) continue;
        if (swap) sp = SwapRedBlue4(sp);
        Store(d + i, Modulated4(sp, Load(d + i), mod16));
    }
    if (i < n)
        Tail(s + i, d + i, n - i,
             [&](__m128i sp, __m128i dp) { return Modulated4(swap ? SwapRedBlue4(sp) : sp, dp, mod16); });
}

inline __m128i Premultiplied4(__m128i sp, __m128i dp)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    auto half = [&](__m128i s16, __m128i d16) {
        return _mm_add_epi16(s16, Div255(_mm_mullo_epi16(d16, _mm_sub_epi16(full, AlphaLanes(s16)))));
    };
    return _mm_packus_epi16(half(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero)),
                            half(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero)));
}

// Clear texels are zero once premultiplied and keep the pixels; opaque ones replace them.
void BlendPremultipliedRow4(const std::uint32_t* s, std::uint32_t* d, int n)
{
    AlphaRow4<AsIs4, Premultiplied4>(s, d, n);
}

void BlendFillRow4(std::uint32_t* row, int n, std::uint32_t add, std::uint32_t keep)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i add16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(add)), zero);
    const __m128i keep16 = _mm_set1_epi16(static_cast<short>(keep));
    auto group = [&](__m128i, __m128i dp) {
        const __m128i lo = _mm_add_epi16(Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(dp, zero), keep16)), add16);
        const __m128i hi = _mm_add_epi16(Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(dp, zero), keep16)), add16);
        return _mm_packus_epi16(lo, hi);
    };
    int i = 0;
    for (; i + 4 <= n; i += 4) Store(row + i, group(zero, Load(row + i)));
    if (i < n) Tail(row + i, row + i, n - i, group);
}

void StoreRow4(std::uint32_t* row, int n, std::uint32_t colour)
{
    const __m128i four = _mm_set1_epi32(static_cast<int>(colour));
    int i = 0;
    for (; i + 4 <= n; i += 4) Store(row + i, four);
    // A stored colour needs no arithmetic: the last few are single stores.
    for (; i < n; ++i) row[i] = colour;
}
#endif

}  // namespace

const BlendRows& BlendRows::Scalar()
{
    static const BlendRows rows{"scalar",       BlendSameOrderRow1,     BlendSwappedOrderRow1, SwapRow1,
                                BlendModulatedRow1, BlendPremultipliedRow1, BlendFillRow1,         StoreRow1};
    return rows;
}

const BlendRows* BlendRows::Sse2()
{
#if defined(__SSE2__)
    static const BlendRows rows{"sse2",       BlendSameOrderRow4,     BlendSwappedOrderRow4, SwapRow4,
                                BlendModulatedRow4, BlendPremultipliedRow4, BlendFillRow4,         StoreRow4};
    return &rows;
#else
    return nullptr;
#endif
}

std::vector<const BlendRows*> BlendRows::Available()
{
    std::vector<const BlendRows*> all{&Scalar()};
    for (const BlendRows* rows : {Sse2(), Avx2()})
        if (rows) all.push_back(rows);
    return all;
}

const BlendRows& BlendRows::Best()
{
    static const BlendRows& best = *Available().back();
    return best;
}

}  // namespace eng
