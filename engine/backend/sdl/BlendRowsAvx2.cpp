// The blitter's row loops eight pixels at a time with AVX2, compiled for AVX2 function by function
// (the rest of the build keeps its flags) and used only where the processor says it has it. The
// arithmetic is the SSE2 loops' on twice the lanes: every unpack, pack and shuffle here works
// within each 128-bit half, so each half is exactly one SSE2 group.
#include "engine/backend/sdl/BlendRows.h"

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// The target attribute and the processor check below are compiler built-ins of the GNU kind, and
// the intrinsics are x86 only. Elsewhere this stays undefined, the loops drop out and Avx2()
// returns null.
#define SEEKCOZY_BLEND_AVX2 1
#include <immintrin.h>
#endif

namespace eng {

#if defined(SEEKCOZY_BLEND_AVX2)
namespace {

// Every helper carries the attribute because AVX2 intrinsics inline only into functions compiled
// for AVX2. The row functions spell it out without `inline`, as they are reached through the
// table's pointers.
#define AVX2 __attribute__((target("avx2"))) inline

AVX2 __m256i Load(const std::uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
AVX2 void Store(std::uint32_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

// The first n of eight lanes.
AVX2 __m256i FirstLanes(int n)
{
    // Each lane compares n with its own index: n = 3 sets lanes 0, 1 and 2 to all ones and leaves
    // the other five zero. The masked loads and stores look at the top bit of each lane.
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}
// Masked loads read nothing past the row's end and give zero (a clear texel) there.
AVX2 __m256i LoadFirst(const std::uint32_t* p, __m256i mask)
{
    return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), mask);
}
AVX2 void StoreFirst(std::uint32_t* p, __m256i mask, __m256i v)
{
    // Lanes outside the mask are not written, so the pixels after the row's end keep their values
    // without being read and put back.
    _mm256_maskstore_epi32(reinterpret_cast<int*>(p), mask, v);
}

// The mask has one bit for each of the 32 bytes, so all set reads as -1 in an int, where the SSE2
// loops compare 16 bits with 0xffff.
AVX2 bool All(__m256i lanes) { return _mm256_movemask_epi8(lanes) == -1; }

AVX2 __m256i AsIs8(__m256i p) { return p; }

// A row of source-over blends: a group of eight clear texels leaves its pixels, eight opaque ones
// replace them (as `Opaque` turns the source into the target's order), the rest, and the masked
// tail, go through `Blend` (which keeps a clear texel's pixel and writes an opaque one itself).
template <__m256i (*Opaque)(__m256i), __m256i (*Blend)(__m256i, __m256i)>
AVX2 void AlphaRow8(const std::uint32_t* s, std::uint32_t* d, int n)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi32(255);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i sp = Load(s + i);
        const __m256i a32 = _mm256_srli_epi32(sp, 24);
        if (All(_mm256_cmpeq_epi32(a32, zero))) continue;
        if (All(_mm256_cmpeq_epi32(a32, full))) {
            Store(d + i, Opaque(sp));
            continue;
        }
        Store(d + i, Blend(sp, Load(d + i)));
    }
    // Lanes past the end load as zero and may come out of `Blend` as anything, since the masked
    // store drops them.
    if (i < n) {
        const __m256i mask = FirstLanes(n - i);
        StoreFirst(d + i, mask, Blend(LoadFirst(s + i, mask), LoadFirst(d + i, mask)));
    }
}

// Exact floor(x / 255) for x up to 255 * 255. For 65025 the sum is 65025 + 1 + 254 = 65280, which
// still fits 16 bits and gives 255; 509 gives 511 >> 8 = 1 and 510 gives 512 >> 8 = 2.
AVX2 __m256i Div255(__m256i x)
{
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8);
}

// Selector 0xff picks lane 3 four times, and the low and high shuffles each handle one pixel of
// every 128-bit half.
AVX2 __m256i AlphaLanes(__m256i px16) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(px16, 0xff), 0xff); }

