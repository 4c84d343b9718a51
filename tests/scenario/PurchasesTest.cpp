/*
 * Plays store purchases from tap to credit in a running game, against a local store, a local ad
 * network and a small HTTP server that stands in for the internet. A test saves a starting level,
 * launches, taps real buttons and steps frames until a condition holds, then compares the coin
 * balance, the logged events and the calls the local store recorded. State that outlives a session
 * sits in the data folder and in the store's own file, and several tests close and reopen the game
 * to see what is credited from there. Settings and saved values have to be in place before the
 * launch that reads them.
 */
#include "GameWorld.h"

#include "dev/Autoplay.h"

#include "ads/AdsManager.h"
#include "core/GlobalGameData.h"
#include "core/InternetChecker.h"
#include "purchases/IPurchaseItemStore.h"
#include "purchases/StorePurchaser.h"
#include "ui/CoinsPanel.h"
#include "ui/LifeHintsShopElement.h"
#include "ui/LifePanel.h"
#include "ui/LifeRefillScreen.h"
#include "ui/NoAdsBtnController.h"
#include "ui/ShopScreen.h"
#include "ui/ShopScreenItemAbstract.h"
#include "ui/ShopScreenItemOffer.h"
#include "ui/UIManager.h"
#include "purchases/IPurchaseItemLocal.h"

#include "engine/core/Clock.h"
#include "engine/input/Input.h"
#include "engine/sdk/ads/AdNetworkAgent.h"
#include "engine/sdk/local/ads/LocalAdNetworkControls.h"
#include "engine/sdk/store/StoreAgent.h"
#include "engine/sdk/local/store/LocalStoreControls.h"
#include "engine/sdk/local/store/StoreAutoBuyer.h"
#include "engine/sdk/local/store/StoreFile.h"
#include "engine/sdk/local/store/StoreReceiptIssuer.h"
#include "engine/sdk/local/SdkHost.h"
#include "engine/sdk/local/store/StoreView.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextLabel.h"
#include "engine/net/LocalHttpServer.h"

#include <chrono>
#include <cstdlib>
#include <thread>

using namespace scenario;
using eng::StoreAgent;
using eng::LocalStoreControls;

namespace {

// Matches on the start of the logged call, so the product named after it does not matter;
// Confirmations() below compares the whole entry instead.
int InitiatedPurchases()
{
    int n = 0;
    for (const auto& call : LocalStoreControls::Calls())
        n += call.rfind("InitiatePurchase", 0) == 0 ? 1 : 0;
    return n;
}

// The whole game with the shipped store settings (a store that answers in a fifth of a second) and a
// connection: the internet watch probes a server on this machine.
class PurchasesTest : public GameWorld {
protected:
    // The store settings go on after the base fixture has set itself up, so they have the last
    // word before a test launches.
    void SetUp() override
    {
        GameWorld::SetUp();
        ApplyStoreSettings();
    }

    // Both SetUp() and Relaunch() come through here, so a session after a relaunch starts from the
    // same settings as the first, apart from a latency the test has changed in between.
    void ApplyStoreSettings()
    {
        // (a settings change derives the ads settings again, so the test's own come last)
        eng::PlatformSettings::LoadFile(std::string(SEEKCOZY_CONTENT_DIR) + "/resources/platform.json");
        // Comes after the file is loaded, so the fixture's latency wins over the shipped one.
        eng::PlatformSettings::ApplyOverride("store.latency", storeLatency);
        PrepareSettings();
        // Set last, so that neither the file nor PrepareSettings() can point the probe away from
        // the local server.
        eng::PlatformSettings::MutableInternet().probeUrl = server.Url("/");
    }

    // The app closed and opened again on the same data folder.
    void Relaunch(bool offline)
    {
        // The order matters: the old session is destroyed while the static state it ran on still
        // exists, then that state is reset, and only then are the paths and settings put back for
        // the new launch.
        session.reset();
        eng::StaticState::ResetAll();
        eng::Paths::SetDataDir(dataDir);
        eng::Paths::SetContentDir(SEEKCOZY_CONTENT_DIR);
        // Repeats the latency override only. One that a test made itself, such as store.pending,
        // is not applied again here.
        ApplyStoreSettings();
        if (offline)
            eng::PlatformSettings::SetOffline(true);
        // The next session must start from what was saved in the data folder, so a test that needs
        // a value to survive has to get it saved before it relaunches.
        eng::PlayerPrefs::Reload();
        // Event and level counts start from zero again, so a check after a relaunch speaks of the
        // new session alone: levelsStarted == 1 means one level since reopening.
        events.names.clear();
        levelsStarted = 0;
        Launch();
    }

