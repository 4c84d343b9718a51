/*
 * Tests store receipts at two levels. The receipt and key tests sign text with an issuer built
 * from a fixed seed and hand it to a validator built from the matching public key, with no engine
 * or store running. The StoreAgentTest cases run the local store in PurchasesWorld, buy through
 * the purchaser and then inspect the log, the store file and the sheet. Where a test rewrites the
 * store file, it relaunches with NewProcess and waits for the store again before checking what was
 * read.
 */
#include "PurchasesWorld.h"

#include "engine/core/LogCapture.h"
#include "engine/device/Application.h"
#include "engine/sdk/local/store/StoreFile.h"
#include "engine/sdk/local/store/StoreReceiptIssuer.h"
#include "engine/sdk/store/StoreReceiptValidator.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

using namespace purchasestest;
using eng::StoreReceiptForgery;
using eng::StoreReceiptIssuer;
using eng::StoreReceiptValidator;

namespace {

// A key pair made for these tests only.
constexpr const char* kSeed = "0f1e2d3c4b5a69788796a5b4c3d2e1f00112233445566778899aabbccddeeff0";

struct ReceiptCase {
    const char* name;
    // A function instead of a finished string, so the receipt is signed by the issuer the test
    // itself creates; cases that need no signature ignore the argument.
    std::function<std::string(const StoreReceiptIssuer&)> receipt;
    const char* product;
    bool valid;
    // A fragment looked for inside the validator's message; it is read only when valid is false.
    const char* error;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReceiptCase; failures then print the case name instead of raw bytes.
void PrintTo(const ReceiptCase& c, std::ostream* os) { *os << c.name; }

class StoreReceipts : public testing::TestWithParam<ReceiptCase> {};

// its public half
const char* kPublic = "d1890ecc5facb40434b4cd6f683a28c66cb176f5b85c17fec42715cd45ffacef";

// Changes one payload character and leaves the signature as it was. An 'A' becomes 'B' and
// anything else becomes 'A', so the text always differs yet stays within the base64 alphabet; the
// case therefore reaches the signature check instead of stopping at decoding. The payload must be
// longer than 10 characters.
std::string Tampered(std::string receipt)
{
    nlohmann::json doc = nlohmann::json::parse(receipt);
    std::string payload = doc["payload"];
    payload[10] = payload[10] == 'A' ? 'B' : 'A';
    doc["payload"] = payload;
    return doc.dump();
}

} // namespace

TEST(StoreReceiptKeys, TheTestKeyPairMatches)
{
    // Proves that the two key constants belong together. With a mismatched pair the refusal cases
    // for bad signatures would still pass, but for the wrong reason.
    const StoreReceiptIssuer issuer(kSeed);
    ASSERT_TRUE(issuer.HasKey());
    const StoreReceiptValidator validator(kPublic, "com.example.game");
    ASSERT_TRUE(validator.HasKey());
    EXPECT_TRUE(validator.Validate(issuer.Issue("item_1", "com.example.game", "GPA.1", 1, StoreReceiptForgery::None), "item_1").valid);
}

TEST_P(StoreReceipts, TheValidatorAcceptsOnlyAReceiptSignedByTheStoreForThisAppAndProduct)
{
    const StoreReceiptIssuer issuer(kSeed);
    const StoreReceiptValidator validator(kPublic, "com.example.game");
    const auto result = validator.Validate(GetParam().receipt(issuer), GetParam().product);
    EXPECT_EQ(result.valid, GetParam().valid);
    if (GetParam().valid) {
        EXPECT_EQ(result.store, "google_play");
        EXPECT_EQ(result.transactionId, "GPA.7");
    } else {
        EXPECT_NE(result.error.find(GetParam().error), std::string::npos) << result.error;
    }
}

// ForAnotherApp and ForAnotherProduct carry a proper signature, so only the comparison of app and
// product can refuse them. Oversized is one byte above the limit. The last lambda turns the case
// name into the test's suffix, so names must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoreReceipts,
    testing::Values(
        ReceiptCase{"Genuine", [](const StoreReceiptIssuer& i) { return i.Issue("no_ads", "com.example.game", "GPA.7", 5, StoreReceiptForgery::None); },
                    "no_ads", true, ""},
        ReceiptCase{"SignedByAnotherKey",
                    [](const StoreReceiptIssuer& i) { return i.Issue("no_ads", "com.example.game", "GPA.7", 5, StoreReceiptForgery::Signature); },
                    "no_ads", false, "signature does not verify"},
        ReceiptCase{"PayloadChangedAfterSigning",
                    [](const StoreReceiptIssuer& i) { return Tampered(i.Issue("no_ads", "com.example.game", "GPA.7", 5, StoreReceiptForgery::None)); },
                    "no_ads", false, "signature does not verify"},
        ReceiptCase{"ForAnotherApp",
                    [](const StoreReceiptIssuer& i) { return i.Issue("no_ads", "com.example.other", "GPA.7", 5, StoreReceiptForgery::None); },
                    "no_ads", false, "another app"},
        ReceiptCase{"ForAnotherProduct",
                    [](const StoreReceiptIssuer& i) { return i.Issue("item_1", "com.example.game", "GPA.7", 5, StoreReceiptForgery::None); },
                    "no_ads", false, "another product"},
        ReceiptCase{"NotJson", [](const StoreReceiptIssuer&) { return std::string("{\"payload\":"); }, "no_ads", false, "not a JSON object"},
        ReceiptCase{"NotBase64", [](const StoreReceiptIssuer&) { return std::string(R"({"payload":"***","signature":"***"})"); }, "no_ads",
                    false, "not base64"},
        ReceiptCase{"Empty", [](const StoreReceiptIssuer&) { return std::string(); }, "no_ads", false, "empty receipt"},
        ReceiptCase{"Oversized", [](const StoreReceiptIssuer&) { return std::string(StoreReceiptValidator::kMaxReceiptBytes + 1, ' '); },
                    "no_ads", false, "too large"}),
    [](const testing::TestParamInfo<ReceiptCase>& info) { return std::string(info.param.name); });