// The arguments run from the highest lane down, so the zeros fall on each pixel's alpha lane.
AVX2 __m256i ColourLanes() { return _mm256_set_epi16(0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1); }

AVX2 __m256i SwapRedBlue8(__m256i p)
{
    const __m256i low = _mm256_set1_epi32(0xff);
    return _mm256_or_si256(_mm256_and_si256(p, _mm256_set1_epi32(static_cast<int>(0xff00ff00u))),
                           _mm256_or_si256(_mm256_slli_epi32(_mm256_and_si256(p, low), 16),
                                           _mm256_and_si256(_mm256_srli_epi32(p, 16), low)));
}

// Colour is multiplied by alpha but alpha by 255, and each product is shifted on its own as the
// one-pixel form does. Colour 200 at alpha 128 over 100 gives (25600 >> 8) + (12700 >> 8) = 100 +
// 49 = 149.
AVX2 __m256i SameOrderHalf(__m256i s16, __m256i d16)
{
    const __m256i a = AlphaLanes(s16);
    const __m256i m = _mm256_or_si256(_mm256_and_si256(a, ColourLanes()),
                                      _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0));
    return _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(s16, m), 8),
                            _mm256_srli_epi16(_mm256_mullo_epi16(d16, _mm256_sub_epi16(_mm256_set1_epi16(255), a)), 8));
}

AVX2 __m256i SameOrder8(__m256i sp, __m256i dp)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i a32 = _mm256_srli_epi32(sp, 24);
    const __m256i clear = _mm256_cmpeq_epi32(a32, zero);
    const __m256i solid = _mm256_cmpeq_epi32(a32, _mm256_set1_epi32(255));
    const __m256i out =
        _mm256_packus_epi16(SameOrderHalf(_mm256_unpacklo_epi8(sp, zero), _mm256_unpacklo_epi8(dp, zero)),
                            SameOrderHalf(_mm256_unpackhi_epi8(sp, zero), _mm256_unpackhi_epi8(dp, zero)));
    // The formula alone misses both ends: at alpha 255 a byte of 200 would become 51000 >> 8 =
    // 199, and at alpha 0 the pixel would lose one in the same way. Such lanes are therefore taken
    // straight from the source or the pixel.
    return _mm256_blendv_epi8(_mm256_blendv_epi8(out, dp, clear), sp, solid);
}

__attribute__((target("avx2"))) void BlendSameOrderRow8(const std::uint32_t* s, std::uint32_t* d, int n)
{
    AlphaRow8<AsIs8, SameOrder8>(s, d, n);
}

AVX2 __m256i SwappedOrder8(__m256i raw, __m256i dp)
{
    const __m256i opaque = _mm256_set1_epi32(255);
    const __m256i redBlue = _mm256_set1_epi32(0xff00ff);
    const __m256i green = _mm256_set1_epi32(0xff00);
    const __m256i alpha = _mm256_srli_epi32(raw, 24);
    const __m256i clear = _mm256_cmpeq_epi32(alpha, _mm256_setzero_si256());
    const __m256i solid = _mm256_cmpeq_epi32(alpha, opaque);
    const __m256i sp = SwapRedBlue8(raw);
    const __m256i s1 = _mm256_and_si256(sp, redBlue), sg = _mm256_and_si256(sp, green);
    __m256i d1 = _mm256_and_si256(dp, redBlue), dg = _mm256_and_si256(dp, green);
    // Red and blue share a 32-bit lane, so a borrow from the low one reaches the high one, as in
    // BlendSwappedOrder. These must stay 32-bit operations with a logical shift to give the same
    // bits.
    d1 = _mm256_and_si256(
        _mm256_add_epi32(d1, _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(s1, d1), alpha), 8)), redBlue);
    // Source 0 over 200 at alpha 128 wraps below zero. After the shift the sum is 100 * 256 plus a
    // stray bit 24, which the mask removes to leave 100.
    dg = _mm256_and_si256(
        _mm256_add_epi32(dg, _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(sg, dg), alpha), 8)), green);
    // For a byte, the exclusive or with 255 is 255 - alpha. Alpha 128 over 255 gives 128 + (255 *
    // 127 >> 8) = 254.
    const __m256i da = _mm256_add_epi32(
        alpha, _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(dp, 24), _mm256_xor_si256(alpha, opaque)), 8));
    const __m256i out = _mm256_or_si256(_mm256_or_si256(d1, dg), _mm256_slli_epi32(da, 24));
    // Opaque lanes take `sp`, already swapped, and not `raw`. Clear lanes need the choice for
    // their alpha byte, which the formula would lower from 255 to 254.
    return _mm256_blendv_epi8(_mm256_blendv_epi8(out, dp, clear), sp, solid);
}