    // Does nothing unless the environment variable names a folder, so screenshots are an extra and
    // no check depends on them.
    void Save(const std::string& name)
    {
        if (const char* dir = std::getenv("SEEKCOZY_SCREEN_TOUR_DIR"))
            session->SaveScreenshot(std::string(dir) + "/" + name + ".png");
    }

    // Looked up afresh at each call, so no pointer to a sheet from before a relaunch is kept.
    // Gives null when there is no store agent or it has no sheet view.
    static eng::StoreView* Sheet()
    {
        return eng::SdkHost::Find("StoreAgent") ? eng::SdkHost::Find("StoreAgent")->GetComponentInChildren<eng::StoreView>(true) : nullptr;
    }
    // True only while the sheet offers its choice and its view exists, so a test that has waited
    // for this can use Sheet() without a null check. A sheet showing a message does not count.
    static bool SheetAsks() { return LocalStoreControls::Sheet().phase == LocalStoreControls::SheetPhase::Choose && Sheet() != nullptr; }

    // Needs a launched game, since it goes through the UIManager instance.
    static ShopScreen* Shop() { return UIManager::instance->shopScreen.Get(); }
    // An active shop is not enough: its fade-in has to be practically over (alpha above 0.99), so
    // that the taps that follow meet a settled screen.
    static bool ShopOpen()
    {
        ShopScreen* shop = Shop();
        return Opened(shop, shop->closeBtn.Get()) && shop->mCg->alpha > 0.99f;
    }

    // Waits for the store as well as the menu, because most tests go straight on to prices and
    // purchases. A test whose store fails to start must call Launch() itself, or this wait would
    // fail.
    void LaunchToMenu()
    {
        Launch();
        ASSERT_TRUE(RunUntil([] { return MenuLive() && StorePurchaser::IsInitialized(); }));
    }

    // Goes in through the coins panel, as a player would, and returns once the shop has faded in.
    // The menu has to be live first.
    void OpenShop()
    {
        ASSERT_TRUE(Tap(UIManager::GetCoinsPanel()->btn.Get()));
        ASSERT_TRUE(RunUntil([] { return ShopOpen(); }));
    }

    // Finds the nth item of a type, counted from zero in the shop's own order, hidden items
    // included; null when there are too few. The countdown is the last condition, so items of
    // other types do not use it up. With nth = 1 the first match compares 1 with 0 and leaves nth
    // at 0, and the second match is returned.
    static ShopScreenItemAbstract* ItemOfType(PurchaseStoreProductTypes type, int nth = 0)
    {
        for (auto& item : Shop()->items)
            if (item && item->ItemData() && item->ItemData()->Type() == type && nth-- == 0)
                return item.Get();
        return nullptr;
    }

    // The internet probe answers on a worker thread: frames with a little real time between them.
    bool RunUntilOnline()
    {
        // The limit is real time, not game time: the probe's answer arrives by the wall clock, and
        // frames run without a pause could be over before it does.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < limit) {
            // A connection alone is not enough for the ad test, which also needs a rewarded video
            // ready to show.
            if (InternetChecker::InternetAvailable() && eng::AdNetworkAgent::IsRewardedVideoAvailable())
                return true;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return false;
    }

    // An entry in the store's own file, as an earlier run of the store would have left it.
    static void AddPendingToStore(const eng::StoreFile::Pending& pending)
    {
        // Loads, appends and saves, so entries already in the file stay and repeated calls add up.
        // The tests relaunch afterwards to have the store take them in.
        eng::StoreFile file = eng::StoreFile::Load();
        file.pending.push_back(pending);
        ASSERT_TRUE(file.Save());
    }
    // Signs with the test store's seed and asks for no forgery, so the result counts as a receipt
    // the store issued itself. Product and transaction must match the pending entry it is put
    // into.
    static std::string StoreReceipt(const std::string& product, const std::string& transaction)
    {
        return eng::StoreReceiptIssuer(SEEKCOZY_TEST_STORE_SIGNING_SEED)
            .Issue(product, "com.quillmoss.seekcozy", transaction, 1, eng::StoreReceiptForgery::None);
    }
    // Counts how often the store was told that this product's purchase is complete, going by the
    // exact text of the logged call.
    static int Confirmations(const std::string& product)
    {
        int n = 0;
        for (const auto& call : LocalStoreControls::Calls())
            n += call == "ConfirmPendingPurchase(" + product + ")" ? 1 : 0;
        return n;
    }

