/*
 * Drives the running game through its popups, its back input and a level with a banner, checking
 * what is on screen by captured pixels and by the positions of UI elements. Each test calls
 * SavedAtLevel before Launch and then waits for the start screen to be live before it opens or
 * taps anything. From there a test alternates an action with a RunUntil condition, and lets a few
 * frames or a fraction of a second pass before it saves a picture or measures. The picture-saving
 * helper does nothing unless its environment variable is set, so the checks do not depend on it.
 */
#include "GameWorld.h"

#include "core/GlobalGameData.h"
#include "game/HOGamePlayController.h"
#include "ui/AddTimeScreen.h"
#include "ui/AdsBoosterScreen.h"
#include "ui/BombScreen.h"
#include "ui/CheckInternetWarningScreen.h"
#include "ui/DailyHintScreen.h"
#include "ui/HelpScreen.h"
#include "ui/LifeLoseScreen.h"
#include "ui/LifeRefillScreen.h"
#include "ui/OptionsScreen.h"
#include "ui/UIManager.h"

#include "ads/AdsManager.h"
#include "game/BoosterHintBtn.h"
#include "game/ItemsContainer.h"

#include "engine/render/PixelBuffer.h"
#include "engine/sdk/ads/AdNetworkAgent.h"
#include "engine/sdk/local/ads/LocalAdNetworkControls.h"
#include "engine/sdk/local/ads/AdNetworkAutoViewer.h"
#include "engine/sdk/local/SdkHost.h"
#include "engine/sdk/local/ads/AdNetworkView.h"

#include <array>
#include <cstdlib>
#include <functional>
#include <string>

using namespace scenario;

namespace {

// Every popup of the main scene opened over the start screen: each one draws its window over the
// middle of the screen and closes again. With SEEKCOZY_SCREEN_TOUR_DIR set, each is saved as PNG.
class ScreenTourTest : public GameWorld {
protected:
    // Takes a fresh capture on each call, so two results can be compared to see whether something
    // was drawn between them. The channels are copied into the array because p points into the
    // local frame.
    std::array<int, 3> CentrePixel()
    {
        eng::PixelBuffer frame = session->Capture();
        const std::uint8_t* p = frame.At(frame.width / 2, frame.height / 2);
        return {p[0], p[1], p[2]};
    }
    // An unset variable gives a null pointer and nothing is written. With the variable set to
    // /tmp/tour, the name help is saved as /tmp/tour/help.png.
    void Save(const std::string& name)
    {
        if (const char* dir = std::getenv("SEEKCOZY_SCREEN_TOUR_DIR"))
            session->SaveScreenshot(std::string(dir) + "/" + name + ".png");
    }
};

// Runs all stops in one launch, against one reference colour taken from the bare start screen. A
// popup that stays open would therefore also spoil the stops after it, which is why the loop uses
// ASSERT for opening and closing and EXPECT for the pixel.
TEST_F(ScreenTourTest, EveryPopupDrawsItsWindowAndClosesAgain)
{
    SavedAtLevel(2);
    Launch();
    ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
    Seconds(0.5f);
    Save("start_screen");
    // Must be read before the first popup opens, since every later comparison is made against it.
    const auto menuPixel = CentrePixel();
    UIManager* ui = UIManager::instance;

    // One popup's visit: open and close are run by the loop, while screen is what it polls to
    // learn that either has taken effect.
    struct Stop {
        const char* name;
        BaseScreen* screen;
        std::function<void()> open;
        std::function<void()> close;
    };
    // The order matters: ads_booster has an empty open step and relies on the close of
    // life_refill_hints just before it. Moving or removing either entry leaves the loop waiting
    // for a screen nobody opened. The life refill screen is visited twice, once per panel type.
    const Stop stops[] = {
        {"options", ui->optionsScreenUI.Get(), [&] { ui->optionsScreenUI->Show(); },
         [&] { Tap(ui->optionsScreenUI->okBtn.Get()); }},
        {"help", ui->helpScreenUI.Get(), [&] { ui->helpScreenUI->Show(); }, [&] { Tap(ui->helpScreenUI->okBtn.Get()); }},
        {"life_refill_lives", ui->lifeRefillScreenUI.Get(),
         [] { UIManager::LifeRefillScreenShow(LifeRefillScreenPanelTypes::Lifes, nullptr, nullptr, true, false); },
         [&] { Tap(ui->lifeRefillScreenUI->closeBtn.Get()); }},
        {"life_refill_hints", ui->lifeRefillScreenUI.Get(),
         [] { UIManager::LifeRefillScreenShow(LifeRefillScreenPanelTypes::Hints, nullptr, nullptr, false, false); },
         [&] { Tap(ui->lifeRefillScreenUI->closeBtn.Get()); }},
        // leaving the hints tab opened from the hint button empty-handed offers a hint for a video
        {"ads_booster", ui->adsBoosterScreen.Get(), [] {},
         [&] { Tap(ui->adsBoosterScreen->closeBtn.Get()); }},
        {"daily_hint", ui->dailyHintScreen.Get(), [] { UIManager::ShowDailyHintScreen(nullptr); },
         [&] { Tap(ui->dailyHintScreen->GetBtn.Get()); }},
        {"add_time", ui->addTimeScreenUI.Get(), [] { UIManager::AddTimeScreenShow(nullptr); },
         [] { UIManager::AddTimeScreenHide(nullptr); }},
        {"bomb", ui->bombScreenUI.Get(), [] { UIManager::BombScreenShow(nullptr); },
         [] { UIManager::BombScreenHide(nullptr); }},
    };
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.name);
        stop.open();
        // Being active is not enough, as the window is still scaling up at that point; a scale
        // above 0.999 means it has reached full size. windowRt is tested before its scale is read.
        ASSERT_TRUE(RunUntil([&] { return stop.screen->gameObject()->activeSelf() && stop.screen->windowRt &&
                                          stop.screen->windowRt->localScale().x > 0.999f; }));
        Seconds(1.0f);
        Save(stop.name);
        EXPECT_NE(CentrePixel(), menuPixel) << "the window covers the middle of the screen";
        stop.close();
        // The next stop may use the same screen object, as the two life refill stops do, so this
        // one has to be inactive before the loop goes on.
        ASSERT_TRUE(RunUntil([&] { return !stop.screen->gameObject()->activeSelf(); }, 5.0f));
        Seconds(0.6f);
    }
    // An inactive screen could still be listed as an active popup, which the waits above would not
    // notice. Each leftover is reported by name instead of only failing on a count.
    for (BaseScreen* left : BaseScreen::s_ActivePopups)
        ADD_FAILURE() << "still listed: " << left->gameObject()->name() << " active " << left->gameObject()->activeSelf();
    EXPECT_TRUE(MenuLive()) << "the start screen is still there under it all";
}