__attribute__((target("avx2"))) void BlendSwappedOrderRow8(const std::uint32_t* s, std::uint32_t* d, int n)
{
    AlphaRow8<SwapRedBlue8, SwappedOrder8>(s, d, n);
}

__attribute__((target("avx2"))) void SwapRow8(const std::uint32_t* s, std::uint32_t* d, int n)
{
    int i = 0;
    // This is a copy and not a blend: clear texels overwrite their pixels too, so no group is
    // skipped by its alpha.
    for (; i + 8 <= n; i += 8) Store(d + i, SwapRedBlue8(Load(s + i)));
    if (i < n) {
        const __m256i mask = FirstLanes(n - i);
        StoreFirst(d + i, mask, SwapRedBlue8(LoadFirst(s + i, mask)));
    }
}

AVX2 __m256i ModulatedHalf(__m256i s16, __m256i d16, __m256i mod16)
{
    // Modulation comes first, because the alpha that premultiplies the colour and weighs the pixel
    // is the modulated one.
    s16 = Div255(_mm256_mullo_epi16(s16, mod16));
    const __m256i a = AlphaLanes(s16);
    const __m256i pre = Div255(_mm256_mullo_epi16(s16, a));
    // Only the colour lanes take the premultiplied value; the alpha lane would otherwise be
    // multiplied by itself. Colour 200 with alpha 255 modulated to 128 becomes 100, and over 100
    // adds 12700 / 255 = 49 to make 149.
    s16 = _mm256_blendv_epi8(s16, pre, ColourLanes());
    return _mm256_add_epi16(s16, Div255(_mm256_mullo_epi16(d16, _mm256_sub_epi16(_mm256_set1_epi16(255), a))));
}

// `sp` in the destination's byte order; a clear texel adds 255 * d / 255 = d.
AVX2 __m256i Modulated8(__m256i sp, __m256i dp, __m256i mod16)
{
    const __m256i zero = _mm256_setzero_si256();
    return _mm256_packus_epi16(
        ModulatedHalf(_mm256_unpacklo_epi8(sp, zero), _mm256_unpacklo_epi8(dp, zero), mod16),
        ModulatedHalf(_mm256_unpackhi_epi8(sp, zero), _mm256_unpackhi_epi8(dp, zero), mod16));
}

__attribute__((target("avx2"))) void BlendModulatedRow8(const std::uint32_t* s, std::uint32_t* d, int n, bool swap,
                                                        std::uint32_t mods)
{
    const __m256i zero = _mm256_setzero_si256();
    // Repeating `mods` before widening puts the four factors beside every pixel's four channels,
    // in both halves.
    const __m256i mod16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(mods)), zero);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i sp = Load(s + i);
        // Swapping leaves alpha in the top byte, so the test can come before it. Opaque groups get
        // no shortcut, since modulation may change them.
        if (All(_mm256_cmpeq_epi32(_mm256_srli_epi32(sp, 24), zero))) continue;
        // `mods` is in the destination's order, so the texels must be in that order before they
        // meet it.
        if (swap) sp = SwapRedBlue8(sp);
        Store(d + i, Modulated8(sp, Load(d + i), mod16));
    }
    if (i < n) {
        const __m256i mask = FirstLanes(n - i);
        __m256i sp = LoadFirst(s + i, mask);
        if (swap) sp = SwapRedBlue8(sp);
        StoreFirst(d + i, mask, Modulated8(sp, LoadFirst(d + i, mask), mod16));
    }
}

