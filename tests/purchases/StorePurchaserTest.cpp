/*
 * Drives the purchaser from the buy request to the saved flags, the state events and the analytics
 * records, while settings decide how the local store answers. A test that needs other settings
 * fills mSettings and calls NewProcess, because they are applied during the launch. It then waits
 * for the store and buys through BuyAndAnswer, or step by step where it must look in between. A
 * relaunch keeps the data folder but clears the captured events, so checks on mSink cover the
 * current launch, while the saved flags and files carry over.
 */
#include "PurchasesWorld.h"

#include "core/GlobalGameData.h"
#include "core/InternetChecker.h"

#include "analytics/adstargeting/AttributionController.h"
#include "engine/sdk/local/store/LocalStoreControls.h"
#include "engine/core/Paths.h"
#include "engine/sdk/local/store/StoreFile.h"

#include <nlohmann/json.hpp>

#include <fstream>

using namespace purchasestest;
using eng::PlayerPrefs;
using eng::StoreAgent;
using eng::LocalStoreControls;

namespace {

// Reads the saved preference itself, not the purchaser's view of it. A missing key and a stored 0
// both give 0, so a test that must prove a deletion uses HasKey instead.
int Flag(const std::string& id)
{
    return PlayerPrefs::GetInt("seekcozy_purchased_" + id, 0);
}

class StorePurchaserTest : public PurchasesWorld {};

TEST(StorePurchaserTitles, TheProductNameIsTheTitleCutBeforeItsFirstBracketAndTrimmed)
{
    // The cut comes first and the trim second: "Pack (big) (seekcozy)" is cut to "Pack " and then
    // trimmed to "Pack". The tab case shows that trimming covers more than spaces, and a title
    // that opens with a bracket leaves an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"1000 Coins (Game)", "1000 Coins"},
        {"1000 Coins (seekcozy)", "1000 Coins"},
        {"  Remove Ads  ", "Remove Ads"},
        {"Pack (big) (seekcozy)", "Pack"},
        {"Coins\t(x)", "Coins"},
        {"(seekcozy)", ""},
        {"", ""},
    };
    for (const auto& [title, name] : cases)
        EXPECT_EQ(StorePurchaser::ProductNameFromTitle(title), name) << title;
}

TEST_F(StorePurchaserTest, APurchaseThatCannotStartAnswersFalseAtOnceAndSendsNothing)
{
    // not initialised yet
    bool answered = false, result = true;
    // No frame runs between the call and the checks, so the callback must be called inside
    // buyItem. result starts as true, so a false can only have come from the callback.
    Purchaser()->buyItem("item_1", [&](bool ok) { answered = true; result = ok; });
    EXPECT_TRUE(answered);
    EXPECT_FALSE(result);

    ASSERT_TRUE(InitialisedStore());
    for (const char* id : {"item_9", "gold"}) {
        answered = false;
        Purchaser()->buyItem(id, [&](bool ok) { answered = true; result = ok; });
        EXPECT_TRUE(answered && !result) << id;
    }
    // one purchase at a time: the second request is refused while the sheet of the first is up
    Purchaser()->buyItem("item_1", nullptr);
    // Reset because the refusals above left it true.
    answered = false;
    Purchaser()->buyItem("item_2", [&](bool ok) { answered = true; result = ok; });
    EXPECT_TRUE(answered && !result);
    // 0.2 s is 12 frames, enough for the events to reach the sink. The single started event then
    // belongs to item_1 and shows that none of the refused requests sent one.
    Run(0.2);
    EXPECT_EQ(CountCalls("InitiatePurchase(item_1)"), 1);
    EXPECT_EQ(CountCalls("InitiatePurchase(item_2)"), 0);
    EXPECT_EQ(mSink.Named("inapp_purchase_started").size(), 1u);
}

TEST_F(StorePurchaserTest, ANotForSaleProductIsRefusedLikeAnUnknownOne)
{
    // Overrides are applied after the settings files, so this value wins over the shipped one once
    // NewProcess has launched again.
    mSettings = {{"store.products.item_5.available", "false"}};
    NewProcess();
    ASSERT_TRUE(InitialisedStore());
    bool answered = false, result = true;
    Purchaser()->buyItem("item_5", [&](bool ok) { answered = true; result = ok; });
    EXPECT_TRUE(answered && !result);
    // The refusal has to come before the store is asked at all.
    EXPECT_EQ(CountCalls("InitiatePurchase(item_5)"), 0);
}

