#pragma once

#include <string_view>
#include <vector>

#include "engine/render/PixelBuffer.h"
#include "engine/text/FontStyle.h"

namespace eng {

// Measures and rasterises single lines of shaped text. Line breaking, alignment and auto-size
// live above it (TextLayout), so they work the same on every backend.
class TextEngine {
public:
    virtual ~TextEngine() = default;

    // Distance between the baselines of two lines.
    virtual int LineHeight(const FontStyle& style) = 0;
    // The height this text needs: the tallest ascent plus the deepest descent of the fonts that
    // set it, never less than LineHeight(style). RenderLine's bitmap has this height.
    virtual int LineHeight(const FontStyle& style, std::string_view utf8)
    {
        (void)utf8;
        return LineHeight(style);
    }
    virtual int MeasureWidth(const FontStyle& style, std::string_view utf8) = 0;
    // White pixels with coverage in alpha; the buffer is LineHeight(style, utf8) pixels high.
    virtual bool RenderLine(const FontStyle& style, std::string_view utf8, PixelBuffer& out) = 0;
    // Code points of the text that no font of the style's family can draw (they would show as boxes).
    virtual std::vector<char32_t> MissingGlyphs(const FontStyle& style, std::string_view utf8)
    {
        (void)style;
        (void)utf8;
        return {};
    }

    static TextEngine* Current();
    static void SetCurrent(TextEngine* engine);
};

}  // namespace eng
