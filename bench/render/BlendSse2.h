#pragma once

// The floor the render benchmarks hold a frame against is built from this one blend.
#include <emmintrin.h>

#include <cstdint>

namespace bench {

// dst = src * a + dst * (1 - a) over `count` pixels, four at a time: what one layer of a frame
// costs when nothing but the blend itself is paid for.
inline void BlendSse2(const std::uint8_t* src, std::uint8_t* dst, std::int64_t count)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i round = _mm_set1_epi16(128);
    std::int64_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i * 4));
        // each pixel's alpha in all four of its bytes
        __m128i a = _mm_srli_epi32(s, 24);
        a = _mm_or_si128(a, _mm_slli_epi32(a, 8));
        a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
        auto half = [&](__m128i sh, __m128i dh, __m128i ah) {
            __m128i t = _mm_add_epi16(_mm_mullo_epi16(sh, ah), _mm_mullo_epi16(dh, _mm_sub_epi16(full, ah)));
            t = _mm_add_epi16(t, round);
            return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);  // / 255
        };
        const __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(a, zero));
        const __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(a, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), _mm_packus_epi16(lo, hi));
    }
    for (; i < count; ++i) {
        const std::uint32_t a = src[i * 4 + 3];
        for (int c = 0; c < 4; ++c)
            dst[i * 4 + c] = static_cast<std::uint8_t>((src[i * 4 + c] * a + dst[i * 4 + c] * (255 - a) + 127) / 255);
    }
}

}  // namespace bench
