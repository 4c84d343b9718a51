#pragma once

#include <string_view>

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
    virtual int MeasureWidth(const FontStyle& style, std::string_view utf8) = 0;
    // White pixels with coverage in alpha; the buffer is LineHeight() pixels high.
    virtual bool RenderLine(const FontStyle& style, std::string_view utf8, PixelBuffer& out) = 0;

    static TextEngine* Current();
    static void SetCurrent(TextEngine* engine);
};

}  // namespace eng