    // Kept as text because it is handed to a settings override. A change takes effect at the next
    // ApplyStoreSettings(), so in practice at the next Relaunch().
    std::string storeLatency = "0.2";
    // Belongs to the fixture and not to the session, so it goes on answering across a relaunch.
    testsupport::LocalHttpServer server{200};
};

TEST_F(PurchasesTest, ACoinPackAndTheAdRemovalBoughtThroughTheSheetStopTheBannerAndTheInterstitials)
{
    SavedAtLevel(8);
    LaunchToMenu();
    OpenShop();
    Save("shop");
    // Index 1 is the second standard pack, which is item_2: 1200 coins for $1.99.
    ShopScreenItemAbstract* pack = ItemOfType(PurchaseStoreProductTypes::Standard, 1);
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->priceText->text(), "$1.99");
    // Later checks are made against this balance, so the test does not depend on how many coins a
    // saved game starts with.
    const int coins = GlobalGameData::CoinsCount();
    ASSERT_TRUE(Tap(pack->btn.Get()));
    ASSERT_TRUE(RunUntil(SheetAsks));
    Frames(10);
    Save("store_sheet");
    EXPECT_EQ(Sheet()->title->text(), "1200 Coins (seekcozy)");
    EXPECT_EQ(Sheet()->price->text(), "$1.99");
    ASSERT_TRUE(Tap(Sheet()->buyBtn.Get()));
    // paid: the coins fly to the panel first and are credited when they land
    ASSERT_TRUE(RunUntil([] { return StorePurchaser::ProductIsPurchased("item_2") || !LocalStoreControls::SheetOpen(); }, 5));
    // Has to be checked right after the wait above, while the coins are still in flight; a few
    // frames later the balance may already have moved.
    EXPECT_EQ(GlobalGameData::CoinsCount(), coins);
    Frames(12);
    Save("shop_coin_flight");
    ASSERT_TRUE(RunUntil([&] { return GlobalGameData::CoinsCount() == coins + 1200; }, 10));
    ASSERT_TRUE(RunUntil([] { return !Shop()->Busy(); }));
    EXPECT_EQ(events.Count("inapp_purchase_completed"), 1);
    // A purchase made at the sheet reports its revenue once. The pending-payment test expects none
    // for a pack credited at a later launch.
    EXPECT_EQ(events.Count("app_revenue"), 1);

    ASSERT_TRUE(Tap(Shop()->closeBtn.Get()));
    ASSERT_TRUE(RunUntil([] { return !Shop()->gameObject()->activeSelf() && MenuLive(); }));
    EXPECT_EQ(events.Count("shop_close"), 1);

    eng::Button* noAds = StartPauseScreen::instance->noAdsBtn.Get();
    ASSERT_TRUE(Live(noAds));
    ASSERT_TRUE(Tap(noAds));
    ASSERT_TRUE(RunUntil(SheetAsks));
    EXPECT_EQ(Sheet()->title->text(), "Remove Ads (seekcozy)");
    ASSERT_TRUE(Tap(Sheet()->buyBtn.Get()));
    // The button going away is the sign that the purchase has reached the menu; ownership is
    // checked separately below.
    ASSERT_TRUE(RunUntil([noAds] { return !noAds->gameObject()->activeSelf(); }, 5));
    EXPECT_TRUE(StorePurchaser::ProductIsPurchased("no_ads"));

    ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
    ASSERT_TRUE(Tap(StartPauseScreen::instance->startContinueBtn.Get()));
    ASSERT_TRUE(RunUntil([&] { return levelsStarted == 1 && Playable(); }));
    // Leaves a banner time to appear. Checked at once, its absence would prove nothing.
    Seconds(3);
    EXPECT_FALSE(eng::LocalAdNetworkControls::BannerVisible());
    for (PlacementId p : {PlacementId::game_next_level, PlacementId::game_restart, PlacementId::pause_resume})
        EXPECT_FALSE(AdsManager::AdIsReady(p)) << PlacementIdName(p);

