#include "engine/backend/sdl/LinearStretch.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

namespace {

constexpr int kOne = 128;  // a weight of one: SDL's stretch keeps 7 bits of each fraction

struct Found {
    bool available = false;
    LinearStretch::Rounding rounding = LinearStretch::Rounding::KeepsFraction;
};

}  // namespace

void LinearStretch::Taps(int srcN, int dstN, int from, int count, std::vector<Tap>& taps)
{
    // SDL's own set-up: the step in 16.16 fixed point, the first centre rounded as it rounds it.
    const int step = static_cast<int>((static_cast<Uint32>(srcN) << 16) / static_cast<Uint32>(dstN));
    const std::int64_t half = std::int64_t{step} * 0x8000;
    const int start = static_cast<int>((half + 0x8000) >> 16) - 0x8000;
    taps.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int fp = static_cast<int>(start + std::int64_t{from + i} * step);
        Tap& t = taps[static_cast<std::size_t>(i)];
        if (fp < 0) {
            t = Tap{0, 0};  // before the first centre: the first texel
        } else if (static_cast<int>(static_cast<Uint32>(fp) >> 16) > srcN - 2) {
            t = Tap{srcN - 2, kOne};  // past the last: the last texel
        } else {
            t = Tap{static_cast<int>(static_cast<Uint32>(fp) >> 16), static_cast<int>((static_cast<Uint32>(fp) >> 9) & 127u)};
        }
    }
}

bool LinearStretch::Window(const std::uint32_t* src, int srcPitch, int srcW, int srcH, int dstW, int dstH,
                           const SDL_Rect& window, std::uint32_t* out, Rounding rounding)
{
    if (!src || !out || srcW <= 0 || srcH <= 0 || dstW <= 0 || dstH <= 0 || srcW > 65535 || srcH > 65535 ||
        dstW > 65535 || dstH > 65535 || window.w <= 0 || window.h <= 0 || window.x < 0 || window.y < 0 ||
        window.x + window.w > dstW || window.y + window.h > dstH)
        return false;
    thread_local std::vector<Tap> columns, rows;
    Taps(srcW, dstW, window.x, window.w, columns);
    Taps(srcH, dstH, window.y, window.h, rows);
    const auto* base = reinterpret_cast<const std::uint8_t*>(src);
    auto texel = [&](int x, int y) {
        std::uint32_t v;
        std::memcpy(&v, base + static_cast<std::ptrdiff_t>(y) * srcPitch + static_cast<std::ptrdiff_t>(x) * 4, 4);
        return v;
    };
    const bool keeps = rounding == Rounding::KeepsFraction;
#if defined(__SSE2__)
    // Both passes in 16-bit lanes, the vertical one's fraction kept, as SDL's SSE2 loop does (the
    // same integers as the loop below, four channels at a time). Every tap reads two neighbouring
    // texels, which a picture at least two texels wide and high always has.
    if (keeps && srcW >= 2 && srcH >= 2) {
        // Per column, the left and right weights side by side for each channel.
        thread_local std::vector<std::array<std::int16_t, 8>> weights;
        weights.resize(static_cast<std::size_t>(window.w));
        for (int i = 0; i < window.w; ++i) {
            const auto wr = static_cast<std::int16_t>(columns[static_cast<std::size_t>(i)].weight);
            const auto wl = static_cast<std::int16_t>(kOne - wr);
            weights[static_cast<std::size_t>(i)] = {wl, wr, wl, wr, wl, wr, wl, wr};
        }
        const __m128i zero = _mm_setzero_si128();
        for (int j = 0; j < window.h; ++j) {
            const Tap& r = rows[static_cast<std::size_t>(j)];
            const std::uint8_t* top = base + static_cast<std::ptrdiff_t>(r.index) * srcPitch;
            const std::uint8_t* bottom = top + srcPitch;
            const __m128i wb = _mm_set1_epi16(static_cast<short>(r.weight));
            const __m128i wt = _mm_set1_epi16(static_cast<short>(kOne - r.weight));
            std::uint32_t* o = out + static_cast<std::size_t>(j) * static_cast<std::size_t>(window.w);
            for (int i = 0; i < window.w; ++i) {
                const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(columns[static_cast<std::size_t>(i)].index) * 4;
                const __m128i t = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + at)), zero);
                const __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom + at)), zero);
                // Lanes: the left texel's four channels, then the right one's, each top * wt + bottom * wb.
                const __m128i v = _mm_add_epi16(_mm_mullo_epi16(t, wt), _mm_mullo_epi16(b, wb));
                const __m128i pairs = _mm_unpacklo_epi16(v, _mm_srli_si128(v, 8));
                const __m128i sum = _mm_srli_epi32(_mm_madd_epi16(pairs, _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights[static_cast<std::size_t>(i)].data()))), 14);
                const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(sum, sum), zero);
                o[i] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(packed));
            }
        }
        return true;
    }
