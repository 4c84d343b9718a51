#pragma once

#include <cstdint>
#include <vector>

namespace eng {

// The row loops the software blitter spends its frames in, once for each instruction set: one
// pixel at a time, SSE2 (where the build has it) and AVX2 (where the processor has it, chosen
// while running so the build flags stay those of the oldest machine). Every set gives the same
// bits as the one-pixel forms, which give SDL's.
struct BlendRows {
    const char* name;
    // SDL's per-pixel alpha blend, the source in the destination's byte order or the other.
    void (*blendSameOrder)(const std::uint32_t* s, std::uint32_t* d, int n);
    void (*blendSwappedOrder)(const std::uint32_t* s, std::uint32_t* d, int n);
    // A plain copy with red and blue exchanged.
    void (*swap)(const std::uint32_t* s, std::uint32_t* d, int n);
    // SDL's generic blend with modulation; `mods` in the destination's byte order.
    void (*blendModulated)(const std::uint32_t* s, std::uint32_t* d, int n, bool swap, std::uint32_t mods);
    // A premodulated texel over the pixel: p + (255 - alpha) * d / 255.
    void (*blendPremultiplied)(const std::uint32_t* s, std::uint32_t* d, int n);
    // A blended fill: each byte keep * d / 255 + the byte of `add` (the colour premultiplied).
    void (*blendFill)(std::uint32_t* row, int n, std::uint32_t add, std::uint32_t keep);
    void (*store)(std::uint32_t* row, int n, std::uint32_t colour);

    // The fastest set this machine runs.
    static const BlendRows& Best();
    // Every set this machine runs, the one-pixel one first.
    static std::vector<const BlendRows*> Available();

    static const BlendRows& Scalar();
    static const BlendRows* Sse2();  // null where the build has no SSE2
    static const BlendRows* Avx2();  // null where the build or the processor has no AVX2
};

// Red and blue change places; green and alpha stay.
inline std::uint32_t SwapRedBlue(std::uint32_t p)
{
    return (p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu);
}

}  // namespace eng