    // also after a relaunch without a connection: the saved flag holds until a store says otherwise
    Relaunch(true);
    ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
    // Shows that the store really has not started, so the ad removal seen below can come only from
    // the saved flag.
    EXPECT_FALSE(StorePurchaser::IsInitialized());
    EXPECT_TRUE(GlobalGameData::NoAdsIsPurchased());
    EXPECT_FALSE(StartPauseScreen::instance->noAdsBtn->gameObject()->activeSelf());
    ASSERT_TRUE(Tap(StartPauseScreen::instance->startContinueBtn.Get()));
    ASSERT_TRUE(RunUntil([&] { return levelsStarted == 1 && Playable(); }));
    Seconds(3);
    EXPECT_FALSE(eng::LocalAdNetworkControls::BannerVisible());
    EXPECT_FALSE(AdsManager::AdIsReady(PlacementId::game_next_level));
}

// Covers two ways of not paying twice: a second tap that must be ignored, and a sheet closed
// without buying.
TEST_F(PurchasesTest, ACancelledPackChargesNothingAndTwoQuickTapsStartOnePurchase)
{
    SavedAtLevel(3);
    LaunchToMenu();
    OpenShop();
    const int coins = GlobalGameData::CoinsCount();
    ShopScreenItemAbstract* first = ItemOfType(PurchaseStoreProductTypes::Standard, 0);
    ShopScreenItemAbstract* second = ItemOfType(PurchaseStoreProductTypes::Standard, 3);
    ASSERT_TRUE(first && second);
    // the second tap comes before the first one's press has played out
    ASSERT_TRUE(Tap(first->btn.Get()));
    ASSERT_TRUE(Tap(second->btn.Get()));
    ASSERT_TRUE(RunUntil(SheetAsks));
    // Gives the second tap time to start a purchase of its own, if it were going to, before the
    // calls are counted.
    Frames(30);
    EXPECT_EQ(InitiatedPurchases(), 1);
    // The first tap wins: the sheet is for item_1, not for the pack tapped second.
    EXPECT_EQ(LocalStoreControls::Sheet().productId, "item_1");
    for (auto& item : Shop()->items)
        if (item && item->gameObject()->activeInHierarchy()) {
            // While the sheet is up, the items in view are locked, including the ones that were
            // not tapped.
            EXPECT_FALSE(item->btn->interactable) << item->id;
        }

    ASSERT_TRUE(Tap(Sheet()->cancelBtn.Get()));
    ASSERT_TRUE(RunUntil([] { return !Shop()->Busy(); }));
    // A late credit or a late failure event would show up in these frames.
    Frames(30);
    EXPECT_EQ(GlobalGameData::CoinsCount(), coins);
    // Cancelling is an outcome of its own and must not be reported as a failure as well.
    EXPECT_EQ(events.Count("inapp_purchase_cancelled"), 1);
    EXPECT_EQ(events.Count("inapp_purchase_failed"), 0);
    EXPECT_TRUE(second->btn->interactable);
    EXPECT_TRUE(ShopOpen());
}

TEST_F(PurchasesTest, BackCancelsTheSheetFirstAndThenClosesTheShopLikeItsCloseButton)
{
    SavedAtLevel(3);
    LaunchToMenu();
    OpenShop();
    ASSERT_TRUE(Tap(ItemOfType(PurchaseStoreProductTypes::Standard, 0)->btn.Get()));
    ASSERT_TRUE(RunUntil(SheetAsks));
    // The sheet lies over the shop and takes this press; the shop must still be there afterwards.
    eng::Input::FeedBack();
    ASSERT_TRUE(RunUntil([] { return !Shop()->Busy(); }));
    EXPECT_FALSE(LocalStoreControls::SheetOpen());
    EXPECT_TRUE(Shop()->gameObject()->activeSelf());
    EXPECT_EQ(events.Count("inapp_purchase_cancelled"), 1);

    // With the sheet gone, the same key now reaches the shop, and has to leave the same shop_close
    // event as the close button.
    eng::Input::FeedBack();
    ASSERT_TRUE(RunUntil([] { return !Shop()->gameObject()->activeSelf() && MenuLive(); }));
    EXPECT_EQ(events.Count("shop_close"), 1);
    // The button that opened the shop has to be usable again, or the player could not get back in.
    EXPECT_TRUE(UIManager::GetCoinsPanel()->btn->interactable);
}

// One saved state of the offer: `before` writes it to the preferences ahead of the launch, and
// `shown` says whether the shop should then display the offer. The name labels the test and its
// screenshot.
struct OfferCase {
    const char* name;
    std::function<void()> before;
    bool shown;
};

// Without this GoogleTest would print a failing parameter as raw bytes.
void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.name; }

