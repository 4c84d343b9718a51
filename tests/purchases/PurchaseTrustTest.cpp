// What a kill, a damaged file or a curious player with a text editor must not change about money: a
// transaction pays once, a record the store never made pays nothing, the keys the game trusts are the
// build's, and an owned ad removal survives a store that lost its records.
#include "PurchasesWorld.h"

#include "purchases/PurchaseLedger.h"
#include "purchases/PurchaseReceiptCopies.h"

#include "engine/sdk/local/store/LocalStoreControls.h"
#include "engine/core/LogCapture.h"
#include "engine/sdk/local/store/StoreFile.h"
#include "engine/sdk/local/store/StoreReceiptIssuer.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

using namespace purchasestest;
using eng::PlayerPrefs;
using eng::StoreAgent;
using eng::LocalStoreControls;
using eng::StoreFile;
using eng::StoreReceiptForgery;
using eng::StoreReceiptIssuer;

namespace {

constexpr const char* kBundle = "com.quillmoss.seekcozy";
// A key pair of the player's own making.
constexpr const char* kPlayerSeed = "0f1e2d3c4b5a69788796a5b4c3d2e1f00112233445566778899aabbccddeeff0";
constexpr const char* kPlayerPublic = "d1890ecc5facb40434b4cd6f683a28c66cb176f5b85c17fec42715cd45ffacef";

int Flag(const std::string& id)
{
    return PlayerPrefs::GetInt("seekcozy_purchased_" + id, 0);
}

// A receipt as the store itself issues it (the tests stand in for an earlier run of the store).
std::string StoreReceipt(const std::string& product, const std::string& transaction)
{
    return StoreReceiptIssuer(SEEKCOZY_TEST_STORE_SIGNING_SEED).Issue(product, kBundle, transaction, 1, StoreReceiptForgery::None);
}

std::string PlayerReceipt(const std::string& product, const std::string& transaction)
{
    return StoreReceiptIssuer(kPlayerSeed).Issue(product, kBundle, transaction, 1, StoreReceiptForgery::None);
}

void AddPending(const StoreFile::Pending& pending)
{
    StoreFile file = StoreFile::Load();
    file.pending.push_back(pending);
    ASSERT_TRUE(file.Save());
}

class PurchaseTrustTest : public PurchasesWorld {
protected:
    // Launches again and lets the store offer what it holds; the products it delivered as purchased.
    std::vector<std::string> RelaunchAndCollect()
    {
        NewProcess();
        std::vector<std::string> purchased;
        StorePurchaser::OnProductPurchasedEvent.Add(this, [&purchased](const std::string& id) { purchased.push_back(id); });
        EXPECT_TRUE(InitialisedStore());
        Run(0.3);
        StorePurchaser::OnProductPurchasedEvent.Remove(this);
        return purchased;
    }
};

TEST_F(PurchaseTrustTest, ATransactionIsPaidOnceHoweverOftenTheStoreOffersIt)
{
    const StoreFile::Pending paid{"item_5", "GPA.trust-1", StoreReceipt("item_5", "GPA.trust-1"), ""};
    AddPending(paid);
    EXPECT_EQ(RelaunchAndCollect(), std::vector<std::string>{"item_5"});
    auto entries = PurchaseLedger::Load().Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].transactionId, "GPA.trust-1");
    EXPECT_EQ(entries[0].productId, "item_5");
    EXPECT_TRUE(StoreFile::Load().pending.empty()) << "the store was told";

    // the same receipt put back (or a kill between the credit and the store being told): confirmed, not paid
    AddPending(paid);
    EXPECT_TRUE(RelaunchAndCollect().empty());
    EXPECT_EQ(PurchaseLedger::Load().Entries().size(), 1u);
    EXPECT_TRUE(StoreFile::Load().pending.empty());
}

struct UnrecordedCase {
    const char* name;
    StoreFile::Pending pending;
};

void PrintTo(const UnrecordedCase& c, std::ostream* os) { *os << c.name; }

class PurchaseTrustUnrecorded : public PurchaseTrustTest, public testing::WithParamInterface<UnrecordedCase> {};

