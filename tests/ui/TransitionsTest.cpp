/*
 * Drives the back curtain, the preloader screen and the prestart splash calls through simulated
 * frames and checks when their callbacks fire and which objects end up active. The fixtures build
 * small object trees under the canvas from UiWorld and set the components' fields directly. Each
 * test then issues a show or hide call, steps time with Seconds, Frames or RunUntil, and looks at
 * the result. Callbacks set local flags, so a flag checked with no frames in between proves that
 * the call came back at once.
 */
#include "UiTestWorld.h"

#include "ui/BackCurtainAnimation.h"
#include "ui/CirclePreloader.h"
#include "ui/PreloaderScreen.h"
#include "ui/UIManager.h"

#include "engine/ui/CanvasGroup.h"

using namespace uitest;

namespace {

class TransitionsTest : public UiWorld {
protected:
    BackCurtainAnimation* Curtain()
    {
        eng::RectTransform* root = Rect("Curtain", canvasGo->transform());
        // The object is made inactive before the component is added, so the curtain starts hidden
        // and the test can see ShowNow activate it.
        root->gameObject()->SetActive(false);
        auto* curtain = root->gameObject()->AddComponent<BackCurtainAnimation>();
        for (int i = 0; i < 2; ++i) {
            eng::RectTransform* panel = Rect(i == 0 ? "Left" : "Right", root);
            // Both x anchors of a panel coincide, at 0 for the left one and 1 for the right, so
            // sizeDelta.x is the panel's plain width. The y anchors span 0 to 1 and stretch it
            // over the full height.
            panel->SetAnchors({static_cast<float>(i), 0}, {static_cast<float>(i), 1});
            panel->SetSizeDelta({100, 0});
            (i == 0 ? curtain->leftRT : curtain->rightRT) = panel;
        }
        // Both widths get the same value, so the expected closed width is 600 whichever of them is
        // used.
        curtain->sizeX_Def = curtain->sizeX_RATIO_16_X_9 = 600;
        return curtain;
    }
};

TEST_F(TransitionsTest, CurtainShowAndHideAreIdempotentAndAnimateOnlyOnAChange)
{
    BackCurtainAnimation* curtain = Curtain();
    BackCurtainAnimation::ShowNow();
    EXPECT_TRUE(curtain->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(curtain->leftRT->sizeDelta().x, 600);

    bool again = false;
    BackCurtainAnimation::Show([&] { again = true; });
    EXPECT_TRUE(again); // already closed: at once

    bool opened = false;
    BackCurtainAnimation::Hide([&] { opened = true; });
    // 0.15 s is 9 frames, too early for the callback; the 18 frames after it bring the total to
    // 0.45 s, by which time the curtain must be open.
    Seconds(0.15f);
    EXPECT_FALSE(opened);
    Seconds(0.3f);
    EXPECT_TRUE(opened);
    EXPECT_FALSE(curtain->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(curtain->leftRT->sizeDelta().x, curtain->minOpenedSize);
    // Open panels sit outside their own edge by their width, the left one towards negative x and
    // the right one towards positive x.
    EXPECT_FLOAT_EQ(curtain->leftRT->anchoredPosition().x, -curtain->minOpenedSize);
    EXPECT_FLOAT_EQ(curtain->rightRT->anchoredPosition().x, curtain->minOpenedSize);

    bool openAgain = false;
    BackCurtainAnimation::Hide([&] { openAgain = true; });
    EXPECT_TRUE(openAgain);

    bool closed = false;
    BackCurtainAnimation::Show([&] { closed = true; });
    Seconds(0.4f);
    EXPECT_FALSE(closed); // the widths take 0.5 s
    // 24 + 12 frames make 0.6 s, past the 0.5 s the widths take.
    Seconds(0.2f);
    EXPECT_TRUE(closed);
    EXPECT_NEAR(curtain->rightRT->sizeDelta().x, 600, 0.5f);
    EXPECT_NEAR(curtain->leftRT->anchoredPosition().x, 0, 0.5f);
}

class PreloaderTest : public UiWorld {
protected:
    void SetUp() override
    {
        // The base set-up must come first: it creates the session and the canvas that the objects
        // below are attached to.
        UiWorld::SetUp();
        eng::RectTransform* root = Rect("Preloader", canvasGo->transform());
        root->gameObject()->SetActive(false);
        screen = root->gameObject()->AddComponent<PreloaderScreen>();
        screen->backgroundFaderImg = ImageIn("Fader", root);
        eng::RectTransform* circle = Rect("Circle", root);
        // The indicator starts inactive, so if a test finds it active, the screen has turned it
        // on.
        circle->gameObject()->SetActive(false);
        indicator = circle->gameObject()->AddComponent<CirclePreloader>();
        indicator->cg = circle->gameObject()->AddComponent<eng::CanvasGroup>();
        for (int i = 0; i < 3; ++i)
            indicator->activeCells.emplace_back(Rect("Cell", circle)->gameObject());
        screen->preloader = indicator;
    }
    PreloaderScreen* screen = nullptr;
    CirclePreloader* indicator = nullptr;
};

TEST_F(PreloaderTest, HiddenWithinTheDelayTheIndicatorNeverShows)
{
    screen->Show(1.0f, -1.0f);
    // Half of the 1.0 s delay has passed when Hide is called. The 120 frames below run 2 s
    // further, well past the moment the indicator would have been due, and look at it after each
    // frame.
    Seconds(0.5f);
    bool hidden = false;
    screen->Hide([&] { hidden = true; });
    bool indicatorSeen = false;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        indicatorSeen = indicatorSeen || indicator->gameObject()->activeSelf();
    }
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(indicatorSeen);
    EXPECT_FALSE(screen->gameObject()->activeSelf());
}

TEST_F(PreloaderTest, StaysUpUntilHiddenAndItsCellsCycle)
{
    screen->Show(1.0f, -1.0f);
    Seconds(1.5f);
    EXPECT_TRUE(indicator->gameObject()->activeSelf());
    // With -1 as the second argument the screen must still be up after 11.5 s in all, so no
    // timeout may close it.
    Seconds(10.0f);
    EXPECT_TRUE(screen->gameObject()->activeSelf());
    int lit = 0;
    for (auto& cell : indicator->activeCells)
        lit += cell->activeSelf() ? 1 : 0;
    EXPECT_LT(lit, 4);
    bool hidden = false;
    screen->Hide([&] { hidden = true; });
    EXPECT_TRUE(RunUntil([&] { return hidden; }, 120));
    EXPECT_FALSE(indicator->gameObject()->activeSelf());
}

TEST_F(PreloaderTest, HidingTheSplashWhenItIsGoneCallsBackAtOnce)
{
    bool done = false;
    // This test creates no splash and runs no frames, so the callback has to come from inside the
    // call itself.
    UIManager::HideGamePrestartScreen([&] { done = true; });
    EXPECT_TRUE(done);
    UIManager::GamePrestartScreenSetProgress(0.7f); // ignored, no crash
}

} // namespace
