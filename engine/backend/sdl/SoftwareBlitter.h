#pragma once

#include <cstdint>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/backend/sdl/BlendRows.h"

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
        // Rectangles of opaque texels inside the picture (picture coordinates), big enough to be
        // worth hiding what is drawn under them: bands of rows whose longest opaque runs overlap.
        std::vector<SDL_Rect> opaqueRects;
        int width = 0;
        int height = 0;
        bool redLow = false;  // red in the lowest byte (SDL's ABGR8888), else in the third (ARGB8888)
        // Already modulated and premultiplied as SDL's modulated blend does to each texel: blended
        // as p + (255 - alpha) * d / 255, with no modulation of its own.
        bool premultiplied = false;
        // Every row is the same: `pixels` holds one (a flat colour or a one-row picture stretched
        // down the screen costs a row, not a screenful).
        bool repeatsRow = false;

        // Takes the pixels (width * height, tightly packed, or a single row standing for all of
        // them) and classifies the rows.
        void Assign(std::vector<std::uint32_t> px, int w, int h, bool redIsLow);
        const std::uint32_t* Row(int y) const
        {
            return pixels.data() + (repeatsRow ? 0 : static_cast<std::size_t>(y) * static_cast<std::size_t>(width));
        }
        // `source` modulated by (r, g, b, a) and premultiplied once, in the given byte order: a
        // panel drawn in one colour frame after frame then costs one multiply per channel.
        void Premodulate(const Image& source, Uint8 r, Uint8 g, Uint8 b, Uint8 a, bool redIsLow);
    };

    // True, with the byte order, for the formats the blitter draws on and reads from: 32 bits with
    // alpha (or, on XRGB8888, an unused byte whose value is left unspecified) in the top byte.
    static bool Knows(Uint32 format, bool& redLow);

    // A piece of one surface row, [x0, x1) on row y.
    struct Span {
        int y, x0, x1;
    };

    // The pixels drawn on: `pitch` in bytes. Null pixels turn every draw down.
    void SetTarget(void* pixels, int pitch, int width, int height, bool redLow);
    bool hasTarget() const { return mPixels != nullptr; }
    bool targetRedLow() const { return mRedLow; }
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
    // The same draws limited to `spans`, which lie inside the draw's clipped rectangle: the pieces
    // of it that no later draw hides. A clear held back lands first.
    void FillSpans(const Span* spans, int count, Uint8 r, Uint8 g, Uint8 b, Uint8 a, bool blend);
    bool CopySpans(const Image& image, int x, int y, bool blend, Uint8 modR, Uint8 modG, Uint8 modB, Uint8 modA,
                   const Span* spans, int count);
    // The same draws on `area`, a rectangle already clipped.
    void FillArea(const SDL_Rect& area, Uint8 r, Uint8 g, Uint8 b, Uint8 a, bool blend);
    bool CopyArea(const Image& image, int x, int y, const SDL_Rect& area, bool blend, Uint8 modR, Uint8 modG,
                  Uint8 modB, Uint8 modA);
    // True when Copy would draw it: a target, and neither a modulated plain copy nor a
    // premultiplied picture drawn other than as an unmodulated blend onto its own byte order.
    bool Draws(const Image& image, bool blend, Uint8 modR, Uint8 modG, Uint8 modB, Uint8 modA) const;

    // The destination rectangle left after clipping to the surface and the clip, false when empty.
    bool Clip(const SDL_Rect& in, SDL_Rect& out) const;
    int width() const { return mWidth; }
    int height() const { return mHeight; }

    // The row loops it draws with: the fastest this machine runs unless told (a test compares each).
    void UseRows(const BlendRows& rows) { mRows = &rows; }
    const BlendRows& rows() const { return *mRows; }

private:
    // One row of a copy, surface columns [x0, x1) of row `row`, inside the clipped rectangle.
    void CopyRow(const Image& image, int x, int y, int row, int x0, int x1, bool blend, bool modulated,
                 std::uint32_t modsPacked);
    std::uint32_t* RowAt(int y) const
    {
        return reinterpret_cast<std::uint32_t*>(mPixels + static_cast<std::ptrdiff_t>(y) * mPitch);
    }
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
    const BlendRows* mRows = &BlendRows::Best();
};

}  // namespace eng
