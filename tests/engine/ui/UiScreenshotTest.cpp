/*
 * Builds one UI scene on a headless session, captures a single frame and compares chosen pixels
 * with colours worked out by hand. Box makes the coloured rectangles, At reads one pixel, and
 * ExpectColor compares it within a tolerance. The scene has to be complete before the capture,
 * because the probes read that one frame. Scene positions are in canvas units and probe positions
 * in screen pixels, both counted from the bottom-left.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/backend/headless/HeadlessSession.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"
#include "engine/objects/GameObject.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

using namespace eng;

namespace {

// The row is flipped because y counts upwards here: in a frame 960 high, y = 850 reads row 109 and
// y = 0 reads row 959. Both coordinates must lie inside the frame.
Color At(const PixelBuffer& f, int x, int y)
{
    const std::uint8_t* p = f.At(x, f.height - 1 - y);
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void ExpectColor(const PixelBuffer& f, int x, int y, Color want, const char* what)
{
    const Color got = At(f, x, y);
    // Ten byte steps of slack, since 0.5 has no exact byte value and blending rounds again. Alpha
    // is left out of the comparison.
    const float tol = 10.0f / 255.0f;
    EXPECT_NEAR(got.r, want.r, tol) << what << " at " << x << "," << y;
    EXPECT_NEAR(got.g, want.g, tol) << what << " at " << x << "," << y;
    EXPECT_NEAR(got.b, want.b, tol) << what << " at " << x << "," << y;
}

// Both anchors sit on the parent's bottom-left corner, so pos is measured from there to the box's
// centre and size is its real size. {200, 1700} with {200, 200} covers x 100 to 300 and y 1600 to
// 1800.
Image* Box(const char* name, Transform* parent, Vector2 pos, Vector2 size, Color color)
{
    RectTransform* rt = GameObject::Create(name, parent->gameObject())->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->color = color;
    return img;
}

}  // namespace

// UI laid out for 1080x1920 drawn on a 540x960 screen: half-size, in canvas order, group alpha,
// 9-slice borders, a radial fill, text ink.
TEST(UiScreenshotTest, CanvasCompositionHasExpectedColoursAtProbes)
{
    StaticState::ResetAll();
    HeadlessPlatform::Options o;
    o.width = 540;
    o.height = 960;
    HeadlessSession session(o);

    RectTransform* back = GameObject::Create("Back")->AddComponent<RectTransform>();
    back->gameObject()->AddComponent<CanvasScaler>();
    back->gameObject()->AddComponent<Canvas>()->sortOrder = 0;
    RectTransform* front = GameObject::Create("Front")->AddComponent<RectTransform>();
    front->gameObject()->AddComponent<CanvasScaler>();
    front->gameObject()->AddComponent<Canvas>()->sortOrder = 5;

    // Whole screen grey on the back canvas; a red box on the front canvas beats a green one on the back.
    Box("Grey", back, {540, 960}, {1080, 1920}, Color(0.5f, 0.5f, 0.5f));
    // On screen green spans x 50 to 150 and red only 75 to 125, so the probe at x = 60 sees green
    // alone and the one at x = 100 sees both.
    Box("Green", back, {200, 1700}, {200, 200}, Color(0, 1, 0));
    Box("Red", front, {200, 1700}, {100, 100}, Color(1, 0, 0));

    // A group at half alpha: white over grey gives three-quarter grey.
    RectTransform* group = GameObject::Create("Group", back->gameObject())->AddComponent<RectTransform>();
    // Stretched over the whole canvas with no size change, so positions inside the group still
    // count from the canvas corner.
    group->SetAnchors({0, 0}, {1, 1});
    group->SetSizeDelta({0, 0});
    group->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Box("Faded", group, {700, 1700}, {200, 200}, Color(1, 1, 1));

    // A 9-slice panel: a 30-pixel blue border around a yellow middle, stretched to 600x300.
    PixelBuffer px(90, 90);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 90; ++x) {
            const bool border = x < 30 || x >= 60 || y < 30 || y >= 60;
            std::uint8_t* p = px.At(x, y);
            p[0] = border ? 0 : 255;
            p[1] = border ? 0 : 255;
            p[2] = border ? 255 : 0;
            p[3] = 255;
        }
    Image* panel = Box("Panel", back, {540, 1100}, {600, 300}, Color::white());
    // The border sizes must match the 30 pixels painted above. Slicing keeps the left border 30
    // units wide, x 120 to 135 on screen; plain stretching would make it 200 units, and the probe
    // at x = 135 would find blue.
    panel->sprite = Sprite::Create(Texture::FromPixels(px, "panel"), {0.5f, 0.5f}, Vector4(30, 30, 30, 30));
    panel->type = Image::Type::Sliced;

    // A quarter radial fill from the top, clockwise: the top-right quarter only.
    Image* fill = Box("Fill", back, {540, 500}, {400, 400}, Color(1, 0, 1));
    // Direction and start are left at their defaults, which the probes depend on. The box is
    // centred on pixel (270, 250), and each probe lies 50 pixels from that centre on both axes.
    fill->type = Image::Type::Filled;
    fill->fillAmount = 0.25f;

    // Black text in a white strip.
    Box("Strip", back, {540, 250}, {1000, 120}, Color::white());
    RectTransform* textRt = GameObject::Create("Text", back->gameObject())->AddComponent<RectTransform>();
    textRt->SetAnchors({0, 0}, {0, 0});
    textRt->SetSizeDelta({1000, 120});
    textRt->SetAnchoredPosition({540, 250});
    auto* label = textRt->gameObject()->AddComponent<TextLabel>();
    label->SetText("IIIIIIIIIIIIIIIIIIII");
    label->fontSize = 100;
    label->fontFamily = "bold";
    label->horizontalAlign = HorizontalAlign::Center;
    label->color = Color(0, 0, 0);

    const PixelBuffer frame = session.Capture();
    if (const char* dir = std::getenv("SEEKCOZY_SCREENSHOT_DIR"))
        session.platform().renderDevice().SaveFramePng(Paths::Join(dir, "ui_composition.png"));

    // Canvas units are halved on this screen.
    ExpectColor(frame, 10, 10, Color(0.5f, 0.5f, 0.5f), "back canvas fill");
    ExpectColor(frame, 100, 850, Color(1, 0, 0), "front canvas on top");
    ExpectColor(frame, 60, 850, Color(0, 1, 0), "back canvas around it");
    ExpectColor(frame, 350, 850, Color(0.75f, 0.75f, 0.75f), "half-alpha group");
    ExpectColor(frame, 270, 550, Color(1, 1, 0), "9-slice middle");
    ExpectColor(frame, 125, 550, Color(0, 0, 1), "9-slice left border (15 px wide here)");
    ExpectColor(frame, 270, 620, Color(0, 0, 1), "9-slice top border");
    ExpectColor(frame, 135, 550, Color(1, 1, 0), "just inside the left border");
    ExpectColor(frame, 320, 300, Color(1, 0, 1), "radial fill, top-right quarter");
    ExpectColor(frame, 220, 300, Color(0.5f, 0.5f, 0.5f), "radial fill leaves the top-left");
    ExpectColor(frame, 320, 200, Color(0.5f, 0.5f, 0.5f), "radial fill leaves the bottom-right");
    int ink = 0;
    // Row 125 is the middle of the strip, where it crosses the upright stroke of each I. The range
    // stays inside the strip's 20 to 520 pixels, and the 0.3 limit leaves out pale letter edges.
    for (int x = 40; x < 500; ++x)
        if (At(frame, x, 125).r < 0.3f) ++ink;
    EXPECT_GT(ink, 40) << "the label's letters are drawn across the strip";
    StaticState::ResetAll();
}
