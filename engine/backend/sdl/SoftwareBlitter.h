#pragma once

#include <cstdint>
#include <vector>

#include <SDL2/SDL.h>

namespace eng {

// Draws straight into a 32-bit surface's pixels the few operations the software renderer spends
// its frames on (filling rectangles, copying a picture already at its size), with the same
// arithmetic as SDL's own blitters for each, so a frame is the same to the bit whichever draws it.
// Whatever it does not reproduce (other formats, other blend modes, modulated plain copies) it
// declines, and the caller gives that draw to SDL.
class SoftwareBlitter {
public:
    // A picture's pixels in one of the two byte orders the blitter knows, with what each row holds,
    // so whole rows of opaque texels are copied and whole rows of clear ones skipped.
    struct Image {
        enum Row : std::uint8_t { Mixed = 0, Opaque = 1, Clear = 2 };
        std::vector<std::uint32_t> pixels;
        std::vector<std::uint8_t> rows;
        // Per row, the texels from the first to the last that is not clear (begin == end: none).
        std::vector<int> spanBegin, spanEnd;
        int width = 0;
        int height = 0;
        bool redLow = false;  // red in the lowest byte (SDL's ABGR8888), else in the third (ARGB8888)

        // Takes the pixels (width * height, tightly packed) and classifies the rows.
        void Assign(std::vector<std::uint32_t> px, int w, int h, bool redIsLow);
    };

    // True, with the byte order, for the formats the blitter draws on and reads from: 32 bits with
    // alpha (or, on XRGB8888, an unused byte whose value is left unspecified) in the top byte.
    static bool Knows(Uint32 format, bool& redLow);

    // The pixels drawn on: `pitch` in bytes. Null pixels turn every draw down.
    void SetTarget(void* pixels, int pitch, int width, int height, bool redLow);
    bool hasTarget() const { return mPixels != nullptr; }
    // Draws only inside `clip` (surface pixels, origin top-left); null lifts it.
    void SetClip(const SDL_Rect* clip);

    // Stores a clear of the whole surface held back in case another replaced it. Called before
    // anything else (SDL) draws on the surface or reads it.
    void Flush();

    // A flat rectangle: stored as it is, or blended as SDL blends a filled rectangle.
    void Fill(const SDL_Rect& rect, Uint8 r, Uint8 g, Uint8 b, Uint8 a, bool blend);
    // `image` at (x, y), at its own size, with SDL's colour and alpha modulation. False, drawing
    // nothing, for a case it does not reproduce (a plain copy with modulation).
    bool Copy(const Image& image, int x, int y, bool blend, Uint8 modR, Uint8 modG, Uint8 modB, Uint8 modA);

private:
    // The destination rectangle left after clipping to the surface and the clip, false when empty.
    bool Clip(const SDL_Rect& in, SDL_Rect& out) const;
    // Flush, leaving out `covered`, which the draw that called it overwrites whole.
    void FlushAround(const SDL_Rect& covered);
    void FillRows(int x, int y, int w, int h, std::uint32_t colour);

    std::uint8_t* mPixels = nullptr;
    int mPitch = 0;
    int mWidth = 0;
    int mHeight = 0;
    bool mRedLow = false;
    bool mClipped = false;
    SDL_Rect mClip{};
    bool mPendingClear = false;
    std::uint32_t mClearColour = 0;
};

}  // namespace eng
