#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/PixelBuffer.h"
#include "engine/text/FontStyle.h"
#include "engine/text/TextAlign.h"

namespace eng {

class TextEngine;

struct TextLayoutRequest {
    std::string text;
    FontStyle style;
    float boxWidth = 0.0f;   // pixels
    float boxHeight = 0.0f;  // pixels
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    bool wrap = false;
    bool autoSize = false;
    int minSize = 10;
    int maxSize = 72;
    // A rim of this many pixels around the glyphs in outlineRgb (the fill stays white); 0: none.
    int outlinePixels = 0;
    std::uint8_t outlineRgb[3] = {0, 0, 0};
};

struct TextLine {
    std::string text;
    int width = 0;
    int x = 0;  // from the left of the box
    int y = 0;  // from the top of the box to the top of the line
    int height = 0;
};

struct TextLayoutResult {
    int fontSize = 0;
    int lineHeight = 0;
    std::vector<TextLine> lines;
    int contentWidth = 0;
    int contentHeight = 0;
    // Where the composed bitmap starts, from the top of the box: negative when the lines are taller
    // than the box, so nothing is clipped (the bitmap grows instead and may hang out of the box).
    int bitmapTop = 0;
    int bitmapHeight = 0;
};

// Breaks text into lines that fit the box, picks the font size for auto-size, aligns the lines,
// and composes the rendered lines into one bitmap of the box's size.
class TextLayout {
public:
    static TextLayoutResult Build(TextEngine& engine, const TextLayoutRequest& request);
    static PixelBuffer Compose(TextEngine& engine, const TextLayoutRequest& request, const TextLayoutResult& layout);

    static void AddOutline(PixelBuffer& px, int radius, const std::uint8_t rgb[3]);

private:
    static std::vector<TextLine> BreakLines(TextEngine& engine, const FontStyle& style, const std::string& text,
                                            float boxWidth, bool wrap);
};

}  // namespace eng