TEST_F(StorePurchaserTest, BuyingItem2SetsItsFlagAndTheAdRemovalFlagAndReportsTheRevenueOnce)
{
    ASSERT_TRUE(InitialisedStore());
    std::vector<StorePurchaser::PurchaseStates> states;
    std::vector<std::string> purchased;
    // Both listeners are added after initialisation and before the purchase, so the lists hold
    // what this purchase raises, in order.
    StorePurchaser::OnPurchaseStateChangedEvent.Add(this, [&](StorePurchaser::PurchaseStates s) { states.push_back(s); });
    StorePurchaser::OnProductPurchasedEvent.Add(this, [&](const std::string& id) { purchased.push_back(id); });

    auto answer = std::make_shared<int>(-1);
    Purchaser()->buyItem("item_2", [answer](bool ok) { *answer = ok ? 1 : 0; });
    // The state must change within buyItem itself, before a frame has run; this is what lets a
    // second request be refused at once.
    EXPECT_TRUE(StorePurchaser::PaymentInProgress());
    ASSERT_TRUE(RunUntil([] { return LocalStoreControls::SheetOpen(); }));
    LocalStoreControls::UserBuy();
    ASSERT_TRUE(RunUntil([&] { return *answer >= 0; }));
    Run(0.1);

    EXPECT_EQ(*answer, 1);
    EXPECT_FALSE(StorePurchaser::PaymentInProgress());
    EXPECT_EQ(Flag("item_2"), 1);
    // Buying item_2 also sets the no_ads flag, yet the purchase event below is raised for item_2
    // alone.
    EXPECT_EQ(Flag("no_ads"), 1);
    EXPECT_EQ(purchased, std::vector<std::string>{"item_2"});
    EXPECT_EQ(states, (std::vector<StorePurchaser::PurchaseStates>{StorePurchaser::PurchaseStates::InProcess,
                                                                      StorePurchaser::PurchaseStates::None}));
    const auto started = mSink.Named("inapp_purchase_started");
    const auto completed = mSink.Named("inapp_purchase_completed");
    const auto revenue = mSink.Named("app_revenue");
    // The sizes are asserted, not just expected, because the lines below index the first element.
    ASSERT_EQ(started.size(), 1u);
    ASSERT_EQ(completed.size(), 1u);
    ASSERT_EQ(revenue.size(), 1u);
    // The event carries the readable product name in lower case, not the store id item_2.
    EXPECT_EQ(completed[0].Text("product_id"), "1200 coins");
    EXPECT_EQ(completed[0].Text("currency"), "usd");
    EXPECT_EQ(completed[0].Text("screen_name"), "shop");
    // rfind with position 0 looks only at the start of the text, so a result of 0 means it begins
    // with "GPA.".
    EXPECT_EQ(completed[0].Text("receipt_number").rfind("GPA.", 0), 0u);
    EXPECT_EQ(revenue[0].Text("currency"), "usd");
    // the store is told once the coins are granted, so the purchase is not offered again at launch
    EXPECT_EQ(CountCalls("ConfirmPendingPurchase(item_2)"), 1);
    EXPECT_TRUE(eng::StoreFile::Load().pending.empty());
}

TEST_F(StorePurchaserTest, AfterItem2AdsStayOffOfflineAndComeBackOnceTheStoreShowsNoAdRemovalReceipt)
{
    ASSERT_TRUE(InitialisedStore());
    ASSERT_EQ(BuyAndAnswer("item_2"), 1);

    eng::PlatformSettings::SetOffline(true);
    NewProcess();
    // The relaunch resets the static state and loads the settings again, so the switch is set once
    // more before the purchaser is created.
    eng::PlatformSettings::SetOffline(true);
    Purchaser();
    Run(6);  // five attempts a second apart, all failing
    EXPECT_FALSE(StorePurchaser::IsInitialized());
    EXPECT_EQ(CountCalls("Initialize"), 5);
    // With the store out of reach the saved flag decides, so a paying player keeps ads off while
    // offline.
    EXPECT_TRUE(GlobalGameData::NoAdsIsPurchased());

    eng::PlatformSettings::SetOffline(false);
    // The event is raised by hand and makes the purchaser try again. Once the store answers, its
    // receipts overrule the saved flag: item_2 leaves no ad removal receipt behind, so the key is
    // deleted.
    InternetChecker::OnInternetAvailableEvent.Invoke();
    ASSERT_TRUE(RunUntil([] { return StorePurchaser::IsInitialized(); }));
    EXPECT_FALSE(GlobalGameData::NoAdsIsPurchased());
    EXPECT_FALSE(PlayerPrefs::HasKey("seekcozy_purchased_no_ads"));
    // and the deletion was saved
    PlayerPrefs::Reload();
    // Reload reads the saved preferences again, so a deletion made only in memory would bring the
    // key back here.
    EXPECT_FALSE(PlayerPrefs::HasKey("seekcozy_purchased_no_ads"));
}

