#pragma once

#include <cstdint>
#include <vector>

#include <SDL2/SDL.h>

namespace eng {

// SDL's bilinear stretch of a 32-bit picture, worked out for any window of the stretched result
// alone: a room drawn at a new size every frame of a zoom needs the part the screen shows, not the
// whole room at that size. The same fixed-point steps and the same rounding as SDL's own stretch
// (which has two: its SSE2 loop keeps the vertical pass's fraction, its plain C loop drops it), so
// a window is the same to the bit as that part of SDL's whole result. Which of the two this SDL
// runs is found once, by stretching a small picture both ways and through SDL; when neither
// matches, Available() is false and the caller leaves stretching to SDL.
class LinearStretch {
public:
    enum class Rounding { KeepsFraction, DropsFraction };

    // True when SDL's stretch was matched on this machine.
    static bool Available();

    // Pixels [window.x, window.x + window.w) x [window.y, window.y + window.h) of `src` (srcW x srcH
    // texels, `srcPitch` bytes a row) stretched to dstW x dstH, into `out`, tightly packed. False,
    // writing nothing, for a window outside the result or sizes SDL's stretch refuses.
    static bool Window(const std::uint32_t* src, int srcPitch, int srcW, int srcH, int dstW, int dstH,
                       const SDL_Rect& window, std::uint32_t* out, Rounding rounding);
    static bool Window(const std::uint32_t* src, int srcPitch, int srcW, int srcH, int dstW, int dstH,
                       const SDL_Rect& window, std::uint32_t* out)
    {
        return Available() && Window(src, srcPitch, srcW, srcH, dstW, dstH, window, out, SdlRounding());
    }

    // The rounding SDL's stretch was found to use (meaningful when Available()).
    static Rounding SdlRounding();

private:
    // Where output pixel i of `dstN` samples a run of `srcN`: the first of two texels and the
    // second's weight out of 128, as SDL steps through them.
    struct Tap {
        int index;
        int weight;
    };
    static void Taps(int srcN, int dstN, int from, int count, std::vector<Tap>& taps);
};

}  // namespace eng
