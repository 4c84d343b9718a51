#include <gtest/gtest.h>

#include <string>

#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/core/StaticState.h"
#include "engine/objects/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/text/TextEngine.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

using namespace eng;

namespace {

// Every character is half the font size wide; lines are the font size high.
class MonoEngine : public TextEngine {
public:
    int LineHeight(const FontStyle& s) override { return s.pixelSize; }
    int MeasureWidth(const FontStyle& s, std::string_view text) override
    {
        return static_cast<int>(text.size()) * s.pixelSize / 2;
    }
    bool RenderLine(const FontStyle& s, std::string_view text, PixelBuffer& out) override
    {
        out = PixelBuffer(MeasureWidth(s, text), s.pixelSize);
        for (auto& b : out.rgba) b = 255;
        return true;
    }
};

std::string Joined(const TextLayoutResult& r)
{
    std::string out;
    for (const TextLine& l : r.lines) out += "[" + l.text + "]";
    return out;
}

}  // namespace

TEST(TextLayoutTest, WrapAlignAndAutoSize)
{
    MonoEngine mono;
    struct Case {
        const char* what;
        std::string text;
        float w, h;
        bool wrap, autoSize;
        HorizontalAlign ha;
        VerticalAlign va;
        int size;
        std::string lines;
        int fontSize;
        int firstX, firstY;
    };
    // At size 20 a character is 10 pixels wide.
    const Case cases[] = {
        {"one line, left top", "abc", 100, 40, true, false, HorizontalAlign::Left, VerticalAlign::Top, 20, "[abc]", 20, 0, 0},
        {"centred both ways", "abc", 100, 40, true, false, HorizontalAlign::Center, VerticalAlign::Middle, 20, "[abc]", 20, 35, 10},
        {"right bottom", "abc", 100, 40, true, false, HorizontalAlign::Right, VerticalAlign::Bottom, 20, "[abc]", 20, 70, 20},
        {"wraps at spaces", "aaa bbb ccc", 75, 100, true, false, HorizontalAlign::Left, VerticalAlign::Top, 20, "[aaa bbb][ccc]", 20, 0, 0},
        {"a long word keeps its own line", "x averyveryverylongword y", 60, 100, true, false, HorizontalAlign::Left, VerticalAlign::Top, 20, "[x][averyveryverylongword][y]", 20, 0, 0},
        {"no wrap keeps one line", "aaa bbb ccc", 50, 100, false, false, HorizontalAlign::Left, VerticalAlign::Top, 20, "[aaa bbb ccc]", 20, 0, 0},
        {"newlines break", "ab\ncd", 200, 100, true, false, HorizontalAlign::Left, VerticalAlign::Top, 20, "[ab][cd]", 20, 0, 0},
        {"auto-size picks the largest that fits", "abcd", 100, 100, false, true, HorizontalAlign::Left, VerticalAlign::Top, 20, "[abcd]", 50, 0, 0},
        {"auto-size stops at the minimum", "abcdefghijklmnopqrstuvwxyz", 20, 100, false, true, HorizontalAlign::Left, VerticalAlign::Top, 20, "[abcdefghijklmnopqrstuvwxyz]", 10, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextLayoutRequest req;
        req.text = c.text;
        req.style.pixelSize = c.size;
        req.boxWidth = c.w;
        req.boxHeight = c.h;
        req.wrap = c.wrap;
        req.autoSize = c.autoSize;
        req.minSize = 10;
        req.maxSize = 80;
        req.horizontal = c.ha;
        req.vertical = c.va;
        const TextLayoutResult r = TextLayout::Build(mono, req);
        EXPECT_EQ(Joined(r), c.lines);
        EXPECT_EQ(r.fontSize, c.fontSize);
        ASSERT_FALSE(r.lines.empty());
        EXPECT_EQ(r.lines[0].x, c.firstX);
        EXPECT_EQ(r.lines[0].y, c.firstY);
    }
}

// The rim sits round the glyphs in its own colour and leaves the glyphs white, so a tinted label
// keeps a dark edge on any background.
TEST(TextLayoutTest, OutlineRimsTheGlyphsAndKeepsTheFill)
{
    MonoEngine mono;
    TextLayoutRequest req;
    req.text = "ab";  // a solid 20 x 20 block at size 20
    req.style.pixelSize = 20;
    req.boxWidth = 60;
    req.boxHeight = 40;
    req.horizontal = HorizontalAlign::Center;
    req.vertical = VerticalAlign::Middle;
    req.outlinePixels = 3;
    req.outlineRgb[0] = 40;
    req.outlineRgb[1] = 20;
    req.outlineRgb[2] = 0;
    const TextLayoutResult layout = TextLayout::Build(mono, req);
    const PixelBuffer px = TextLayout::Compose(mono, req, layout);
    // the block spans x 20..39, y 10..29
    struct Probe {
        const char* what;
        int x, y;
        int r, a;
    };
    const Probe probes[] = {
        {"inside the glyph", 30, 20, 255, 255},
        {"two pixels left of it", 18, 20, 40, 255},
        {"two pixels above it", 30, 8, 40, 255},
        {"beyond the rim", 12, 20, 0, 0},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(px.At(p.x, p.y)[0], p.r);
        EXPECT_EQ(px.At(p.x, p.y)[3], p.a);
    }
}

namespace {

struct Ink {
    int minX = 1 << 30, maxX = -1, topY = 1 << 30, topX = -1;
};

// Columns with ink, and where the highest inked pixel is.
Ink InkOf(const PixelBuffer& px)
{
    Ink ink;
    for (int y = 0; y < px.height; ++y)
        for (int x = 0; x < px.width; ++x)
            if (px.At(x, y)[3] > 128) {
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                if (y < ink.topY) {
                    ink.topY = y;
                    ink.topX = x;
                }
            }
    return ink;
}

}  // namespace

// Alef is the tall letter and comes first: it reads first, so it sits at the right end of the
// word, on a right-to-left line and on a left-to-right one alike.
TEST(ArabicTextTest, ArabicLettersReadRightToLeftWhateverTheLineDirection)
{
    HeadlessPlatform platform;
    TextEngine* engine = TextEngine::Current();
    ASSERT_NE(engine, nullptr);
    const std::string word = "\xD8\xA7\xD9\x88\xD9\x88\xD9\x88";  // alef, waw, waw, waw
    for (bool rtlLine : {true, false}) {
        SCOPED_TRACE(rtlLine ? "right-to-left line" : "left-to-right line");
        FontStyle style;
        style.pixelSize = 64;
        style.rightToLeft = rtlLine;
        PixelBuffer px;
        ASSERT_TRUE(engine->RenderLine(style, word, px));
        const Ink ink = InkOf(px);
        ASSERT_GE(ink.maxX, 0);
        EXPECT_GT(ink.topX, ink.minX + (ink.maxX - ink.minX) * 2 / 3) << "alef should be at the right end";
    }
}

// Arabic with a sign, digits or Latin letters once fell back to a font without Arabic and showed
// boxes; each character now comes from a font of the family that has it.
TEST(ArabicTextTest, MixedScriptsFindAFontForEveryCharacter)
{
    HeadlessPlatform platform;
    TextEngine* engine = TextEngine::Current();
    ASSERT_NE(engine, nullptr);
    const std::string seconds = "+30 \xD8\xAB\xD8\xA7\xD9\x86\xD9\x8A\xD8\xA9";
    const std::string combo = "\xD8\xB3\xD9\x84\xD8\xB3\xD9\x84\xD8\xA9 x4";
    for (const char* family : {"default", "bold", "arabic"}) {
        for (const std::string& text : {seconds, combo}) {
            SCOPED_TRACE(std::string(family) + ": " + text);
            FontStyle style;
            style.family = family;
            style.pixelSize = 40;
            style.rightToLeft = true;
            EXPECT_TRUE(engine->MissingGlyphs(style, text).empty());
            PixelBuffer px;
            ASSERT_TRUE(engine->RenderLine(style, text, px));
            // Set alone, the Arabic word and the Latin part together are as wide as the line.
            EXPECT_GT(engine->MeasureWidth(style, text), engine->MeasureWidth(style, "x4"));
        }
    }
    FontStyle style;
    const std::vector<char32_t> missing = engine->MissingGlyphs(style, "a \xEE\x80\x80");  // a private-use character
    EXPECT_EQ(missing, (std::vector<char32_t>{U'\uE000'})) << "a character no font has is reported";
}

// A line in Arabic takes the height its font needs: centred by the font's own ascent and descent,
// and no descender clipped by the box.
TEST(ArabicTextTest, ArabicLabelIsCentredAndKeepsItsDescenders)
{
    StaticState::ResetAll();
    HeadlessPlatform platform;
    RectTransform* canvas = GameObject::Create("Canvas")->AddComponent<RectTransform>();
    canvas->gameObject()->AddComponent<Canvas>();
    RectTransform* rt = GameObject::Create("Label", canvas->gameObject())->AddComponent<RectTransform>();
    rt->SetSizeDelta({500, 60});
    auto* label = rt->gameObject()->AddComponent<TextLabel>();
    // "al-mustawa 1": the final alef maqsura's bowl reaches far below the baseline.
    label->SetText("\xD8\xA7\xD9\x84\xD9\x85\xD8\xB3\xD8\xAA\xD9\x88\xD9\x89 1");
    label->rightToLeft = true;
    label->horizontalAlign = HorizontalAlign::Center;
    label->verticalAlign = VerticalAlign::Middle;
    label->fontSize = 48;
    ASSERT_TRUE(label->UpdateLayout(1.0f));
    ASSERT_TRUE(label->renderedTexture());
    const PixelBuffer& px = label->renderedTexture()->pixels();
    int top = px.height, bottom = -1;
    for (int y = 0; y < px.height; ++y)
        for (int x = 0; x < px.width; ++x)
            if (px.At(x, y)[3] > 64) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(bottom, 0);
    EXPECT_LT(bottom, px.height - 1) << "the lowest ink row must not be cut at the bitmap's edge";
    // The line is taller than the box: the bitmap grows above and below it, evenly.
    const int boxTop = -label->layout().bitmapTop;
    const float inkMiddle = (top + bottom) * 0.5f - static_cast<float>(boxTop);
    EXPECT_NEAR(inkMiddle, 30.0f, 8.0f) << "ink centred on the box, not sunk below it";
    StaticState::ResetAll();
}

TEST(ArabicTextTest, LabelRightAlignedRightToLeftInkEndsAtTheRightEdge)
{
    StaticState::ResetAll();
    HeadlessPlatform platform;
    RectTransform* canvas = GameObject::Create("Canvas")->AddComponent<RectTransform>();
    canvas->gameObject()->AddComponent<Canvas>();
    RectTransform* rt = GameObject::Create("Label", canvas->gameObject())->AddComponent<RectTransform>();
    rt->SetSizeDelta({900, 100});
    auto* label = rt->gameObject()->AddComponent<TextLabel>();
    label->SetText("\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD8\xA8\xD9\x83");  // "marhaban bik"
    label->rightToLeft = true;
    label->horizontalAlign = HorizontalAlign::Right;
    label->fontSize = 48;
    ASSERT_TRUE(label->UpdateLayout(1.0f));
    ASSERT_TRUE(label->renderedTexture());
    const Ink ink = InkOf(label->renderedTexture()->pixels());
    EXPECT_GT(ink.maxX, 900 - 12);
    EXPECT_GT(ink.minX, 450);  // a short text: the left half stays empty
    StaticState::ResetAll();
}

TEST(TextLabelTest, RendersAgainOnlyWhenTextSizeOrBoxChange)
{
    StaticState::ResetAll();
    HeadlessPlatform platform;
    RectTransform* canvas = GameObject::Create("Canvas")->AddComponent<RectTransform>();
    canvas->gameObject()->AddComponent<Canvas>();
    RectTransform* rt = GameObject::Create("Label", canvas->gameObject())->AddComponent<RectTransform>();
    rt->SetSizeDelta({400, 80});
    auto* label = rt->gameObject()->AddComponent<TextLabel>();
    label->SetText("Coins 120");
    label->UpdateLayout(1.0f);
    EXPECT_EQ(label->renderCount(), 1);
    label->color = Color(1, 0, 0);
    label->UpdateLayout(1.0f);
    EXPECT_EQ(label->renderCount(), 1);  // colour is applied when drawing
    label->SetText("Coins 121");
    label->UpdateLayout(1.0f);
    EXPECT_EQ(label->renderCount(), 2);
    label->fontSize = 60;
    label->UpdateLayout(1.0f);
    EXPECT_EQ(label->renderCount(), 3);
    rt->SetSizeDelta({300, 80});
    label->UpdateLayout(1.0f);
    EXPECT_EQ(label->renderCount(), 4);
    StaticState::ResetAll();
}
