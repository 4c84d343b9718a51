/*
 * Turns text and its settings into a bitmap and draws that as one quad. DrawInCanvas calls
 * UpdateLayout first, which builds a request in screen pixels and renders again only if it differs
 * from the cached one. PopulateMesh and mainTexture then use the stored result, so they depend on
 * that step having run. The cached members are mutable because drawing is const.
 */
#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/ImageMesh.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {
// Compares floats exactly, so the slightest change in box size renders again. A request field that
// affects the bitmap must be compared here too, or changing it would keep showing the old one.
bool SameRequest(const TextLayoutRequest& a, const TextLayoutRequest& b)
{
    return a.text == b.text && a.style == b.style && a.boxWidth == b.boxWidth && a.boxHeight == b.boxHeight &&
           a.horizontal == b.horizontal && a.vertical == b.vertical && a.wrap == b.wrap && a.autoSize == b.autoSize &&
           a.minSize == b.minSize && a.maxSize == b.maxSize && a.outlinePixels == b.outlinePixels &&
           std::equal(a.outlineRgb, a.outlineRgb + 3, b.outlineRgb);
}
}  // namespace

TextLabel::TextLabel() { raycastTarget = false; }

// A copy renders its own bitmap.
TextLabel::TextLabel(const TextLabel& other)
    : Graphic(other),
      fontFamily(other.fontFamily),
      fontSize(other.fontSize),
      rightToLeft(other.rightToLeft),
      horizontalAlign(other.horizontalAlign),
      verticalAlign(other.verticalAlign),
      wrap(other.wrap),
      autoSize(other.autoSize),
      minFontSize(other.minFontSize),
      maxFontSize(other.maxFontSize),
      outlineWidth(other.outlineWidth),
      outlineColor(other.outlineColor),
      mText(other.mText)
{
}

TextLayoutRequest TextLabel::MakeRequest(float scale) const
{
    TextLayoutRequest req;
    req.text = mText;
    req.style.family = fontFamily;
    // Sizes are rounded to whole pixels and kept at 1 or more: font size 40 at scale 1.5 asks for
    // 60.
    req.style.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
    req.style.rightToLeft = rightToLeft;
    if (const RectTransform* rt = rectTransform()) {
        req.boxWidth = std::ceil(rt->rect().width * scale);
        req.boxHeight = std::ceil(rt->rect().height * scale);
    }
    req.horizontal = horizontalAlign;
    req.vertical = verticalAlign;
    req.wrap = wrap;
    req.autoSize = autoSize;
    req.minSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(minFontSize) * scale)));
    req.maxSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(maxFontSize) * scale)));
    // A positive width yields at least one pixel, so 0.3 at scale 1 becomes 1 rather than
    // vanishing. Without an outline the colour is not put in the request, so changing it then does
    // not cause a render.
    if (outlineWidth > 0.0f) {
        req.outlinePixels = std::max(1, static_cast<int>(std::lround(outlineWidth * scale)));
        const float rgb[3] = {outlineColor.r, outlineColor.g, outlineColor.b};
        for (int c = 0; c < 3; ++c)
            req.outlineRgb[c] = static_cast<std::uint8_t>(std::lround(std::clamp(rgb[c], 0.0f, 1.0f) * 255.0f));
    }
    return req;
}

bool TextLabel::UpdateLayout(float scaleFactor) const
{
    TextEngine* engine = TextEngine::Current();
    if (!engine) return false;
    const TextLayoutRequest req = MakeRequest(scaleFactor);
    // True means the layout is current, not that a bitmap exists: empty text or a box under one
    // pixel is cached with a null texture. DrawInCanvas therefore checks the texture as well.
    if (mCacheValid && SameRequest(req, mCachedRequest)) return true;
    mCachedRequest = req;
    mCacheValid = true;
    mLayout = TextLayout::Build(*engine, req);
    mTexture.reset();
    if (!req.text.empty() && req.boxWidth >= 1 && req.boxHeight >= 1) {
        mTexture = Texture::FromPixels(TextLayout::Compose(*engine, req, mLayout), "text");
        ++mRenderCount;
    }
    return true;
}

void TextLabel::DrawInCanvas(DrawList& list, const CanvasDrawContext& context) const
{
    if (mText.empty()) return;
    if (!UpdateLayout(context.scaleFactor) || !mTexture) return;
    Graphic::DrawInCanvas(list, context);
}

void TextLabel::PopulateMesh(std::vector<Vertex>& v, std::vector<int>& idx) const
{
    const RectTransform* rt = rectTransform();
    if (!rt || !mTexture) return;
    // The bitmap covers the rectangle, rounded up to whole pixels.
    Rect r = rt->rect();
    // Recovers pixels per local unit from the rounded box, so rounding does not widen the quad. A
    // width of 100.5 at scale 1.5 gives a box of 151 pixels, and a bitmap 151 wide maps back to
    // 100.5. It must be computed before r.width is overwritten.
    const float scale = mCachedRequest.boxWidth > 0 && r.width > 0 ? mCachedRequest.boxWidth / r.width : 1.0f;
    r.height = static_cast<float>(mTexture->height()) / scale;
    r.width = static_cast<float>(mTexture->width()) / scale;
    // A bitmap taller than the box (lines that need more room) hangs out of it rather than clipping.
    r.y = rt->rect().yMax() - static_cast<float>(mLayout.bitmapTop) / scale - r.height;
    ImageMesh::Simple(r, nullptr, v, idx);
}

const Texture* TextLabel::mainTexture() const { return mTexture.get(); }

}  // namespace eng
