/*
 * Drives a canvas, buttons, a slider and an input field through a headless session and checks what
 * they report and how they look. The fixture gives each test a new session and canvas, and widgets
 * are placed on it in canvas units. Input is queued in screen pixels as a script or a tap and
 * played by the RunFrames call that follows, so each check comes after its frames.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessSession.h"
#include "engine/core/StaticState.h"
#include "engine/input/Input.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

using namespace eng;

namespace {

// A 540x960 screen with the UI laid out for 1080x1920: one canvas unit is half a pixel.
class ControlsTest : public ::testing::Test {
protected:
    // The order matters: static state is reset first, then the session starts, and the canvas
    // objects are created last.
    void SetUp() override
    {
        StaticState::ResetAll();
        HeadlessPlatform::Options o;
        o.width = 540;
        o.height = 960;
        session = std::make_unique<HeadlessSession>(o);
        canvas = GameObject::Create("Canvas")->AddComponent<RectTransform>();
        canvas->gameObject()->AddComponent<CanvasScaler>();
        canvas->gameObject()->AddComponent<Canvas>();
    }
    // Resets static state while the session still exists; swapping the two lines would run the
    // reset with no session behind it.
    void TearDown() override
    {
        StaticState::ResetAll();
        session.reset();
    }

    // Both anchors sit on the canvas's bottom-left corner, so the anchored position is an offset
    // from there and the size delta is the whole size. Later calls make later siblings, which lie
    // on top.
    RectTransform* Widget(const char* name, Vector2 canvasCentre, Vector2 size)
    {
        RectTransform* rt = GameObject::Create(name, canvas->gameObject())->AddComponent<RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(canvasCentre);
        rt->gameObject()->AddComponent<Image>();
        return rt;
    }

    std::unique_ptr<HeadlessSession> session;
    RectTransform* canvas = nullptr;
};

}  // namespace

TEST_F(ControlsTest, CanvasScalesTheReferenceResolutionToTheScreen)
{
    // Width and height agree on the scale: 540 / 1080 and 960 / 1920 are both 0.5.
    session->RunFrames(1);
    const Canvas* c = canvas->gameObject()->GetComponent<Canvas>();
    EXPECT_FLOAT_EQ(c->scaleFactor(), 0.5f);
    EXPECT_FLOAT_EQ(c->size().x, 1080);
    EXPECT_FLOAT_EQ(c->size().y, 1920);
    Vector3 corners[4];
    canvas->GetWorldCorners(corners);
    // Corner 0 is the bottom-left and corner 2 the top-right, so a world unit here is a canvas
    // unit, not a pixel.
    EXPECT_NEAR(corners[0].x, 0, 1e-3f);
    EXPECT_NEAR(corners[2].y, 1920, 1e-3f);
}

// A taller screen makes a taller canvas; the UI camera follows, so a HUD element's world position
// projects to its screen point.
TEST_F(ControlsTest, UiCameraFollowsTheCanvas)
{
    auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 0, -10});
    canvas->gameObject()->GetComponent<Canvas>()->uiCamera = cam;
    RectTransform* coin = Widget("Coin", {1000, 1800}, {50, 50});
    session->RunFrames(1);
    Vector3 s = cam->WorldToScreenPoint(coin->position());
    EXPECT_NEAR(s.x, 500, 1e-2f);
    EXPECT_NEAR(s.y, 900, 1e-2f);

    // 540x1170 (19.5:9): the canvas is 1080 wide and 2340 high.
    session->platform().renderDevice();
    Screen::SetSize(540, 1170);
    // Refresh applies the new screen size with no frame in between. The scale stays 540 / 1080 =
    // 0.5, so the height becomes 1170 / 0.5 = 2340.
    canvas->gameObject()->GetComponent<Canvas>()->Refresh();
    EXPECT_FLOAT_EQ(canvas->gameObject()->GetComponent<Canvas>()->size().y, 2340);
    // Half the canvas height, so the camera's view spans the canvas from bottom to top.
    EXPECT_FLOAT_EQ(cam->orthographicSize, 1170);
    s = cam->WorldToScreenPoint(coin->position());
    EXPECT_NEAR(s.x, 500, 1e-2f);
    EXPECT_NEAR(s.y, 900, 1e-2f);  // anchored to the bottom-left: same pixels
}

TEST_F(ControlsTest, ButtonClicksOnlyWhenReleasedOverItAndInteractable)
{
    RectTransform* rt = Widget("Button", {540, 960}, {300, 120});  // screen (270, 480)
    auto* button = rt->gameObject()->AddComponent<Button>();
    int clicks = 0, presses = 0, releases = 0;
    button->onClick().Add(this, [&] { ++clicks; });
    button->onPress().Add(this, [&] { ++presses; });
    button->onRelease().Add(this, [&] { ++releases; });

    session->Tap(270, 480);
    session->RunFrames(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);

    // Dragged off before lifting: pressed and released, no click.
    session->script().Press(270, 480).Wait(1).MoveTo(20, 20).Wait(1).Release(20, 20);
    session->RunFrames(4);
    EXPECT_EQ(clicks, 1);
    // A release is reported even when the finger lifts outside the button; only the click needs it
    // to be over the button.
    EXPECT_EQ(releases, 2);

    button->interactable = false;
    session->Tap(270, 480);
    session->RunFrames(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(presses, 2);

    button->interactable = true;
    // The group sits on the canvas, the button's parent, and locks the button although the
    // button's own flag is true again.
    canvas->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
    session->Tap(270, 480);
    session->RunFrames(3);
    EXPECT_EQ(clicks, 1);
}

// The tint multiplies the button's own colour; locking, unlocking and pressing never change that
// colour, while a colour someone else writes to the graphic becomes the new one.
TEST_F(ControlsTest, ButtonTintLeavesItsOwnColourAlone)
{
    const Color base{0.2f, 0.6f, 1.0f, 1.0f};
    const Color later{1.0f, 0.5f, 0.25f, 0.8f};
    auto expectColor = [](const Color& got, const Color& want, const std::string& what) {
        EXPECT_NEAR(got.r, want.r, 1e-5f) << what;
        EXPECT_NEAR(got.g, want.g, 1e-5f) << what;
        EXPECT_NEAR(got.b, want.b, 1e-5f) << what;
        EXPECT_NEAR(got.a, want.a, 1e-5f) << what;
    };
    struct Lock {
        const char* name;
        std::function<void(Button*, bool locked)> set;
    };
    const Lock locks[] = {
        {"interactable", [](Button* b, bool locked) { b->interactable = !locked; }},
        {"canvas group", [](Button* b, bool locked) {
             CanvasGroup* group = b->gameObject()->GetComponent<CanvasGroup>();
             // Added at the first lock and reused after that, so repeated rounds don't stack
             // groups on the object.
             if (!group) group = b->gameObject()->AddComponent<CanvasGroup>();
             group->interactable = !locked;
         }},
    };
    for (const Lock& lock : locks) {
        const std::string name = lock.name;
        RectTransform* rt = Widget("Button", {540, 960}, {300, 120});  // screen (270, 480)
        auto* button = rt->gameObject()->AddComponent<Button>();
        Image* image = rt->gameObject()->GetComponent<Image>();
        image->color = base;  // set by the screen's code after the button was added
        session->RunFrames(1);
        expectColor(image->color, base, name + " at start");

        // The second round catches a tint applied to an already tinted colour, which would give
        // base * disabledColor * disabledColor.
        for (int round = 0; round < 2; ++round) {
            lock.set(button, true);
            session->RunFrames(2);
            expectColor(image->color, base * button->disabledColor, name + " locked");
            lock.set(button, false);
            session->RunFrames(2);
            expectColor(image->color, base, name + " unlocked, round " + std::to_string(round));
        }

        // The press has no release yet, so the finger is still down when the pressed tint is read.
        session->script().Press(270, 480).Wait(2);
        session->RunFrames(2);
        expectColor(image->color, base * button->pressedColor, name + " pressed");
        session->script().Release(270, 480);
        session->RunFrames(2);
        expectColor(image->color, base, name + " released");

        // A new colour written while locked is the colour it comes back to.
        lock.set(button, true);
        session->RunFrames(1);
        image->color = later;
        session->RunFrames(1);
        // The write replaced the tinted value, and the next frame took it as the button's own
        // colour and tinted it. Had the old colour been kept, this would read base *
        // disabledColor.
        expectColor(image->color, later * button->disabledColor, name + " recoloured while locked");
        lock.set(button, false);
        session->RunFrames(1);
        expectColor(image->color, later, name + " recoloured, unlocked");

        // Hidden while locked and shown again unlocked: its own colour, untinted.
        lock.set(button, true);
        session->RunFrames(1);
        // No frame runs between hiding and showing, so the unlock happens while the object is
        // inactive and the tint must still be gone afterwards.
        rt->gameObject()->SetActive(false);
        lock.set(button, false);
        rt->gameObject()->SetActive(true);
        session->RunFrames(1);
        expectColor(image->color, later, name + " shown again");

        // The next pass puts its button in the same place, so this one has to go first or two
        // buttons would lie under one press.
        Object::DestroyImmediate(rt->gameObject());
    }
}

TEST_F(ControlsTest, ButtonUnderACoveringPanelGetsNothing)
{
    RectTransform* rt = Widget("Button", {540, 960}, {300, 120});
    auto* button = rt->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick().Add(this, [&] { ++clicks; });
    Widget("Popup", {540, 960}, {1080, 1920});  // later sibling: drawn and hit on top
    session->Tap(270, 480);
    session->RunFrames(3);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ControlsTest, SliderFollowsTheFinger)
{
    RectTransform* rt = Widget("Slider", {540, 500}, {800, 60});  // canvas x 140..940 = screen 70..470
    RectTransform* fill = GameObject::Create("Fill", rt->gameObject())->AddComponent<RectTransform>();
    auto* slider = rt->gameObject()->AddComponent<Slider>();
    slider->fillRect = fill;
    // Starts outside the 0 to 1 range, so a callback that never fired can't pass for a reported
    // value.
    float reported = -1;
    slider->onValueChanged().Add(this, [&](float v) { reported = v; });
    // Each Wait(1) ends one frame's share of the script, so successive frames see the finger at x
    // 170, 370 and 900.
    session->script().Press(170, 250).Wait(1).MoveTo(370, 250).Wait(1).MoveTo(900, 250).Wait(1).Release(900, 250);
    session->RunFrames(1);
    // The track is 400 pixels wide and starts at 70: (170 - 70) / 400 = 0.25, and in the next
    // frame (370 - 70) / 400 = 0.75.
    EXPECT_NEAR(slider->value(), 0.25f, 1e-3f);
    session->RunFrames(1);
    EXPECT_NEAR(slider->value(), 0.75f, 1e-3f);
    EXPECT_NEAR(reported, 0.75f, 1e-3f);
    EXPECT_NEAR(fill->rect().width, 600, 1e-2f);
    session->RunFrames(2);
    // The finger is outside the slider by now, yet the drag still counts: (900 - 70) / 400 = 2.075
    // is cut to 1.
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);  // clamped
}

TEST_F(ControlsTest, InputFieldTakesTextWhileFocused)
{
    RectTransform* rt = Widget("Field", {540, 960}, {600, 100});
    RectTransform* textRt = GameObject::Create("Text", rt->gameObject())->AddComponent<RectTransform>();
    auto* label = textRt->gameObject()->AddComponent<TextLabel>();
    auto* field = rt->gameObject()->AddComponent<InputField>();
    field->textComponent = label;
    field->characterLimit = 5;
    std::string ended;
    field->onEndEdit().Add(this, [&](const std::string& t) { ended = t; });

    session->script().Text("ignored");  // not focused yet
    session->RunFrames(1);
    // Text typed without focus is dropped, not kept for later: it must not turn up in front of the
    // text typed after the tap.
    EXPECT_EQ(field->text(), "");
    session->Tap(270, 480);
    session->RunFrames(2);
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(session->platform().textInputActive());
    session->script().Text("h\xC3\xA9llo!!");  // six characters: the limit keeps five
    session->RunFrames(1);
    // Five characters but six bytes, since the accented letter takes two in UTF-8: the limit
    // counts characters.
    EXPECT_EQ(field->text(), "h\xC3\xA9llo");
    EXPECT_EQ(label->text(), "h\xC3\xA9llo");
    for (const char* want : {"h\xC3\xA9ll", "h\xC3\xA9l", "h\xC3\xA9", "h"}) {
        session->script().Do([] { Input::FeedKey(Key::Backspace); });
        session->RunFrames(1);
        EXPECT_EQ(field->text(), want);  // the two-byte character goes in one step
    }
    // A tap elsewhere ends the edit.
    session->Tap(10, 10);
    session->RunFrames(2);
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(session->platform().textInputActive());
    EXPECT_EQ(ended, "h");
}
