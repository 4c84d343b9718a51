#pragma once

#include <cstdint>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/backend/sdl/SoftwareBlitter.h"

namespace eng {

// Holds a run of the blitter's draws back until something needs the surface, then draws the large
// ones only where no later draw hides them: what lies under an opaque texel of an unmodulated
// picture (or an opaque fill, or a plain copy) drawn later is left out, as that texel replaces it
// whatever it was. The frame's clears and background under its sprites cost nothing there.
// Pictures it is given must outlive the next Flush.
class BlitQueue {
public:
    explicit BlitQueue(SoftwareBlitter& blitter) : mBlitter(blitter) {}

    // As the blitter's own Fill and Copy, held back; Copy is false for a draw the blitter declines.
    void Fill(const SDL_Rect& rect, Uint8 r, Uint8 g, Uint8 b, Uint8 a, bool blend);
    bool Copy(const SoftwareBlitter::Image& image, int x, int y, bool blend, Uint8 modR, Uint8 modG, Uint8 modB,
              Uint8 modA);
    // Draws what is held back, then lets the blitter store a clear it holds back.
    void Flush();
    // Pixels the last Flush drew (a draw drawn whole counts its rectangle) and those it left out
    // as hidden.
    std::int64_t drawnPixels() const { return mDrawn; }
    std::int64_t hiddenPixels() const { return mHidden; }

private:
    struct Draw {
        const SoftwareBlitter::Image* image = nullptr;  // null: a fill
        SDL_Rect area{};                                // clipped
        int x = 0, y = 0;
        bool blend = false;
        Uint8 r = 255, g = 255, b = 255, a = 255;
        bool whole = true;  // false: only its spans are drawn
        std::uint32_t firstSpan = 0, spanCount = 0;
    };
    // A rectangle whose pixels draw `draw` replaces whatever was under them.
    struct Hider {
        SDL_Rect rect;
        int draw;
    };
    void Add(const Draw& d);
    // The columns of `row` the draw changes at all, before anything hides them.
    static bool Reach(const Draw& d, int row, int& x0, int& x1);
    // The spans of draw `index` that no later hider covers.
    void Resolve(int index);

    SoftwareBlitter& mBlitter;
    std::vector<Draw> mDraws;
    std::vector<Hider> mHiders;
    std::vector<SoftwareBlitter::Span> mSpans;
    std::vector<SDL_Rect> mCutting;  // scratch: the hiders over one draw
    std::vector<int> mEdges;         // scratch: the rows where those begin or end
    std::vector<std::pair<int, int>> mCovered;  // scratch: their columns over one band of rows
    std::int64_t mDrawn = 0, mHidden = 0;
};

}  // namespace eng