TEST_P(PurchaseTrustUnrecorded, APendingEntryTheStoreNeverMadePaysNothing)
{
    AddPending(GetParam().pending);
    EXPECT_TRUE(RelaunchAndCollect().empty());
    EXPECT_EQ(Flag("item_5"), 0);
    EXPECT_EQ(Flag("no_ads"), 0);
    EXPECT_TRUE(PurchaseLedger::Load().Entries().empty());
    // and it does not come back at the next launch either
    EXPECT_TRUE(RelaunchAndCollect().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Entries, PurchaseTrustUnrecorded,
    testing::Values(UnrecordedCase{"NoReceiptNoTransaction", {"item_5", "", "", ""}},
                    UnrecordedCase{"NoReceipt", {"item_5", "GPA.made-up", "", ""}},
                    UnrecordedCase{"NoReceiptAndAMadeUpSeal", {"item_5", "GPA.made-up", "", "c2VhbA=="}},
                    UnrecordedCase{"UnsignedReceipt", {"item_5", "GPA.made-up", R"({"payload":"e30=","signature":""})", ""}},
                    UnrecordedCase{"SignedByThePlayer", {"item_5", "GPA.made-up", PlayerReceipt("item_5", "GPA.made-up"), ""}}),
    [](const testing::TestParamInfo<UnrecordedCase>& info) { return std::string(info.param.name); });

TEST_F(PurchaseTrustTest, APaymentThatWasPendingIsPaidOnceWhenTheStoreCompletesIt)
{
    mSettings = {{"store.pending", "true"}};
    NewProcess();
    ASSERT_TRUE(InitialisedStore());
    EXPECT_EQ(BuyAndAnswer("item_3"), 0);
    mSettings.clear();
    EXPECT_EQ(RelaunchAndCollect(), std::vector<std::string>{"item_3"});
    EXPECT_TRUE(RelaunchAndCollect().empty());
    EXPECT_EQ(PurchaseLedger::Load().Entries().size(), 1u);
}

TEST_F(PurchaseTrustTest, TheKeysTheGameTrustsComeWithTheBuildNotFromTheDataFolder)
{
    // the player's own key in the data folder's settings, and receipts signed with it in the store's file
    std::ofstream(mDataDir + "/platform.json")
        << nlohmann::json{{"store", {{"receipt_public_key", kPlayerPublic}, {"signing_seed", kPlayerSeed}}}}.dump();
    {
        StoreFile file = StoreFile::Load();
        file.owned["no_ads"] = PlayerReceipt("no_ads", "GPA.mine-1");
        file.pending.push_back({"item_5", "GPA.mine-2", PlayerReceipt("item_5", "GPA.mine-2"), ""});
        ASSERT_TRUE(file.Save());
    }
    EXPECT_TRUE(RelaunchAndCollect().empty());
    EXPECT_FALSE(StorePurchaser::ProductIsPurchased("no_ads"));
    EXPECT_EQ(Flag("item_5"), 0);
    EXPECT_TRUE(PurchaseLedger::Load().Entries().empty());
    // the store's own receipts still pay
    EXPECT_EQ(BuyAndAnswer("item_1"), 1);
}

TEST(PurchaseTrustContent, NoShippedFileCarriesTheStoresSigningSeed)
{
    const std::string seed = SEEKCOZY_TEST_STORE_SIGNING_SEED;
    ASSERT_EQ(seed.size(), 64u);
    int files = 0;
    for (const std::string& root : {std::string(SEEKCOZY_CONTENT_DIR), std::string(SEEKCOZY_SOURCE_DIR) + "/content/resources"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file() || entry.file_size() > 4UL * 1024 * 1024)
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            ++files;
            EXPECT_EQ(text.str().find(seed), std::string::npos) << entry.path();
        }
    }
    EXPECT_GT(files, 10);
}

TEST_F(PurchaseTrustTest, AnEarlierRunsDeliveryLeavesThePaymentOfThisRunRunning)
{
    ASSERT_TRUE(InitialisedStore());
    ASSERT_EQ(BuyAndAnswer("no_ads"), 1);
    NewProcess();
    ASSERT_TRUE(InitialisedStore());

    auto answer = std::make_shared<int>(-1);
    Purchaser()->buyItem("item_2", [answer](bool ok) { *answer = ok ? 1 : 0; });
    ASSERT_TRUE(RunUntil([] { return LocalStoreControls::SheetOpen(); }));
    // the store offers the owned ad removal again while the sheet for the coins is up
    bool restored = false;
    Purchaser()->RestoreTransactions([&](bool) { restored = true; });
    ASSERT_TRUE(RunUntil([&] { return restored; }));
    EXPECT_TRUE(StorePurchaser::PaymentInProgress());
    EXPECT_EQ(*answer, -1);

    LocalStoreControls::UserBuy();
    ASSERT_TRUE(RunUntil([&] { return *answer >= 0; }));
    Run(0.1);
    EXPECT_EQ(*answer, 1);
    EXPECT_FALSE(StorePurchaser::PaymentInProgress());
    ASSERT_EQ(mSink.Named("app_revenue").size(), 1u) << "only the payment of this run is revenue";
    EXPECT_EQ(mSink.Named("inapp_purchase_completed")[0].Text("product_id"), "1200 coins");
}

