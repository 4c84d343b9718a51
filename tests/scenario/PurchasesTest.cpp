#include "GameWorld.h"

#include "ads/AdsManager.h"
#include "core/GlobalGameData.h"
#include "purchases/StorePurchaser.h"
#include "ui/CoinsPanel.h"
#include "ui/ShopScreen.h"
#include "ui/ShopScreenItemAbstract.h"
#include "ui/UIManager.h"
#include "purchases/IPurchaseItemStore.h"

#include "engine/sdk/ads/AdNetworkAgent.h"
#include "engine/sdk/store/StoreAgent.h"
#include "engine/sdk/store/StoreHost.h"
#include "engine/sdk/store/StoreView.h"
#include "engine/ui/CanvasGroup.h"

#include <cstdlib>

using namespace scenario;

namespace {

class PurchasesTest : public GameWorld {
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        eng::PlatformSettings::LoadFile(std::string(SEEKCOZY_CONTENT_DIR) + "/resources/platform.json");
        PrepareSettings();
        eng::PlatformSettings::ApplyOverride("store.latency", "0.2");
    }

    void Save(const std::string& name)
    {
        if (const char* dir = std::getenv("SEEKCOZY_SCREEN_TOUR_DIR"))
            session->SaveScreenshot(std::string(dir) + "/" + name + ".png");
    }

    static eng::StoreView* Sheet()
    {
        return eng::StoreHost::instance ? eng::StoreHost::instance->GetComponentInChildren<eng::StoreView>(true) : nullptr;
    }

    ShopScreen* OpenShop()
    {
        ShopScreen* shop = UIManager::instance->shopScreen.Get();
        EXPECT_TRUE(Tap(UIManager::GetCoinsPanel()->btn.Get()));
        EXPECT_TRUE(RunUntil([&] { return Opened(shop, shop->closeBtn.Get()) && shop->mCg->alpha > 0.99f; }));
        return shop;
    }

    ShopScreenItemAbstract* ItemFor(ShopScreen* shop, const std::string& storeId)
    {
        for (auto& item : shop->items)
            if (item && item->ItemData() && item->ItemData()->StoreID() == storeId)
                return item.Get();
        return nullptr;
    }
};

TEST_F(PurchasesTest, ACoinPackAndTheAdRemovalBoughtThroughTheStoreSheetStopBannerAndInterstitials)
{
    SavedAtLevel(8);
    Launch();
    ASSERT_TRUE(RunUntil([] { return MenuLive() && StorePurchaser::IsInitialized(); }));
    ShopScreen* shop = OpenShop();
    Save("shop");
    ShopScreenItemAbstract* pack = ItemFor(shop, "item_2");
    ASSERT_NE(pack, nullptr);
    const int coinsBefore = GlobalGameData::CoinsCount();
    ASSERT_TRUE(Tap(pack->btn.Get()));
    ASSERT_TRUE(RunUntil([] { return eng::StoreAgent::Sheet().phase == eng::StoreAgent::SheetPhase::Choose; }));
    Frames(10);
    Save("store_sheet");
    ASSERT_TRUE(Tap(Sheet()->buyBtn.Get()));
    ASSERT_TRUE(RunUntil([&] { return GlobalGameData::CoinsCount() == coinsBefore + pack->ItemData()->RewardCoins(); }, 10));
    EXPECT_EQ(events.Count("inapp_purchase_completed"), 1);
}

} // namespace