TEST_F(StorePurchaserTest, InitialisationTriesFiveTimesThenOnceEachTimeTheInternetComesBack)
{
    // Seven failures use up the five attempts at start-up and the first two retries, so attempt 8
    // is the first to succeed.
    mSettings = {{"store.init_failures", "7"}};
    NewProcess();
    bool result = true;
    int completions = 0;
    Purchaser()->Init([&](bool ok) { result = ok; ++completions; });
    Run(6);
    EXPECT_EQ(CountCalls("Initialize"), 5);
    // The callback answers once for the whole series of five, not once per attempt.
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(result);
    // Each pass raises the event twice but may add only one call: the count goes 5, 6, 7, 8, and
    // the last pass initialises the store.
    for (int attempt = 6; attempt <= 8; ++attempt) {
        InternetChecker::OnInternetAvailableEvent.Invoke();
        InternetChecker::OnInternetAvailableEvent.Invoke();  // a retry already running is not doubled
        Run(0.2);
        EXPECT_EQ(CountCalls("Initialize"), attempt);
    }
    EXPECT_TRUE(StorePurchaser::IsInitialized());
    // With the store ready, a returning connection must not start another attempt, so the count
    // stays at 8.
    InternetChecker::OnInternetAvailableEvent.Invoke();
    Run(0.2);
    EXPECT_EQ(CountCalls("Initialize"), 8);
}

TEST_F(StorePurchaserTest, APurchasePendingFromAnEarlierRunGrantsOwnershipAndTheEventButNoRevenue)
{
    // The store leaves the payment open, so the purchase is answered false and reported as failed,
    // and nothing is granted yet.
    mSettings = {{"store.pending", "true"}};
    NewProcess();
    ASSERT_TRUE(InitialisedStore());
    EXPECT_EQ(BuyAndAnswer("no_ads"), 0);
    const auto failed = mSink.Named("inapp_purchase_failed");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].Text("fail_reason"), "paymentpending");
    EXPECT_EQ(Flag("no_ads"), 0);

    // Without the setting the payment can complete in the next launch, which finds it in the kept
    // data folder.
    mSettings.clear();
    NewProcess();
    std::vector<std::string> purchased;
    // The listener is added before the store initialises, since the pending purchase is delivered
    // without a new request and could otherwise be missed.
    StorePurchaser::OnProductPurchasedEvent.Add(this, [&](const std::string& id) { purchased.push_back(id); });
    ASSERT_TRUE(InitialisedStore());
    ASSERT_TRUE(RunUntil([&] { return !purchased.empty(); }));
    Run(0.2);
    EXPECT_EQ(purchased, std::vector<std::string>{"no_ads"});
    EXPECT_EQ(Flag("no_ads"), 1);
    EXPECT_TRUE(StorePurchaser::ProductIsPurchased("no_ads"));
    // The relaunch emptied the sink, so these checks speak for this launch: ownership and the
    // purchase event arrive, but no revenue or completed record.
    EXPECT_TRUE(mSink.Named("app_revenue").empty());
    EXPECT_TRUE(mSink.Named("inapp_purchase_completed").empty());

    // owned for good: a third launch finds it again without asking the player
    NewProcess();
    ASSERT_TRUE(InitialisedStore());
    EXPECT_TRUE(StorePurchaser::ProductIsPurchased("no_ads"));
}