// The source is added as it stands. With no colour byte above its alpha the sum cannot pass 255,
// since the pixel adds at most 255 - alpha.
AVX2 __m256i PremultipliedHalf(__m256i s16, __m256i d16)
{
    return _mm256_add_epi16(
        s16, Div255(_mm256_mullo_epi16(d16, _mm256_sub_epi16(_mm256_set1_epi16(255), AlphaLanes(s16)))));
}

AVX2 __m256i Premultiplied8(__m256i sp, __m256i dp)
{
    const __m256i zero = _mm256_setzero_si256();
    return _mm256_packus_epi16(PremultipliedHalf(_mm256_unpacklo_epi8(sp, zero), _mm256_unpacklo_epi8(dp, zero)),
                               PremultipliedHalf(_mm256_unpackhi_epi8(sp, zero), _mm256_unpackhi_epi8(dp, zero)));
}

__attribute__((target("avx2"))) void BlendPremultipliedRow8(const std::uint32_t* s, std::uint32_t* d, int n)
{
    // With no swap on either path, the texels must already be in the destination's byte order.
    AlphaRow8<AsIs8, Premultiplied8>(s, d, n);
}

// `keep16` must hold 0 to 255 for Div255 to be exact. With keep 127 and add 100, a byte of 100
// becomes 49 + 100 = 149. While no byte of `add` exceeds 255 - keep, the pack has nothing to
// saturate.
AVX2 __m256i Fill8(__m256i dp, __m256i add16, __m256i keep16)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lo = _mm256_add_epi16(Div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dp, zero), keep16)), add16);
    const __m256i hi = _mm256_add_epi16(Div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(dp, zero), keep16)), add16);
    return _mm256_packus_epi16(lo, hi);
}

__attribute__((target("avx2"))) void BlendFillRow8(std::uint32_t* row, int n, std::uint32_t add, std::uint32_t keep)
{
    const __m256i add16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(add)), _mm256_setzero_si256());
    const __m256i keep16 = _mm256_set1_epi16(static_cast<short>(keep));
    int i = 0;
    for (; i + 8 <= n; i += 8) Store(row + i, Fill8(Load(row + i), add16, keep16));
    if (i < n) {
        const __m256i mask = FirstLanes(n - i);
        StoreFirst(row + i, mask, Fill8(LoadFirst(row + i, mask), add16, keep16));
    }
}

__attribute__((target("avx2"))) void StoreRow8(std::uint32_t* row, int n, std::uint32_t colour)
{
    const __m256i eight = _mm256_set1_epi32(static_cast<int>(colour));
    int i = 0;
    for (; i + 8 <= n; i += 8) Store(row + i, eight);
    // The tail needs no load, as the colour does not depend on what was there.
    if (i < n) StoreFirst(row + i, FirstLanes(n - i), eight);
}

#undef AVX2

}  // namespace
#endif

// Available() lists this set last when it is not null, and Best() takes the last one.
const BlendRows* BlendRows::Avx2()
{
#if defined(SEEKCOZY_BLEND_AVX2)
    // The entries are positional and must follow the field order of BlendRows. Building the table
    // only takes addresses, so it runs no AVX2 code on a processor without it.
    static const BlendRows rows{"avx2",       BlendSameOrderRow8,     BlendSwappedOrderRow8, SwapRow8,
                                BlendModulatedRow8, BlendPremultipliedRow8, BlendFillRow8,         StoreRow8};
    static const bool supported = __builtin_cpu_supports("avx2");
    return supported ? &rows : nullptr;
#else
    return nullptr;
#endif
}

}  // namespace eng
