/*
 * Checks how SDL events and directly fed mouse input become the touches a game reads once per
 * frame. Events are translated first and then a new frame begins, which gives a touch its phase
 * for that frame; the tests write the touch list as a short string and compare it. The same path
 * covers real fingers, a mouse acting as one finger, and wheel or ctrl gestures acting as two.
 * Loss of focus and the back key are checked alongside, through both their state and their
 * callbacks.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "engine/backend/sdl/SdlEventTranslator.h"
#include "engine/core/StaticState.h"
#include "engine/device/Application.h"
#include "engine/input/Input.h"

using namespace eng;

namespace {

// SDL gives finger positions as fractions of the window from its top left, so x and y run from 0
// to 1 here, unlike the window points of the mouse helpers.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y)
{
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The default for which stands for an ordinary mouse; a test passes SDL_TOUCH_MOUSEID to imitate
// the mouse events SDL derives from touches.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0)
{
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Gives entries such as "0:M 1:B" in the order of the touch list, so comparing the string checks
// order as well as ids and phases. No touches give an empty string.
std::string Phases()
{
    std::string out;
    for (const Touch& t : Input::touches()) {
        if (!out.empty()) out += ' ';
        out += std::to_string(t.fingerId) + ":";
        switch (t.phase) {
        case TouchPhase::Began: out += "B"; break;
        case TouchPhase::Moved: out += "M"; break;
        case TouchPhase::Stationary: out += "S"; break;
        case TouchPhase::Ended: out += "E"; break;
        case TouchPhase::Canceled: out += "C"; break;
        }
    }
    return out;
}

class TouchInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StaticState::ResetAll();
        // A 540x960 window drawn at 1080x1920 pixels (high DPI).
        sdl.SetSizes(540, 960, 1080, 1920);
    }
    void TearDown() override { StaticState::ResetAll(); }

    void Frame(const std::vector<SDL_Event>& events)
    {
        // The whole batch is translated before the frame begins, so all the events passed in one
        // call land in the same frame.
        for (const SDL_Event& e : events) sdl.Translate(e);
        Input::BeginFrame();
    }

    SdlEventTranslator sdl;
};

}  // namespace

TEST_F(TouchInputTest, FingerEventsGoThroughTheirPhasesFrameByFrame)
{
    struct Step {
        std::vector<SDL_Event> events;
        std::string phases;
    };
    // SDL's own ids 77, 12 and 5 come out as the small ids 0, 1 and 0. An ended touch is still
    // listed for one frame, and a new finger joins the end of the list even when it reuses a lower
    // id.
    const std::vector<Step> steps = {
        {{Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f)}, "0:B"},
        {{}, "0:S"},
        {{Finger(SDL_FINGERMOTION, 77, 0.6f, 0.5f), Finger(SDL_FINGERDOWN, 12, 0.1f, 0.9f)}, "0:M 1:B"},
        {{Finger(SDL_FINGERUP, 77, 0.6f, 0.5f)}, "0:E 1:S"},
        {{}, "1:S"},
        // The freed id goes to the next new finger.
        {{Finger(SDL_FINGERDOWN, 5, 0.2f, 0.2f)}, "1:S 0:B"},
        {{Finger(SDL_FINGERUP, 12, 0.1f, 0.9f), Finger(SDL_FINGERUP, 5, 0.2f, 0.2f)}, "1:E 0:E"},
        {{}, ""},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        Frame(steps[i].events);
        EXPECT_EQ(Phases(), steps[i].phases) << "frame " << i;
        EXPECT_EQ(Input::touchCount(), static_cast<int>(Input::touches().size()));
    }
}

TEST_F(TouchInputTest, PositionsArePixelsFromTheBottomLeftWithDeltas)
{
    Frame({Finger(SDL_FINGERDOWN, 1, 0.25f, 0.25f)});
    ASSERT_EQ(Input::touchCount(), 1);
    // 0.25 of 1080 is 270. Vertically 0.25 of 1920 is 480 from the top, which is 1440 from the
    // bottom.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 270);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 1440);
    Frame({Finger(SDL_FINGERMOTION, 1, 0.5f, 0.25f)});
    // The finger went from 270 to 540 pixels across, and its height did not change.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 270);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.y, 0);
    // Mouse coordinates are logical window points: doubled on this high-DPI window.
    StaticState::ResetAll();
    // The reset dropped the finger from above, while the translator belongs to the fixture and
    // keeps its window sizes.
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 100, 60)});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 200);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 1920 - 120);
}

TEST_F(TouchInputTest, MouseIsOneFingerAndATapShorterThanAFrameIsStillSeen)
{
    // Both events fall in one frame, yet a touch has one phase per frame, so the end is held back
    // until the next one.
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), MouseButton(SDL_MOUSEBUTTONUP, 10, 10)});
    EXPECT_EQ(Phases(), "0:B");
    Frame({});
    EXPECT_EQ(Phases(), "0:E");
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10)});
    Frame({MouseMotion(20, 10)});
    EXPECT_EQ(Phases(), "0:M");
    // Here the press is from an earlier frame, so the move and the release merge into a single
    // Ended.
    Frame({MouseMotion(25, 10), MouseButton(SDL_MOUSEBUTTONUP, 25, 10)});
    EXPECT_EQ(Phases(), "0:E");
    // Mouse events SDL makes up from touches are not a second finger.
    Frame({Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), MouseButton(SDL_MOUSEBUTTONDOWN, 270, 480, SDL_TOUCH_MOUSEID)});
    // A second finger would have shown up as "0:B 1:B".
    EXPECT_EQ(Phases(), "0:B");
}

TEST_F(TouchInputTest, FocusLossCancelsEveryFinger)
{
    Frame({Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f)});
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // Starts as true, so finding it false afterwards proves that the callback ran.
    bool focus = true;
    Application::OnFocusChanged().Add(this, [&](bool f) { focus = f; });
    Frame({Finger(SDL_FINGERDOWN, 2, 0.2f, 0.5f), lost});
    EXPECT_FALSE(focus);
    EXPECT_EQ(Phases(), "0:C 1:B");  // a finger that began this frame is cancelled next frame
    Frame({});
    EXPECT_EQ(Phases(), "1:C");
    Frame({});
    EXPECT_EQ(Phases(), "");
    // A late up for a cancelled finger does nothing.
    Frame({Finger(SDL_FINGERUP, 1, 0.5f, 0.5f)});
    EXPECT_EQ(Phases(), "");
}

TEST_F(TouchInputTest, EscapeRaisesTheBackEventOnce)
{
    int backs = 0;
    Input::OnBackEvent().Add(this, [&] { ++backs; });
    SDL_Event esc{};
    esc.type = SDL_KEYDOWN;
    esc.key.keysym.sym = SDLK_ESCAPE;
    // Differs from the first event only in the repeat flag, which SDL sets while a key is held
    // down; it must not count as a second press.
    SDL_Event repeat = esc;
    repeat.key.repeat = 1;
    Frame({esc, repeat});
    EXPECT_TRUE(Input::backPressed());
    EXPECT_EQ(backs, 1);
    Frame({});
    EXPECT_FALSE(Input::backPressed());
    SDL_Event androidBack = esc;
    androidBack.key.keysym.sym = SDLK_AC_BACK;
    Frame({androidBack});
    EXPECT_EQ(backs, 2);
}

// A wheel notch is a short two-finger gesture around the pointer: down, spread, up.
TEST_F(TouchInputTest, WheelNotchesBecomeAPinchAroundThePointer)
{
    struct Case {
        float notches;
        bool spreads;
    };
    // The sign picks the direction: positive notches move the fingers apart, negative ones bring
    // them together. Three notches still make one gesture of the same length in frames.
    for (const Case c : {Case{1, true}, Case{3, true}, Case{-2, false}}) {
        SCOPED_TRACE(c.notches);
        StaticState::ResetAll();
        Input::FeedWheel(400, 1000, c.notches);
        Input::BeginFrame();
        // An assertion that stops the test, because the lines below read touch 1 and need it to
        // exist.
        ASSERT_EQ(Phases(), "0:B 1:B");
        const float start = Vector2::Distance(Input::GetTouch(0).position, Input::GetTouch(1).position);
        const Vector2 mid = (Input::GetTouch(0).position + Input::GetTouch(1).position) * 0.5f;
        EXPECT_FLOAT_EQ(mid.x, 400);
        EXPECT_FLOAT_EQ(mid.y, 1000);
        Input::BeginFrame();
        ASSERT_EQ(Phases(), "0:M 1:M");
        const float spread = Vector2::Distance(Input::GetTouch(0).position, Input::GetTouch(1).position);
        if (c.spreads) EXPECT_GT(spread, start);
        else EXPECT_LT(spread, start);
        Input::BeginFrame();
        EXPECT_EQ(Phases(), "0:E 1:E");
        Input::BeginFrame();
        EXPECT_EQ(Phases(), "");
    }
}

TEST_F(TouchInputTest, CtrlDragIsAPinchThatSpreadsWhenDraggingUp)
{
    // The true stands for ctrl being held, which turns the one mouse pointer into two touches.
    Input::FeedMouseDown(500, 800, true);
    Input::BeginFrame();
    ASSERT_EQ(Phases(), "0:B 1:B");
    const float start = Vector2::Distance(Input::GetTouch(0).position, Input::GetTouch(1).position);
    Input::FeedMouseMove(500, 900);
    Input::BeginFrame();
    EXPECT_EQ(Phases(), "0:M 1:M");
    EXPECT_GT(Vector2::Distance(Input::GetTouch(0).position, Input::GetTouch(1).position), start);
    // 700 is below the point of the press at 800, so the distance falls under its starting value
    // and not merely under that of the last move.
    Input::FeedMouseMove(500, 700);
    Input::BeginFrame();
    EXPECT_LT(Vector2::Distance(Input::GetTouch(0).position, Input::GetTouch(1).position), start);
    Input::FeedMouseUp(500, 700);
    Input::BeginFrame();
    EXPECT_EQ(Phases(), "0:E 1:E");
}