class ShopOffer : public PurchasesTest, public testing::WithParamInterface<OfferCase> {};

TEST_P(ShopOffer, AnExpiredOrOwnedOfferIsNotShownARunningOneCountsDownItsWholeTime)
{
    SavedAtLevel(3);
    // Written over the saved level and flushed before the launch, so the game finds this state
    // when it starts.
    GetParam().before();
    eng::PlayerPrefs::Save();
    LaunchToMenu();
    OpenShop();
    ShopScreenItemAbstract* offer = nullptr;
    // A hidden offer still has to be in the list: the check is that it is inactive, not that it is
    // missing.
    for (auto& item : Shop()->items)
        if (dynamic_cast<ShopScreenItemOffer*>(item.Get()))
            offer = item.Get();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->gameObject()->activeSelf(), GetParam().shown);
    if (GetParam().shown) {
        Save(std::string("shop_offer_") + GetParam().name);
        const std::string timer = static_cast<ShopScreenItemOffer*>(offer)->timerText->text();
        EXPECT_EQ(timer.rfind("Ends in ", 0), 0u) << timer;
        // Skips the eight characters of "Ends in " and reads the leading number as hours. With
        // thirty hours left, a timer just under that reads 29, while one that dropped the day
        // would read 5 and fail.
        EXPECT_GE(std::stoi(timer.substr(8)), 24) << timer;  // days are not dropped
    }
    // Whatever happens to the offer, the ordinary packs stay on sale.
    EXPECT_TRUE(ItemOfType(PurchaseStoreProductTypes::Standard)->gameObject()->activeSelf());
}

// "Running" changes nothing, so it tests the offer as a fresh save gets it. The names become part
// of the test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    States, ShopOffer,
    testing::Values(OfferCase{"Running", [] {}, true},
                    OfferCase{"ThirtyHoursLeft",
                              [] {
                                  // More than a day ahead on purpose, so that the hours have to go
                                  // past 24.
                                  eng::PlayerPrefs::SetString("savedata_offer_end_date",
                                                              eng::Clock::UtcNow().AddHours(30).ToTicksString());
                              },
                              true},
                    OfferCase{"Expired",
                              [] {
                                  eng::PlayerPrefs::SetString("savedata_offer_end_date",
                                                              eng::Clock::UtcNow().AddHours(-1).ToTicksString());
                              },
                              false},
                    OfferCase{"Owned", [] { eng::PlayerPrefs::SetInt("seekcozy_purchased_item_offer", 1); }, false}),
    [](const testing::TestParamInfo<OfferCase>& info) { return std::string(info.param.name); });

TEST_F(PurchasesTest, TheAdItemCreditsAClickedViewAndNothingForAClosedOne)
{
    // Long enough that closing the ad after one second, as both halves of the test do, falls
    // before the reward is due.
    eng::PlatformSettings::MutableAds().rewardedCountdown = 5.0;
    SavedAtLevel(3);
    LaunchToMenu();
    ASSERT_TRUE(RunUntilOnline());
    OpenShop();
    ShopScreenItemAbstract* ad = ItemOfType(PurchaseStoreProductTypes::Ad);
    ASSERT_NE(ad, nullptr);
    // Read from the item, so the test holds whatever reward the catalogue sets.
    const int reward = ad->ItemData()->RewardCoins();
    const int coins = GlobalGameData::CoinsCount();

    // closed before its reward: nothing
    ASSERT_TRUE(Tap(ad->btn.Get()));
    ASSERT_TRUE(RunUntil([] { return eng::LocalAdNetworkControls::CurrentShow().active; }));
    Seconds(1);
    eng::LocalAdNetworkControls::UserClose();
    ASSERT_TRUE(RunUntil([] { return !Shop()->Busy(); }));
    // Leaves time for a credit that should not come.
    Seconds(2);
    EXPECT_EQ(GlobalGameData::CoinsCount(), coins);

    // "learn more", then closed early: reported as Clicked, which pays
    ASSERT_TRUE(RunUntil([] { return eng::AdNetworkAgent::IsRewardedVideoAvailable(); }));
    // The wait above is needed because the first view used up an ad, and another must be ready
    // before this tap.
    ASSERT_TRUE(Tap(ad->btn.Get()));
    ASSERT_TRUE(RunUntil([] { return eng::LocalAdNetworkControls::CurrentShow().active; }));
    Seconds(1);
    // The only step that differs from the first view, so the reward that follows is owed to the
    // click.
    eng::LocalAdNetworkControls::UserLearnMore();
    Frames(5);
    eng::LocalAdNetworkControls::UserClose();
    ASSERT_TRUE(RunUntil([&] { return GlobalGameData::CoinsCount() == coins + reward; }, 10));
}

