/*
 * Drives BaseScreen's show and hide animations and its static stack of popups through a small
 * subclass. Opening a popup over another first fades the lower one out, keeps it in the stack, and
 * brings it back when the upper one closes. The tests make a request, let time pass with Seconds()
 * and look at the state between the phases, so their waits depend on the lengths of the
 * animations.
 */
#include "UiTestWorld.h"

#include "ui/BaseScreen.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace uitest;

namespace {

// Opens the show and hide calls to the tests and counts finished shows and hides through the
// screen's own events. The counts therefore include those the popup stack causes by itself, not
// just the ones a test asked for.
class PlainScreen : public BaseScreen
{
public:
    int shown = 0;
    int hidden = 0;
    void Open(Callback cb = nullptr) { showScreen(std::move(cb), mBackFadeValue); }
    void Close(Callback cb = nullptr) { hideScreen(std::move(cb)); }

protected:
    void Awake() override
    {
        BaseScreen::Awake();
        OnShowDoneEvent.Add(this, [this](IBaseScreen*) { ++shown; });
        OnHideEvent.Add(this, [this](IBaseScreen*) { ++hidden; });
    }
    void setScreenType() override {}
};

class BaseScreenTest : public UiWorld {
protected:
    // A popup with a dimming image and a window, built inactive the way the scene builds screens.
    PlainScreen* Popup(const char* name, bool withParts = true)
    {
        eng::RectTransform* root = Rect(name, canvasGo->transform());
        root->gameObject()->SetActive(false);
        auto* screen = root->gameObject()->AddComponent<PlainScreen>();
        screen->isPopup = true;
        if (withParts) {
            screen->backgroundFaderImg = ImageIn("Fader", root);
            screen->windowRt = Rect("Window", root);
        }
        return screen;
    }
    static bool Active(const PlainScreen* s) { return s->gameObject()->activeSelf(); }
};

TEST_F(BaseScreenTest, SecondPopupWaitsUntilTheFirstHasClosedAndTheFirstComesBackAfter)
{
    PlainScreen* a = Popup("A");
    PlainScreen* b = Popup("B");
    a->Open();
    Seconds(0.6f);
    ASSERT_EQ(a->shown, 1);

    bool bDone = false;
    b->Open([&] { bDone = true; });
    // A fades out (0.4 s) before B even becomes active
    Seconds(0.3f);
    EXPECT_TRUE(Active(a));
    EXPECT_FALSE(Active(b));
    Seconds(0.2f);
    EXPECT_FALSE(Active(a));
    EXPECT_EQ(a->hidden, 1);
    EXPECT_TRUE(Active(b));
    Seconds(0.6f);
    EXPECT_TRUE(bDone);
    // A is inactive but keeps its place; the back of the list is the popup on top.
    ASSERT_EQ(BaseScreen::s_ActivePopups.size(), 2u);
    EXPECT_EQ(BaseScreen::s_ActivePopups.back(), b);

    b->Close();
    Seconds(0.5f);
    EXPECT_FALSE(Active(b));
    // A is active again at this point, but its show is still running; the count rises to 2 after
    // the next wait.
    EXPECT_TRUE(Active(a));
    Seconds(0.6f);
    EXPECT_EQ(a->shown, 2);
    // Coming back runs the whole show again, so the fader and the window must end at their full
    // values and not where the fade-out left them.
    EXPECT_NEAR(a->backgroundFaderImg->color.a, BaseScreen::mBackFadeValue, 1e-3f);
    EXPECT_FLOAT_EQ(a->windowRt->localScale().x, 1.0f);
    ASSERT_EQ(BaseScreen::s_ActivePopups.size(), 1u);
    EXPECT_EQ(BaseScreen::s_ActivePopups.front(), a);
}

TEST_F(BaseScreenTest, ScreenWithoutFaderOrWindowOpensAndClosesInTheSameFrame)
{
    PlainScreen* bare = Popup("Bare", false);
    bool opened = false;
    bare->Open([&] { opened = true; });
    // No time has passed since the request: the callback ran inside Open itself, and Close does
    // the same below.
    EXPECT_TRUE(opened);
    EXPECT_EQ(bare->shown, 1);
    bool closed = false;
    bare->Close([&] { closed = true; });
    EXPECT_TRUE(closed);
    EXPECT_FALSE(Active(bare));
    EXPECT_TRUE(BaseScreen::s_ActivePopups.empty());
}

TEST_F(BaseScreenTest, ANewShowKillsARunningHideSoTheLastRequestWins)
{
    PlainScreen* a = Popup("A");
    a->Open();
    Seconds(0.6f);
    bool hideCalled = false;
    a->Close([&] { hideCalled = true; });
    // Short enough to catch the 0.4 s hide in the middle.
    Seconds(0.1f);
    a->Open();
    Seconds(1.0f);
    // A second has passed, far more than the hide had left, so its callback was dropped and not
    // merely delayed.
    EXPECT_FALSE(hideCalled);
    EXPECT_TRUE(Active(a));
    EXPECT_FLOAT_EQ(a->windowRt->localScale().x, 1.0f);
}

TEST_F(BaseScreenTest, ClosingAPopupThatIsNotOnTopLeavesTheStackAlone)
{
    PlainScreen* a = Popup("A");
    PlainScreen* b = Popup("B");
    a->Open();
    Seconds(0.6f);
    b->Open();
    // Long enough for A's fade-out and B's show, one after the other.
    Seconds(1.2f);
    // A was closed by the stack and stays listed below B
    a->Close();
    Seconds(0.5f);
    // A second close of the hidden A removes neither its own entry nor B's.
    ASSERT_EQ(BaseScreen::s_ActivePopups.size(), 2u);
    EXPECT_TRUE(Active(b));
}

} // namespace
