/*
 * Tests buying with coins through ShopManager, the two-button ToggleBtn and the countdown text of
 * a shop offer. Purchases read and change the static counts in GlobalGameData, so each step of
 * that test starts from the balance the previous one left. The toggle is tested on real buttons in
 * a UI world, with its change event recorded in a list. The countdown is a static function checked
 * against a table.
 */
#include "UiTestWorld.h"

#include "core/GameConfig.h"
#include "core/GlobalGameData.h"
#include "purchases/IPurchaseItemLocal.h"
#include "purchases/ShopManager.h"
#include "ui/ShopScreenItemOffer.h"
#include "ui/ToggleBtn.h"

#include "engine/ui/Button.h"

using namespace uitest;

namespace {

// A shop item with just the type, amount and price open to choice. The id is fixed and the item is
// not paid for by an advert, so coins decide the purchase.
class Item : public IPurchaseItemLocal
{
public:
    Item(PurchaseLocalProductTypes type, int amount, int price) : mType(type), mAmount(amount), mPrice(price) {}
    int ID() const override { return 1; }
    PurchaseLocalProductTypes ProductType() const override { return mType; }
    int Amount() const override { return mAmount; }
    int Price() const override { return mPrice; }
    bool Ad() const override { return false; }

private:
    PurchaseLocalProductTypes mType;
    int mAmount;
    int mPrice;
};

class ShopManagerTest : public UiWorld {
protected:
    void SetUp() override
    {
        UiWorld::SetUp();
        GlobalGameData::cfg = std::make_shared<GameConfig>();
        GlobalGameData::SetLifeCountMax(5);
        // Two lives leave room for exactly the three that the test buys before the maximum of five
        // is reached.
        GlobalGameData::SetLifeCount(2);
        GlobalGameData::SetBoosterHintCount(1);
        GlobalGameData::SetCoinsCount(100);
    }
};

TEST_F(ShopManagerTest, CoinsBuyLivesOrHintsAndTooFewCoinsBuyNothing)
{
    // Price and goods change together: 100 - 80 = 20 coins and 2 + 3 = 5 lives.
    EXPECT_TRUE(ShopManager::BuyLocalItem(Item(PurchaseLocalProductTypes::Life, 3, 80)));
    EXPECT_EQ(GlobalGameData::CoinsCount(), 20);
    EXPECT_EQ(GlobalGameData::LifeCount(), 5);

    // One coin more than the 20 left. The refusal must leave both the coins and the hints as they
    // were.
    EXPECT_FALSE(ShopManager::BuyLocalItem(Item(PurchaseLocalProductTypes::Hint, 3, 21)));
    EXPECT_EQ(GlobalGameData::CoinsCount(), 20);
    EXPECT_EQ(GlobalGameData::BoosterHintCount(), 1);

    EXPECT_TRUE(ShopManager::BuyLocalItem(Item(PurchaseLocalProductTypes::Hint, 2, 20)));
    EXPECT_EQ(GlobalGameData::CoinsCount(), 0) << "exactly the coins owned is enough";
    // The hint owned at the start plus the two bought.
    EXPECT_EQ(GlobalGameData::BoosterHintCount(), 3);
}

class ToggleBtnTest : public UiWorld {
protected:
    void SetUp() override
    {
        UiWorld::SetUp();
        eng::RectTransform* rt = Rect("Toggle", canvasGo->transform());
        // The object is switched on after both buttons are assigned, so the toggle does not come
        // to life without them.
        rt->gameObject()->SetActive(false);
        toggle = rt->gameObject()->AddComponent<ToggleBtn>();
        on = Rect("On", rt)->gameObject()->AddComponent<eng::Button>();
        off = Rect("Off", rt)->gameObject()->AddComponent<eng::Button>();
        toggle->OnBtn = on;
        toggle->OffBtn = off;
        rt->gameObject()->SetActive(true);
        // Subscribed last, so the list holds just what the tests cause and nothing from the setup.
        toggle->OnValueChangedEvent.Add(this, [this](bool v) { changes.push_back(v); });
    }
    ToggleBtn* toggle = nullptr;
    eng::Button* on = nullptr;
    eng::Button* off = nullptr;
    std::vector<bool> changes;
};

TEST_F(ToggleBtnTest, TappingTheVisibleButtonFlipsTheValueAndSetValueIsSilent)
{
    // Setting the value from code switches the visible button but raises no event; the empty list
    // below shows it.
    toggle->SetValue(true);
    EXPECT_TRUE(on->gameObject()->activeSelf());
    EXPECT_FALSE(off->gameObject()->activeSelf());
    EXPECT_TRUE(changes.empty());

    // The On button is the visible one while the value is true, so a tap on it turns the value
    // off.
    on->onClick().Invoke();
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_TRUE(off->gameObject()->activeSelf());
    // The size is checked first because reading the first element of an empty vector is undefined.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_FALSE(changes[0]);
}

TEST_F(ToggleBtnTest, ADeactivatedToggleKeepsShowingWhatItShowedAndTakesNoTaps)
{
    toggle->SetValue(false);
    toggle->Deactivate(true);
    EXPECT_FALSE(on->interactable);
    EXPECT_FALSE(off->interactable);
    // The value set while deactivated must not reach the display: the Off button from before stays
    // visible.
    toggle->SetValue(true);
    EXPECT_FALSE(on->gameObject()->activeSelf());
    EXPECT_TRUE(off->gameObject()->activeSelf());
}

} // namespace

TEST(ShopOfferCountdown, ShowsTheWholeTimeLeftDaysIncluded)
{
    // Hours run past 24 instead of turning into days, and take a third digit when needed.
    // Fractions are cut, not rounded, so 59.9 seconds show as 59 and 0.4 as 0. Time already past
    // shows as zero.
    const std::pair<double, const char*> cases[] = {
        {30 * 3600.0, "30:00:00"},          // not 06:00:00: a day and six hours
        {47 * 3600.0 + 59 * 60 + 59.9, "47:59:59"},
        {100 * 3600.0 + 1, "100:00:01"},
        {59.0, "00:00:59"},
        {0.4, "00:00:00"},
        {-5.0, "00:00:00"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(ShopScreenItemOffer::FormatTimeLeft(seconds), text) << seconds;
}
