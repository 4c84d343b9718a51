/*
 * Loads shop catalogues from test resources and checks how items are classified, when the limited
 * offer ends and which products count as owned. The offer end and the ownership flags live in
 * PlayerPrefs and outlast a simulated restart, while the parsed catalogue is kept in memory by
 * ConfigsLoader. Tests that need a fresh parse therefore call PurchaseItemsConfig::Load directly.
 */
#include "CoreTestSupport.h"

#include "core/ConfigsLoader.h"
#include "core/GlobalGameData.h"
#include "purchases/PurchaseItemsConfig.h"
#include "purchases/StorePurchaser.h"

#include "engine/storage/PlayerPrefs.h"

using eng::PlayerPrefs;

namespace {

// Tests address store items by position, with the offer at index 0. "boost", "gold" and the
// missing reward_coins of item 2 are there to exercise the defaults.
constexpr const char* kCatalogue = R"({
  "LocalItems": [{"id": 1, "product_type": "life", "amount": 3, "price": 200, "ad": 1},
                 {"id": 2, "product_type": "boost", "amount": 1}],
  "StoreItems": [{"id": 1, "android_store_id": "item_offer", "type": "offer", "length_hours": 48, "reward_coins": 3000},
                 {"id": 2, "android_store_id": "item_2", "type": "gold"},
                 {"id": 3, "type": "ad", "reward_coins": 50}]
})";

} // namespace

class PurchaseCatalogueTest : public CoreTest
{
protected:
    // Imitates an app restart: static state is dropped, the same folders are set again and the
    // preferences are reloaded, so only saved data carries over.
    void NewProcess()
    {
        eng::StaticState::ResetAll();
        eng::Paths::SetDataDir(mDataDir);
        eng::Paths::SetContentDir(mContentDir);
        PlayerPrefs::Reload();
    }
};

TEST_F(PurchaseCatalogueTest, ItemsAndTheirKinds)
{
    WriteResource("shop/purchase_items", kCatalogue);
    auto cfg = ConfigsLoader::GetPurchaseItemsConfig();
    ASSERT_TRUE(cfg);
    const auto local = cfg->GetLocalItems();
    ASSERT_EQ(local.size(), 2u);
    EXPECT_EQ(local[0]->ProductType(), PurchaseLocalProductTypes::Life);
    EXPECT_TRUE(local[0]->Ad());
    EXPECT_EQ(local[1]->ProductType(), PurchaseLocalProductTypes::Hint) << "unknown text counts as a hint";
    const auto store = cfg->GetStoreItems();
    ASSERT_EQ(store.size(), 3u);
    EXPECT_EQ(store[0]->Type(), PurchaseStoreProductTypes::Offer);
    EXPECT_EQ(store[1]->Type(), PurchaseStoreProductTypes::Standard);
    // The record has no reward_coins, so this is the default amount.
    EXPECT_EQ(store[1]->RewardCoins(), 500);
    EXPECT_EQ(store[2]->Type(), PurchaseStoreProductTypes::Ad);
    EXPECT_EQ(ConfigsLoader::GetPurchaseItemsConfig(), cfg) << "loaded once";
}

TEST_F(PurchaseCatalogueTest, TheOfferClockStartsOnceAndIsNeverRestarted)
{
    WriteResource("shop/purchase_items", kCatalogue);
    // The exact comparisons below need the test clock to stand still between this line and the
    // load.
    const eng::DateTime start = eng::Clock::UtcNow();
    auto first = PurchaseItemsConfig::Load();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetStoreItems()[0]->EndDate(), start.AddHours(48));
    EXPECT_EQ(PlayerPrefs::GetString("savedata_offer_end_date"), start.AddHours(48).ToTicksString());

    // A later launch without the offer, then one with it again: the saved end stays.
    eng::Clock::Advance(3600 * 100);
    NewProcess();
    WriteResource("shop/purchase_items", R"({"StoreItems": [{"id": 2, "android_store_id": "item_2"}]})");
    ASSERT_TRUE(PurchaseItemsConfig::Load());
    NewProcess();
    WriteResource("shop/purchase_items", kCatalogue);
    EXPECT_EQ(PurchaseItemsConfig::Load()->GetStoreItems()[0]->EndDate(), start.AddHours(48));
}

TEST_F(PurchaseCatalogueTest, DamagedOfferDateAndCatalogue)
{
    PlayerPrefs::SetString("savedata_offer_end_date", "yesterday");
    WriteResource("shop/purchase_items", kCatalogue);
    auto cfg = PurchaseItemsConfig::Load();
    ASSERT_TRUE(cfg);
    // An unreadable saved date is treated like none at all, and a full 48 hours begin now.
    EXPECT_EQ(cfg->GetStoreItems()[0]->EndDate(), eng::Clock::UtcNow().AddHours(48));

    NewProcess();
    // Text where a number is expected rejects the whole catalogue, not just the one item.
    WriteResource("shop/purchase_items", R"({"StoreItems": [{"id": "one"}]})");
    EXPECT_FALSE(PurchaseItemsConfig::Load());
    EXPECT_TRUE(mLog.Contains("[LevelsData::CreateFromJSON] Wrong json format!!!"));
}

TEST_F(PurchaseCatalogueTest, OwnershipFromTheSavedFlagsWhileTheStoreIsNotInitialised)
{
    // Only the value 1 means owned: 0, 7 and the flag never written for item_5 all read as not
    // purchased.
    const std::pair<const char*, int> cases[] = {{"no_ads", 1}, {"item_2", 1}, {"item_3", 0}, {"item_4", 7}};
    for (const auto& [id, flag] : cases)
        PlayerPrefs::SetInt(std::string("seekcozy_purchased_") + id, flag);
    EXPECT_TRUE(StorePurchaser::ProductIsPurchased("no_ads"));
    EXPECT_TRUE(StorePurchaser::ProductIsPurchased("item_2"));
    EXPECT_FALSE(StorePurchaser::ProductIsPurchased("item_3"));
    EXPECT_FALSE(StorePurchaser::ProductIsPurchased("item_4"));
    EXPECT_FALSE(StorePurchaser::ProductIsPurchased("item_5"));
    EXPECT_TRUE(GlobalGameData::NoAdsIsPurchased());

    WriteResource("shop/purchase_items", kCatalogue);
    // The key is the prefix plus the item's android_store_id, here "item_offer".
    PlayerPrefs::SetInt("seekcozy_purchased_item_offer", 1);
    EXPECT_TRUE(PurchaseItemsConfig::Load()->GetStoreItems()[0]->IsPurchased());
}

TEST_F(PurchaseCatalogueTest, TheGamesCatalogueLoads)
{
    UseGameContent();
    auto cfg = PurchaseItemsConfig::Load();
    ASSERT_TRUE(cfg);
    EXPECT_FALSE(cfg->GetLocalItems().empty());
    bool hasOffer = false;
    for (const auto& item : cfg->GetStoreItems())
        hasOffer = hasOffer || item->Type() == PurchaseStoreProductTypes::Offer;
    EXPECT_TRUE(hasOffer);
}