struct FailureCase {
    const char* name;
    // Overrides applied at the relaunch to make the store fail; empty when the player's own choice
    // ends the purchase.
    std::vector<std::pair<std::string, std::string>> settings;
    // True answers the sheet with Buy, false with Cancel.
    bool pressBuy;
    // The one analytics event expected for the outcome; the test requires the opposite one of the
    // pair to be absent.
    const char* reportedAs;
    const char* reason;  // fail_reason of a failed report (the events carry their texts in lower case)
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class StorePurchaserFailures : public StorePurchaserTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(StorePurchaserFailures, ACancelledPurchaseIsReportedCancelledAndEveryOtherFailureFailed)
{
    mSettings = GetParam().settings;
    NewProcess();
    ASSERT_TRUE(InitialisedStore());
    // BuyAndAnswer also dismisses a message sheet if the store shows one, so cases with and
    // without a message share this line.
    EXPECT_EQ(BuyAndAnswer("item_3", GetParam().pressBuy), 0);
    const std::string other =
        std::string(GetParam().reportedAs) == "inapp_purchase_cancelled" ? "inapp_purchase_failed" : "inapp_purchase_cancelled";
    const auto reported = mSink.Named(GetParam().reportedAs);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_TRUE(mSink.Named(other).empty());
    // An empty reason means the case expects none, and the check is skipped.
    if (GetParam().reason[0]) {
        EXPECT_EQ(reported[0].Text("fail_reason"), GetParam().reason);
    }
    EXPECT_EQ(reported[0].Text("product_id"), "2600 coins");
    EXPECT_EQ(Flag("item_3"), 0);
    EXPECT_EQ(Flag("no_ads"), 0);
    EXPECT_FALSE(StorePurchaser::PaymentInProgress());
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, StorePurchaserFailures,
    testing::Values(FailureCase{"Cancelled", {}, false, "inapp_purchase_cancelled", ""},
                    FailureCase{"Declined", {{"store.decline", "true"}}, true, "inapp_purchase_failed", "paymentdeclined"},
                    FailureCase{"NetworkError", {{"store.network_error", "true"}}, true, "inapp_purchase_failed", "networkerror"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// One store setting, as key and value, that makes the receipt wrong in one respect.
struct ForgeryCase {
    const char* name;
    const char* key;
    const char* value;
};

void PrintTo(const ForgeryCase& c, std::ostream* os) { *os << c.name; }

class StorePurchaserForgeries : public StorePurchaserTest, public testing::WithParamInterface<ForgeryCase> {};

TEST_P(StorePurchaserForgeries, AForgedOrForeignReceiptIsRefusedAndNothingIsGranted)
{
    mSettings = {{GetParam().key, GetParam().value}};
    NewProcess();
    ASSERT_TRUE(InitialisedStore());
    std::vector<std::string> purchased;
    // Listening from before the purchase proves that no grant was announced, not merely that no
    // flag was saved.
    StorePurchaser::OnProductPurchasedEvent.Add(this, [&](const std::string& id) { purchased.push_back(id); });
    EXPECT_EQ(BuyAndAnswer("no_ads"), 0);
    EXPECT_TRUE(purchased.empty());
    EXPECT_EQ(Flag("no_ads"), 0);
    EXPECT_TRUE(mSink.Named("inapp_purchase_completed").empty());
    EXPECT_TRUE(mSink.Named("app_revenue").empty());
    // the store holds a receipt, but it proves nothing
    EXPECT_FALSE(StorePurchaser::ProductIsPurchased("no_ads"));
    EXPECT_FALSE(StorePurchaser::PaymentInProgress());
    // the transaction is closed all the same
    EXPECT_EQ(CountCalls("ConfirmPendingPurchase(no_ads)"), 1);
}

// The first three cases vary the kind of forgery through one setting; the last leaves forging off
// and changes the bundle id the store uses. All four press Buy and must end the same way.
INSTANTIATE_TEST_SUITE_P(
    Receipts, StorePurchaserForgeries,
    testing::Values(ForgeryCase{"SignedByAnotherKey", "store.forge_receipt", "signature"},
                    ForgeryCase{"ForAnotherProduct", "store.forge_receipt", "product"},
                    ForgeryCase{"ForAnotherApp", "store.forge_receipt", "bundle"},
                    ForgeryCase{"TheStoreNamesAnotherApp", "store.bundle_id", "com.example.another_app"}),
    [](const testing::TestParamInfo<ForgeryCase>& info) { return std::string(info.param.name); });

TEST_F(StorePurchaserTest, ThePriceReadsErrorUntilTheStoreIsInitialised)
{
    mSettings = {{"store.products.item_4.currency", "EUR"}};
    NewProcess();
    Purchaser();
    // The purchaser exists but no frame has run, so the store cannot be ready yet.
    EXPECT_EQ(StorePurchaser::GetProductMetadataForBundlePriceString("item_1"), "[error]");
    ASSERT_TRUE(InitialisedStore());
    EXPECT_EQ(StorePurchaser::GetProductMetadataForBundlePriceString("item_1"), "$0.99");
    // The euro override shows the other price form: the currency code and a space in place of the
    // dollar sign. An unknown id keeps reading "[error]" even when the store is ready.
    EXPECT_EQ(StorePurchaser::GetProductMetadataForBundlePriceString("item_4"), "EUR 8.99");
    EXPECT_EQ(StorePurchaser::GetProductMetadataForBundlePriceString("item_9"), "[error]");
}

TEST_F(StorePurchaserTest, RestoreOffersTheOwnedAdRemovalAgainAndAnswersFalseWithoutAStore)
{
    bool result = true;
    // Before the store is ready the answer must come within the call, as no frame runs before the
    // check.
    Purchaser()->RestoreTransactions([&](bool ok) { result = ok; });
    EXPECT_FALSE(result);

    ASSERT_TRUE(InitialisedStore());
    ASSERT_EQ(BuyAndAnswer("no_ads"), 1);
    // The relaunch separates the restore from the purchase: the sink is empty again and the
    // purchase's own event is past.
    NewProcess();
    ASSERT_TRUE(InitialisedStore());
    int events = 0;
    // Added after initialisation, so it counts what the restore raises, and only for no_ads.
    StorePurchaser::OnProductPurchasedEvent.Add(
        this, [&](const std::string& id) { events += static_cast<int>(id == "no_ads"); });
    int answers = 0;
    Purchaser()->RestoreTransactions([&](bool ok) { result = ok; ++answers; });
    ASSERT_TRUE(RunUntil([&] { return answers == 1; }));
    EXPECT_TRUE(result);
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(mSink.Named("app_revenue").empty());
}

} // namespace

// A purchase paid in this run goes to the attribution SDK with its price in decimal text; one
// finished from an earlier run's pending payment does not.
TEST_F(StorePurchaserTest, APurchaseOfThisRunIsSentToAttributionWithItsDecimalPrice)
{
    // Reads the file afresh on each call, one JSON object per line. If the file does not exist,
    // the loop never runs and the list is empty.
    const auto attributionLines = [] {
        std::vector<nlohmann::json> lines;
        std::ifstream in(eng::Paths::DataDir() + "/analytics/attribution.jsonl");
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    };
    ASSERT_TRUE(InitialisedStore());
    AttributionController::StartSDK();
    Run(0.1);
    ASSERT_EQ(BuyAndAnswer("item_2"), 1);
    auto lines = attributionLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "inapp_purchase_completed");
    // The whole object is compared, so an extra key would fail too. The values are all text, and
    // the currency is in upper case here, unlike "usd" in the game events.
    EXPECT_EQ(lines[0]["values"], (nlohmann::json{{"af_currency", "USD"}, {"af_quantity", "1"}, {"af_revenue", "1.99"}}));

    mSettings = {{"store.pending", "true"}};
    NewProcess();
    ASSERT_TRUE(InitialisedStore());
    EXPECT_EQ(BuyAndAnswer("item_3"), 0);
    mSettings.clear();
    NewProcess();
    // Started again in this launch, so the missing second line cannot be put down to an idle SDK.
    AttributionController::StartSDK();
    std::vector<std::string> purchased;
    StorePurchaser::OnProductPurchasedEvent.Add(this, [&](const std::string& id) { purchased.push_back(id); });
    ASSERT_TRUE(InitialisedStore());
    ASSERT_TRUE(RunUntil([&] { return !purchased.empty(); }));
    Run(0.2);
    // The file lies in the data folder and outlives relaunches, so the count covers all three
    // launches: the one line is still that of item_2.
    EXPECT_EQ(attributionLines().size(), 1u) << "the earlier run's payment is not attributed again";
}
