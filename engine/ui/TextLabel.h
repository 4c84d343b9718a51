#pragma once

#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/text/FontStyle.h"
#include "engine/text/TextAlign.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace eng {

class Texture;

// Text in a UI rectangle, shaped by the text engine (right-to-left when asked), aligned, wrapped
// and optionally auto-sized to fit. The rendered bitmap is kept until the text, font, size or
// rectangle changes; the colour is applied when drawing, so recolouring costs nothing.
class TextLabel : public Graphic {
public:
    TextLabel();
    TextLabel(const TextLabel& other);

    const std::string& text() const { return mText; }
    void SetText(const std::string& text) { mText = text; }

    std::string fontFamily = "default";
    int fontSize = 40;  // canvas units
    bool rightToLeft = false;
    HorizontalAlign horizontalAlign = HorizontalAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Middle;
    bool wrap = true;
    bool autoSize = false;
    int minFontSize = 10;
    int maxFontSize = 72;
    // A dark rim round the glyphs (canvas units; 0: none) so the text reads on any background.
    // The label's colour tints the rim too, so a dark rim stays dark under any colour.
    float outlineWidth = 0.0f;
    Color outlineColor = Color(0, 0, 0, 1);

    // The layout of the last render, in screen pixels (font size included, after auto-size).
    const TextLayoutResult& layout() const { return mLayout; }
    // Lays the text out now (normally done when drawn) at this screen scale; false without a text engine.
    bool UpdateLayout(float scaleFactor = 1.0f) const;
    // The rendered bitmap (white, alpha = coverage); null before the first draw.
    const std::shared_ptr<Texture>& renderedTexture() const { return mTexture; }
    // Times the text was rendered (a cache check for tests).
    int renderCount() const { return mRenderCount; }

    void DrawInCanvas(DrawList& list, const CanvasDrawContext& context) const override;
    void PopulateMesh(std::vector<Vertex>& vertices, std::vector<int>& indices) const override;
    const Texture* mainTexture() const override;

private:
    TextLayoutRequest MakeRequest(float scaleFactor) const;

    std::string mText;
    mutable TextLayoutRequest mCachedRequest;
    mutable bool mCacheValid = false;
    mutable TextLayoutResult mLayout;
    mutable std::shared_ptr<Texture> mTexture;
    mutable int mRenderCount = 0;
};

}  // namespace eng