TEST_F(PurchasesTest, ACoinPurchaseWithoutTheCoinsOpensTheShopAndReportsNoShopBuy)
{
    SavedAtLevel(3);
    LaunchToMenu();
    // Emptied after the launch, so the purchase below cannot be paid for.
    GlobalGameData::SetCoinsCount(0);
    ASSERT_TRUE(Tap(UIManager::GetLifePanel()->plusBtn.Get()));
    LifeRefillScreen* refill = UIManager::instance->lifeRefillScreenUI.Get();
    // Filled in by the wait below, which looks again each time it is evaluated until an element's
    // buy button is live and the refill screen has opened.
    LifeHintsShopElement* element = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        for (auto& e : refill->elements)
            if (e && e->gameObject()->activeInHierarchy() && Live(e->buyBtn.Get()))
                element = e.Get();
        return element && Opened(refill, element->buyBtn.Get());
    }));
    ASSERT_TRUE(Tap(element->buyBtn.Get()));
    ASSERT_TRUE(RunUntil([] { return ShopOpen(); }));
    EXPECT_EQ(events.Count("shop_open"), 1);
    // Being sent to the shop is not a purchase, so only shop_open may be counted.
    EXPECT_EQ(events.Count("shop_buy"), 0);
    // closing the shop brings the refill screen back
    ASSERT_TRUE(Tap(Shop()->closeBtn.Get()));
    ASSERT_TRUE(RunUntil([&] { return refill->gameObject()->activeSelf() && !Shop()->gameObject()->activeSelf(); }));
}

TEST_F(PurchasesTest, APackPaidWhileThePaymentWasPendingIsCreditedAtTheNextLaunchWithoutRevenue)
{
    // Set before the launch, so the store holds the payment back from the first purchase on.
    eng::PlatformSettings::ApplyOverride("store.pending", "true");
    SavedAtLevel(3);
    LaunchToMenu();
    OpenShop();
    const int coins = GlobalGameData::CoinsCount();
    ASSERT_TRUE(Tap(ItemOfType(PurchaseStoreProductTypes::Standard, 0)->btn.Get()));
    ASSERT_TRUE(RunUntil(SheetAsks));
    ASSERT_TRUE(Tap(Sheet()->buyBtn.Get()));
    // Instead of closing, the sheet moves on from the choice to a message, which has to be
    // dismissed with its own button.
    ASSERT_TRUE(RunUntil([] { return LocalStoreControls::Sheet().phase == LocalStoreControls::SheetPhase::Message; }));
    Frames(20);
    Save("store_sheet_pending");
    ASSERT_TRUE(Tap(Sheet()->okBtn.Get()));
    ASSERT_TRUE(RunUntil([] { return !Shop()->Busy(); }));
    EXPECT_EQ(GlobalGameData::CoinsCount(), coins);
    // Puts the balance on disk, so that the credit after the relaunch is measured from the same
    // number.
    GlobalGameData::SaveImportant();

    Relaunch(false);
    ASSERT_TRUE(RunUntil([] { return MenuLive() && StorePurchaser::IsInitialized(); }));
    // The first standard pack, item_1, is worth 500 coins.
    ASSERT_TRUE(RunUntil([&] { return GlobalGameData::CoinsCount() == coins + 500; }, 5));
    Frames(10);
    // The relaunch cleared the event list, so these zeros concern the credit just made, which must
    // not look like a new sale.
    EXPECT_EQ(events.Count("app_revenue"), 0);
    EXPECT_EQ(events.Count("inapp_purchase_completed"), 0);
    // credited once: the store was told, and a third launch brings nothing more
    GlobalGameData::SaveImportant();
    Relaunch(false);
    ASSERT_TRUE(RunUntil([] { return MenuLive() && StorePurchaser::IsInitialized(); }));
    Seconds(1);
    EXPECT_EQ(GlobalGameData::CoinsCount(), coins + 500);
}