TEST_F(PurchaseTrustTest, AStoreThatLostItsRecordsDoesNotTakeThePaidAdRemovalAway)
{
    ASSERT_TRUE(InitialisedStore());
    ASSERT_EQ(BuyAndAnswer("no_ads"), 1);
    EXPECT_FALSE(PurchaseReceiptCopies::Load().Find("no_ads").empty());

    std::ofstream(StoreFile::Path()) << "{\"format\":\"seekcozy-store\",\"owned\":{\"no_ads\":";
    NewProcess();
    ASSERT_TRUE(InitialisedStore());
    EXPECT_TRUE(StorePurchaser::ProductIsPurchased("no_ads"));
    EXPECT_EQ(Flag("no_ads"), 1);
    PlayerPrefs::Reload();
    EXPECT_EQ(Flag("no_ads"), 1);

    // a later launch, the store's file gone for good: the game's copy of the receipt still proves it
    std::filesystem::remove(StoreFile::Path());
    NewProcess();
    ASSERT_TRUE(InitialisedStore());
    EXPECT_TRUE(StorePurchaser::ProductIsPurchased("no_ads"));
}

TEST_F(PurchaseTrustTest, AReceiptCopyOfThePlayersOwnMakingProvesNothing)
{
    PlayerPrefs::SetInt("seekcozy_purchased_no_ads", 1);
    PlayerPrefs::Save();
    PurchaseReceiptCopies copies;
    ASSERT_TRUE(copies.Keep("no_ads", PlayerReceipt("no_ads", "GPA.mine")));
    ASSERT_TRUE(copies.Save());
    NewProcess();
    ASSERT_TRUE(InitialisedStore());
    EXPECT_FALSE(StorePurchaser::ProductIsPurchased("no_ads"));
    EXPECT_FALSE(PlayerPrefs::HasKey("seekcozy_purchased_no_ads"));
}

TEST_F(PurchaseTrustTest, ABoughtOfferStaysBoughtOnceTheStoreIsUp)
{
    ASSERT_TRUE(InitialisedStore());
    ASSERT_EQ(BuyAndAnswer("item_offer"), 1);
    NewProcess();
    ASSERT_TRUE(InitialisedStore());
    // used up at the store, so it shows no receipt; the game's own records say it was bought
    EXPECT_TRUE(StorePurchaser::ProductIsPurchased("item_offer"));
    EXPECT_EQ(Flag("item_offer"), 1);
    EXPECT_FALSE(StorePurchaser::ProductIsPurchased("item_4"));
}

// --- the ledger's own file ------------------------------------------------------------------------

class PurchaseLedgerFile : public PurchasesWorld {};

TEST_F(PurchaseLedgerFile, ADamagedEntryCostsOnlyItselfAndNumbersOnlyGoUp)
{
    const nlohmann::json entry = {{"seq", 1}, {"transaction", "GPA.1"}, {"product", "item_1"}, {"coins", 500}};
    auto with = [&](const char* key, nlohmann::json value, int seq) {
        nlohmann::json e = entry;
        e["seq"] = seq;
        e["transaction"] = "GPA." + std::to_string(seq);
        e[key] = std::move(value);
        return e;
    };
    const nlohmann::json doc = {
        {"format", "seekcozy-purchase-ledger"},
        {"entries",
         {entry, "garbage", with("coins", -5, 2), with("coins", "500", 3), with("transaction", "", 4),
          with("product", std::string(200, 'x'), 5), with("seq", 1, 6) /* a number seen before */,
          with("transaction", "GPA.1", 7) /* a transaction seen before */, with("coins", 1200, 9),
          with("seq", 1e300, 10), with("seq", int64_t{1} << 50, 11)}},
    };
    std::ofstream(PurchaseLedger::Path()) << doc.dump();
    eng::LogCapture log(true);
    const PurchaseLedger ledger = PurchaseLedger::Load();
    ASSERT_EQ(ledger.Entries().size(), 2u);
    EXPECT_EQ(ledger.Entries()[0].transactionId, "GPA.1");
    EXPECT_EQ(ledger.Entries()[1].transactionId, "GPA.9");
    EXPECT_EQ(ledger.Entries()[1].coins, 1200);
    EXPECT_EQ(ledger.LastSeq(), 9);
    EXPECT_TRUE(log.Contains("skipped 9 damaged entries"));
}