// Sends the same back input in two situations: with the options open over the start screen it must
// close only the options, and during a playable level it must bring up the menu as a pause screen.
TEST_F(ScreenTourTest, BackPausesDuringPlayAndClosesTheTopPopupOtherwise)
{
    SavedAtLevel(2);
    Launch();
    ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
    UIManager::GetOptionsScreen()->Show();
    ASSERT_TRUE(RunUntil([] { return UIManager::GetOptionsScreen()->windowRt->localScale().x > 0.999f; }));
    session->script().Back();
    ASSERT_TRUE(RunUntil([] { return !UIManager::GetOptionsScreen()->gameObject()->activeSelf(); }, 3.0f));
    EXPECT_TRUE(StartPauseScreen::IsShowing()) << "back closes the popup, not the menu";

    Tap(StartPauseScreen::instance->startContinueBtn.Get());
    ASSERT_TRUE(RunUntil([&] { return levelsStarted == 1 && Playable(); }));
    session->script().Back();
    ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
    // MenuLive holds for the start screen as well, so the type is checked to tell a pause from a
    // return to the start.
    EXPECT_EQ(StartPauseScreen::CurrentType(), StartPauseScreen::ScreenType::Pause);
    Seconds(0.5f);
    Save("pause_screen");
}

// The test banner along the bottom edge must not cover the items panel or the hint button: while it
// shows, the bottom bar (and the middle of the HUD above it) sits on top of it; once it is gone the
// bar returns to the edge.
TEST_F(ScreenTourTest, TheLevelHudKeepsClearOfTheBanner)
{
    SavedAtLevel(8); // banners from level 6 on
    Launch();
    eng::AdNetworkAutoViewer::Attach(1, {0.0, 0.0}); // sits through the interstitials
    ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
    Tap(StartPauseScreen::instance->startContinueBtn.Get());
    ASSERT_TRUE(RunUntil([&] { return levelsStarted == 1 && Playable(); }));
    ASSERT_TRUE(RunUntil([] { return eng::LocalAdNetworkControls::BannerVisible(); }));
    // The rows below are measured only after two more frames, so that the layout has had time to
    // follow the banner.
    Frames(2);
    Save("level_with_banner");

    // screen pixels, bottom-left origin: the lowest and highest row of an element
    auto rows = [](const eng::RectTransform* rt) {
        eng::Vector3 c[4];
        rt->GetWorldCorners(c);
        // The canvas is looked up from the element itself, so elements under different canvases
        // still end up in the same screen pixels and can be compared.
        const eng::Canvas* canvas = rt->gameObject()->GetComponentInParent<eng::Canvas>();
        return std::pair{canvas->CanvasToScreen({c[0].x, c[0].y}).y, canvas->CanvasToScreen({c[2].x, c[2].y}).y};
    };
    eng::AdNetworkView* view = eng::SdkHost::Find("AdNetworkAgent")->GetComponentInChildren<eng::AdNetworkView>(true);
    const float bannerTop = rows(view->bannerRect.Get()).second;
    // With a top of zero the checks below would pass without a banner pushing anything up.
    ASSERT_GT(bannerTop, 0.0f);
    auto* hint = dynamic_cast<eng::RectTransform*>(UIManager::GetBoosterHintBtn()->transform());
    auto* items = dynamic_cast<eng::RectTransform*>(UIManager::ItemsPreviewContainer()->transform());
    const std::pair<const char*, eng::RectTransform*> controls[] = {{"hint button", hint}, {"items panel", items}};
    // Half a pixel of rounding is allowed: with the banner's top at 100, a control may start at
    // 99.5 or higher.
    for (const auto& [name, rt] : controls)
        EXPECT_GE(rows(rt).first, bannerTop - 0.5f) << name << " reaches under the banner";
    const float middleBottom = rows(UIManager::instance->mainUIMiddleContainer.Get()).first;
    const float barTop = rows(UIManager::instance->mainUIBottomContainer.Get()).second;
    EXPECT_NEAR(middleBottom, barTop, 0.5f) << "the middle of the HUD ends where the raised bar begins";

    // Read while the banner still shows. Since the origin is the bottom edge, the bar should drop
    // by the banner's top: a hint button starting at 130 over a banner ending at 100 must come
    // back to 30, within half a pixel.
    const float hintBottom = rows(hint).first;
    AdsManager::HideBannerAd();
    ASSERT_TRUE(RunUntil([] { return !eng::LocalAdNetworkControls::BannerVisible(); }));
    Frames(2);
    EXPECT_NEAR(rows(hint).first, hintBottom - bannerTop, 0.5f) << "without the banner the bar is back at the edge";
}

} // namespace