TEST_F(PurchasesTest, TheBotBuysACoinPackAndTheAdRemovalThroughTheSheetAndPlaysOnWithoutAds)
{
    SavedAtLevel(8);
    Launch();
    Autoplay* bot = Autoplay::Attach(1000, 5);
    bot->idleChance = 0.0;
    Frames(2);
    // Answers the store's sheet for the bot, which plays on its own.
    eng::StoreAutoBuyer::Attach(5, 0.0);  // this player never changes their mind at the sheet
    int sheets = 0;
    bool sheetWasUp = false;
    int interstitialsAfterNoAds = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Counts sheets and not frames: only the change from closed to open adds one, so a
            // sheet that stays up for forty frames counts once.
            const bool up = LocalStoreControls::SheetOpen();
            sheets += up && !sheetWasUp;
            sheetWasUp = up;
            const eng::LocalAdNetworkControls::ShowState show = eng::LocalAdNetworkControls::CurrentShow();
            // Adds one for each check that finds such an ad showing, so the figure is no count of
            // ads; only zero is meaningful.
            if (show.active && show.unit == eng::AdNetworkUnit::Interstitial && StorePurchaser::ProductIsPurchased("no_ads"))
                ++interstitialsAfterNoAds;
            return bot->played >= 3;
        },
        1800.0f));
    EXPECT_GE(sheets, 2);
    EXPECT_TRUE(StorePurchaser::ProductIsPurchased("no_ads"));
    // One for the coin pack and one for the ad removal. Sheets may be more than two, but completed
    // purchases may not.
    EXPECT_EQ(events.Count("inapp_purchase_completed"), 2);
    EXPECT_EQ(interstitialsAfterNoAds, 0);
    EXPECT_FALSE(eng::LocalAdNetworkControls::BannerVisible());
    EXPECT_FALSE(AdsManager::AdIsReady(PlacementId::game_next_level));
}

TEST_F(PurchasesTest, APackPaidJustBeforeTheAppEndsIsCreditedAtTheNextLaunchAndOnlyOnce)
{
    SavedAtLevel(8);
    LaunchToMenu();
    OpenShop();
    const int coins = GlobalGameData::CoinsCount();
    ASSERT_TRUE(Tap(ItemOfType(PurchaseStoreProductTypes::Standard, 1)->btn.Get()));
    ASSERT_TRUE(RunUntil(SheetAsks));
    ASSERT_TRUE(Tap(Sheet()->buyBtn.Get()));
    // the store has been told the purchase is complete; the coins are still flying to the panel
    ASSERT_TRUE(RunUntil([] { return Confirmations("item_2") == 1; }, 5));
    // This is the gap under test: the store considers the purchase finished, while the balance
    // does not yet include it.
    EXPECT_EQ(GlobalGameData::CoinsCount(), coins);
    EXPECT_TRUE(Shop()->Busy());

    Relaunch(false);  // the app ends in the flight
    ASSERT_TRUE(RunUntil([&] { return MenuLive() && GlobalGameData::CoinsCount() == coins + 1200; }, 10));
    // No explicit save comes before this, so the game itself must have recorded the credit, or the
    // coins would be missing or paid again.
    Relaunch(false);
    ASSERT_TRUE(RunUntil([] { return MenuLive() && StorePurchaser::IsInitialized(); }));
    Seconds(1);
    EXPECT_EQ(GlobalGameData::CoinsCount(), coins + 1200);
}

TEST_F(PurchasesTest, AReceiptPutBackIntoTheStoresFileNeverPaysTwiceAndOneItNeverIssuedPaysNothing)
{
    SavedAtLevel(3);
    LaunchToMenu();
    const int coins = GlobalGameData::CoinsCount();
    // A genuine receipt for the same product and transaction as the entry, so the next launch pays
    // it: 15000 coins for item_5.
    const eng::StoreFile::Pending paid{"item_5", "GPA.scenario-1", StoreReceipt("item_5", "GPA.scenario-1"), ""};
    AddPendingToStore(paid);
    Relaunch(false);
    ASSERT_TRUE(RunUntil([&] { return MenuLive() && GlobalGameData::CoinsCount() == coins + 15000; }, 10));

    // Three entries that must not pay: the receipt already credited, one with neither transaction
    // nor receipt, and one with an invented transaction and no receipt.
    AddPendingToStore(paid);
    AddPendingToStore({"item_5", "", "", ""});
    AddPendingToStore({"item_4", "GPA.made-up", "", ""});
    Relaunch(false);
    ASSERT_TRUE(RunUntil([] { return MenuLive() && StorePurchaser::IsInitialized(); }));
    Seconds(2);
    EXPECT_EQ(GlobalGameData::CoinsCount(), coins + 15000);
    // The refused entries must also be gone from the store's file, so that they do not come up
    // again at each launch.
    EXPECT_TRUE(eng::StoreFile::Load().pending.empty());
}