TEST_F(PurchaseLedgerFile, ItKeepsTheNewestEntriesAndNeverReusesANumberTheBalanceHolds)
{
    PurchaseLedger ledger;
    // a ledger lost after 40 entries were paid starts after them
    EXPECT_EQ(ledger.Add("GPA.a", "item_1", 500, 40), 41);
    EXPECT_EQ(ledger.Add("GPA.a", "item_1", 500, 40), 0) << "a transaction is held once";
    EXPECT_EQ(ledger.Add("", "item_1", 500, 40), 0);
    EXPECT_EQ(ledger.Add("GPA.b", "item_1", -1, 40), 0);
    for (size_t i = 0; i < PurchaseLedger::kMaxEntries + 5; ++i)
        ASSERT_GT(ledger.Add("GPA.n" + std::to_string(i), "item_2", 1200, 0), 0);
    EXPECT_EQ(ledger.Entries().size(), PurchaseLedger::kMaxEntries);
    ASSERT_TRUE(ledger.Save());
    const PurchaseLedger again = PurchaseLedger::Load();
    EXPECT_EQ(again.Entries().size(), PurchaseLedger::kMaxEntries);
    EXPECT_EQ(again.LastSeq(), ledger.LastSeq());
    EXPECT_EQ(again.Find("GPA.a"), nullptr) << "the oldest went first";
    EXPECT_NE(again.Find("GPA.n1004"), nullptr);
}

// One damaged byte in either purchase file costs the entries it touched, not the record of every purchase:
// the entries before and after it are read again and written back at once.
TEST_F(PurchaseLedgerFile, DamageThatBreaksTheJsonCostsOnlyTheEntriesItTouched)
{
    PurchaseLedger ledger;
    for (const char* id : {"GPA.first", "GPA.second", "GPA.third"})
        ASSERT_GT(ledger.Add(id, "item_1", 500, 0), 0);
    ASSERT_TRUE(ledger.Save());
    std::stringstream whole;
    whole << std::ifstream(PurchaseLedger::Path()).rdbuf();
    const std::string text = whole.str();
    const auto at = [&](const std::string& needle) { return text.find(needle); };

    const struct {
        const char* what;
        std::string damaged;
        std::vector<std::string> kept;
    } cases[] = {
        {"a NUL in the format's key", std::string(text).replace(at("format") + 2, 1, 1, '\0'),
         {"GPA.first", "GPA.second", "GPA.third"}},
        {"a quote lost in the second entry", std::string(text).erase(at("GPA.second") - 1, 1), {"GPA.first", "GPA.third"}},
        {"a brace lost after the first entry", std::string(text).erase(text.find('}', at("GPA.first")), 1),
         {"GPA.second", "GPA.third"}},
        {"cut inside the third entry", text.substr(0, at("GPA.third")), {"GPA.first", "GPA.second"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(PurchaseLedger::Path(), std::ios::binary | std::ios::trunc) << c.damaged;
        eng::LogCapture log(true);
        const PurchaseLedger read = PurchaseLedger::Load();
        std::vector<std::string> ids;
        for (const auto& e : read.Entries())
            ids.push_back(e.transactionId);
        EXPECT_EQ(ids, c.kept);
        EXPECT_TRUE(log.Contains("whole entries read again"));
        EXPECT_EQ(PurchaseLedger::Load().Entries().size(), c.kept.size()) << "what was read again is on disk";
    }

    PurchaseReceiptCopies copies;
    ASSERT_TRUE(copies.Keep("no_ads", "receipt-of-no-ads"));
    ASSERT_TRUE(copies.Keep("item_offer", "receipt-of-the-offer"));
    ASSERT_TRUE(copies.Save());
    std::stringstream receipts;
    receipts << std::ifstream(PurchaseReceiptCopies::Path()).rdbuf();
    std::string damaged = receipts.str();
    damaged.erase(damaged.find("receipt-of-the-offer") - 1, 1);  // the offer's receipt loses its opening quote
    std::ofstream(PurchaseReceiptCopies::Path(), std::ios::binary | std::ios::trunc) << damaged;
    const PurchaseReceiptCopies read = PurchaseReceiptCopies::Load();
    EXPECT_EQ(read.Find("no_ads"), "receipt-of-no-ads");
    EXPECT_EQ(read.Find("item_offer"), "");
    EXPECT_EQ(PurchaseReceiptCopies::Load().Find("no_ads"), "receipt-of-no-ads") << "what was read again is on disk";
}

TEST_F(PurchaseLedgerFile, AFileThatIsNoLedgerIsMovedAsideAndReadsEmpty)
{
    for (const char* text : {"{ not json", "[]", R"({"format":"seekcozy-store","entries":[]})"}) {
        std::ofstream(PurchaseLedger::Path()) << text;
        EXPECT_TRUE(PurchaseLedger::Load().Entries().empty()) << text;
        EXPECT_FALSE(std::filesystem::exists(PurchaseLedger::Path())) << text;
    }
}

}  // namespace
