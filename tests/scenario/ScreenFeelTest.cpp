// What a player sees and touches on the menus: which screen lies on top, what the pause screen
// says, which rows a finish screen shows, how locked switches look.
#include "GameWorld.h"

#include "retention/GiftsScreen.h"
#include "ui/CoinsPanel.h"
#include "ui/ShopScreen.h"
#include "ui/UIManager.h"

#include "engine/ui/CanvasGroup.h"

using namespace scenario;

namespace {

class ScreenFeelTest : public GameWorld {
protected:
    bool GiftsOpen()
    {
        GiftsScreen* gifts = UIManager::instance->giftsScreenUI.Get();
        return gifts->gameObject()->activeSelf() && gifts->fadeGroup->alpha > 0.999f;
    }
};

// The coins "+" rides over every screen: the shop it opens over the gifts screen takes the taps,
// and Back closes the shop first, leaving the gifts where they were.
TEST_F(ScreenFeelTest, ShopOpenedOverTheGiftsScreenLiesOnTop)
{
    SavedAtLevel(2);
    Launch();
    ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
    UIManager::ShowGiftsScreen();
    ASSERT_TRUE(RunUntil([&] { return GiftsOpen(); }));
    ShopScreen* shop = UIManager::instance->shopScreen.Get();
    for (const char* closeBy : {"close button", "Back"}) {
        SCOPED_TRACE(closeBy);
        ASSERT_TRUE(Tap(UIManager::GetCoinsPanel()->btn.Get()));
        ASSERT_TRUE(RunUntil([&] { return Opened(shop, shop->closeBtn.Get()); }));
        if (std::string(closeBy) == "Back") {
            session->script().Back();
            Frames(2);
        } else {
            ASSERT_TRUE(Tap(shop->closeBtn.Get()));  // a finger on it: hits the shop only if it is on top
        }
        EXPECT_TRUE(RunUntil([&] { return !shop->gameObject()->activeSelf(); }, 3.0f)) << "the shop closes";
        EXPECT_TRUE(GiftsOpen()) << "the gifts screen stays open under it";
    }
}

}  // namespace