TEST_F(PurchasesTest, ABoughtOfferDoesNotComeBackWhenTheStoreStartsBeforeTheCatalogue)
{
    SavedAtLevel(8);
    LaunchToMenu();
    OpenShop();
    ShopScreenItemAbstract* offer = ItemOfType(PurchaseStoreProductTypes::Offer);
    ASSERT_TRUE(offer && offer->gameObject()->activeSelf());
    ASSERT_TRUE(Tap(offer->btn.Get()));
    ASSERT_TRUE(RunUntil(SheetAsks));
    ASSERT_TRUE(Tap(Sheet()->buyBtn.Get()));
    ASSERT_TRUE(RunUntil([] { return !Shop()->Busy(); }, 10));
    EXPECT_FALSE(offer->gameObject()->activeSelf());

    // Only the relaunched store answers without delay, which lets it start ahead of the catalogue;
    // the purchase above was made at the usual latency.
    storeLatency = "0";
    Relaunch(false);
    ASSERT_TRUE(RunUntil([] { return MenuLive() && StorePurchaser::IsInitialized(); }));
    OpenShop();
    // Fetched again because the relaunch destroyed the shop the old pointer belonged to.
    offer = ItemOfType(PurchaseStoreProductTypes::Offer);
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(offer->gameObject()->activeSelf());
}

TEST_F(PurchasesTest, AnOfferPaidWhilePendingIsHiddenInTheSessionThatCreditsIt)
{
    eng::PlatformSettings::ApplyOverride("store.pending", "true");
    SavedAtLevel(8);
    LaunchToMenu();
    OpenShop();
    const int coins = GlobalGameData::CoinsCount();
    ASSERT_TRUE(Tap(ItemOfType(PurchaseStoreProductTypes::Offer)->btn.Get()));
    ASSERT_TRUE(RunUntil(SheetAsks));
    ASSERT_TRUE(Tap(Sheet()->buyBtn.Get()));
    ASSERT_TRUE(RunUntil([] { return LocalStoreControls::Sheet().phase == LocalStoreControls::SheetPhase::Message; }));
    ASSERT_TRUE(Tap(Sheet()->okBtn.Get()));
    ASSERT_TRUE(RunUntil([] { return !Shop()->Busy(); }));

    Relaunch(false);
    // The offer's 3000 coins arrive in this session, and the shop opened next must already treat
    // it as owned, without another restart.
    ASSERT_TRUE(RunUntil([&] { return MenuLive() && GlobalGameData::CoinsCount() == coins + 3000; }, 10));
    OpenShop();
    ShopScreenItemAbstract* offer = ItemOfType(PurchaseStoreProductTypes::Offer);
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(offer->gameObject()->activeSelf());
}

TEST_F(PurchasesTest, AStoreThatCannotStartSaysSoWhereThePricesGoAndShowsThemOnceItStarts)
{
    eng::PlatformSettings::ApplyOverride("store.init_failures", "5");
    SavedAtLevel(3);
    // LaunchToMenu() would wait for a store that is not going to start.
    Launch();
    ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
    Seconds(6);  // five attempts, all failing
    ASSERT_FALSE(StorePurchaser::IsInitialized());
    OpenShop();
    Save("shop_store_unavailable");
    ShopScreenItemAbstract* pack = ItemOfType(PurchaseStoreProductTypes::Standard, 0);
    ShopScreenItemAbstract* offer = ItemOfType(PurchaseStoreProductTypes::Offer);
    ASSERT_TRUE(pack && offer);
    // The notice has to be in view as well as set, on the offer as on an ordinary pack.
    for (ShopScreenItemAbstract* item : {pack, offer}) {
        EXPECT_EQ(item->priceText->text(), "Store unavailable") << item->id;
        EXPECT_TRUE(item->priceText->gameObject()->activeInHierarchy()) << item->id;
    }

    // Raised by hand in place of a returning connection. The five failures have been used up, so
    // this attempt gets through.
    InternetChecker::OnInternetAvailableEvent.Invoke();  // the retry succeeds
    ASSERT_TRUE(RunUntil([] { return StorePurchaser::IsInitialized(); }));
    Frames(2);
    // The same item in the shop that stayed open: the price must replace the notice without the
    // shop being reopened.
    EXPECT_EQ(pack->priceText->text(), "$0.99");
}

} // namespace