#endif
    for (int j = 0; j < window.h; ++j) {
        const Tap& r = rows[static_cast<std::size_t>(j)];
        // A zero weight reads nothing: SDL's pads read a neighbour they then weigh by nothing.
        const int top = std::max(r.index, 0), bottom = std::min(r.index + 1, srcH - 1);
        const int wb = r.weight, wt = kOne - wb;
        std::uint32_t* o = out + static_cast<std::size_t>(j) * static_cast<std::size_t>(window.w);
        for (int i = 0; i < window.w; ++i) {
            const Tap& c = columns[static_cast<std::size_t>(i)];
            const int left = std::max(c.index, 0), right = std::min(c.index + 1, srcW - 1);
            const int wr = c.weight, wl = kOne - wr;
            const std::uint32_t tl = texel(left, top), tr = texel(right, top);
            const std::uint32_t bl = texel(left, bottom), br = texel(right, bottom);
            std::uint32_t pixel = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                std::uint32_t vl = ((tl >> shift) & 0xffu) * wt + ((bl >> shift) & 0xffu) * wb;
                std::uint32_t vr = ((tr >> shift) & 0xffu) * wt + ((br >> shift) & 0xffu) * wb;
                std::uint32_t v;
                if (keeps) {
                    v = (vl * wl + vr * wr) >> 14;
                } else {
                    vl >>= 7;
                    vr >>= 7;
                    v = (vl * wl + vr * wr) >> 7;
                }
                pixel |= std::min<std::uint32_t>(v, 255u) << shift;
            }
            o[i] = pixel;
        }
    }
    return true;
}

namespace {

// Stretches a small picture of uneven texels through SDL and both ways here: what matches is what
// this SDL does.
Found FindSdlRounding()
{
    Found found;
    constexpr int sw = 7, sh = 5, dw = 23, dh = 17;
    std::uint32_t source[sw * sh];
    std::uint32_t seed = 0x9e3779b9u;
    for (std::uint32_t& t : source) {
        seed = seed * 1664525u + 1013904223u;
        t = seed;
    }
    std::vector<std::uint32_t> sdl(std::size_t{dw} * dh), ours(std::size_t{dw} * dh);
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(source, sw, sh, 32, sw * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(sdl.data(), dw, dh, 32, dw * 4, SDL_PIXELFORMAT_RGBA32);
    const int rc = from && to ? SDL_SoftStretchLinear(from, nullptr, to, nullptr) : -1;
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
    if (rc != 0) {
        Log::Warning(std::string("[LinearStretch] SDL's stretch failed (") + SDL_GetError() + "): SDL stretches alone");
        return found;
    }
    for (const LinearStretch::Rounding r : {LinearStretch::Rounding::KeepsFraction, LinearStretch::Rounding::DropsFraction}) {
        if (LinearStretch::Window(source, sw * 4, sw, sh, dw, dh, SDL_Rect{0, 0, dw, dh}, ours.data(), r) &&
            ours == sdl) {
            found.available = true;
            found.rounding = r;
            return found;
        }
    }
    Log::Warning("[LinearStretch] this SDL stretches differently: SDL stretches alone");
    return found;
}

const Found& Sdl()
{
    static const Found found = FindSdlRounding();
    return found;
}

}  // namespace

bool LinearStretch::Available() { return Sdl().available; }

LinearStretch::Rounding LinearStretch::SdlRounding() { return Sdl().rounding; }

}  // namespace eng