TEST(StoreReceiptKeys, AMalformedKeyRefusesEveryReceipt)
{
    const StoreReceiptIssuer issuer(kSeed);
    // A genuine receipt, so a refusal below can only come from the key. Among the keys, "zz" is
    // not hex, and the last one is hex but has 16 digits where kPublic has 64.
    const std::string receipt = issuer.Issue("no_ads", "com.example.game", "GPA.7", 5, StoreReceiptForgery::None);
    for (const char* key : {"", "zz", "5bc1c18d4d0a9e1b"}) {
        const StoreReceiptValidator validator(key, "com.example.game");
        EXPECT_FALSE(validator.HasKey()) << key;
        EXPECT_FALSE(validator.Validate(receipt, "no_ads").valid) << key;
    }
    EXPECT_FALSE(StoreReceiptIssuer("not hex").HasKey());
}

TEST(StoreReceiptKeys, TheShortHashIsStableAndTellsReceiptsApart)
{
    EXPECT_EQ(StoreReceiptValidator::ShortHash("abc"), StoreReceiptValidator::ShortHash("abc"));
    EXPECT_NE(StoreReceiptValidator::ShortHash("abc"), StoreReceiptValidator::ShortHash("abd"));
    EXPECT_EQ(StoreReceiptValidator::ShortHash("abc").size(), 16u);
}

class StoreAgentTest : public PurchasesWorld {};

TEST_F(StoreAgentTest, AReceiptNeverReachesALogLineOnlyItsShortHash)
{
    ASSERT_TRUE(InitialisedStore());
    // Capturing starts once the store is ready, so the lines checked are those of the purchase.
    eng::LogCapture log(true);
    ASSERT_EQ(BuyAndAnswer("no_ads"), 1);
    const eng::StoreProduct* product = eng::StoreAgent::FindProduct("no_ads");
    ASSERT_TRUE(product && product->hasReceipt);
    const nlohmann::json receipt = nlohmann::json::parse(product->receipt);
    const std::string payload = receipt["payload"], signature = receipt["signature"];
    // Without a captured line the loop below would pass without checking anything.
    ASSERT_GT(log.Lines().size(), 0u);
    for (const auto& line : log.Lines()) {
        // Searching for the first 24 characters also catches a line that prints a shortened
        // receipt.
        EXPECT_EQ(line.text.find(payload.substr(0, 24)), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(signature.substr(0, 24)), std::string::npos) << line.text;
    }
    EXPECT_TRUE(log.Contains("#" + StoreReceiptValidator::ShortHash(product->receipt)));
}

TEST_F(StoreAgentTest, ADamagedStoreFileIsMovedAsideAndADamagedEntryCostsOnlyItself)
{
    {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the relaunch.
        std::ofstream(eng::StoreFile::Path()) << "{ not json";
    }
    eng::LogCapture log(true);
    NewProcess();
    ASSERT_TRUE(InitialisedStore());
    EXPECT_FALSE(StorePurchaser::ProductIsPurchased("no_ads"));
    EXPECT_TRUE(log.Contains("moved aside"));
    EXPECT_FALSE(std::filesystem::exists(eng::StoreFile::Path()));

    // one good owned receipt among broken entries survives
    ASSERT_EQ(BuyAndAnswer("no_ads"), 1);
    nlohmann::json doc = nlohmann::json::parse(std::ifstream(eng::StoreFile::Path()));
    // A number and a bare string stand where the store keeps structured entries; the entry for
    // no_ads is left as the purchase wrote it.
    doc["owned"]["item_9"] = 42;
    doc["pending"].push_back("garbage");
    std::ofstream(eng::StoreFile::Path()) << doc.dump();
    NewProcess();
    ASSERT_TRUE(InitialisedStore());
    EXPECT_TRUE(StorePurchaser::ProductIsPurchased("no_ads"));
}

TEST_F(StoreAgentTest, TheSheetAnswersBackWithCancelAndAMessageWithItsOk)
{
    ASSERT_TRUE(InitialisedStore());
    auto answer = std::make_shared<int>(-1);
    Purchaser()->buyItem("item_1", [answer](bool ok) { *answer = ok ? 1 : 0; });
    ASSERT_TRUE(RunUntil([] { return eng::LocalStoreControls::SheetOpen(); }));
    // HandleBack returns true when it used the key press, here to cancel the sheet, and false once
    // no sheet is open.
    EXPECT_TRUE(eng::LocalStoreControls::HandleBack());
    ASSERT_TRUE(RunUntil([&] { return *answer >= 0; }));
    EXPECT_EQ(*answer, 0);
    EXPECT_FALSE(eng::LocalStoreControls::SheetOpen());
    EXPECT_FALSE(eng::LocalStoreControls::HandleBack());
}
