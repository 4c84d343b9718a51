/*
 * Connects the game to the store: it starts the store up, sends purchases, checks and records what
 * is delivered, pays owed coins and answers what the player owns. buyItem parks a callback per
 * product, and the store answers through ProcessPurchase or OnPurchaseFailed, which end in
 * finishPurchase. Coins are paid apart from delivery: ProcessPurchase writes a ledger entry, and
 * CreditOwedCoins later pays the entries above a saved mark. The order record, save, confirm, pay
 * must hold, since it is what makes a kill at any step recoverable.
 */
#include "purchases/StorePurchaser.h"

#include "analytics/adstargeting/AttributionController.h"
#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "core/GlobalGameData.h"
#include "core/InternetChecker.h"
#include "purchases/IPurchaseItemStore.h"
#include "purchases/IPurchaseItemsConfig.h"
#include "core/BuildSettings.h"
#include "purchases/PurchaseLedger.h"
#include "purchases/PurchaseReceiptCopies.h"
#include "tools/ZephTools.h"

#include "engine/core/FloatChars.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/device/Application.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "engine/objects/SingleInstance.h"
#include "engine/sdk/store/StoreAgent.h"
#include "engine/sdk/store/StoreReceiptValidator.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tasks/WaitRealSeconds.h"
#include "engine/tasks/NextFrame.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

using Analytics = GameEventsAnalyticsManager;

StorePurchaser* StorePurchaser::Instance = nullptr;
eng::Event<std::string> StorePurchaser::OnProductPurchasedEvent;
eng::Event<StorePurchaser::PurchaseStates> StorePurchaser::OnPurchaseStateChangedEvent;

namespace {

// The ledger as read from disk at its first use in this process, and kept up to date after.
std::optional<PurchaseLedger> s_ledger;
// Cached in the same way as the ledger, so ownership checks do not read the file each time.
std::optional<PurchaseReceiptCopies> s_copies;

// The cached files are dropped along with the listeners, so the next use after a reset loads them
// from disk again.
const bool s_registered = eng::StaticState::Register([] {
    StorePurchaser::Instance = nullptr;
    StorePurchaser::OnProductPurchasedEvent.Clear();
    StorePurchaser::OnPurchaseStateChangedEvent.Clear();
    s_ledger.reset();
    s_copies.reset();
});

constexpr int kInitAttempts = 5;
// Holds the sequence number of the last ledger entry whose coins are in the balance. With entries
// 4, 5 and 6 and a stored 5, only entry 6 is still owed.
constexpr const char* kCreditedKey = "seekcozy_purchases_credited_seq";

PurchaseLedger& ledger()
{
    if (!s_ledger)
        s_ledger = PurchaseLedger::Load();
    return *s_ledger;
}

PurchaseReceiptCopies& receiptCopies()
{
    if (!s_copies)
        s_copies = PurchaseReceiptCopies::Load();
    return *s_copies;
}

// Answers from the game's own product list, so it does not depend on what the store returned. An
// id that is not in the list counts as not consumable.
bool isConsumable(const std::string& id)
{
    for (const auto& d : StorePurchaser::ProductDefinitions())
        if (d.id == id)
            return d.type == eng::StoreProductType::Consumable;
    return false;
}

std::string ownedKey(const std::string& id)
{
    return "seekcozy_purchased_" + id;
}

// Gives the price with a point whatever separator the text came with: "4,99" becomes "4.99". An
// empty conversion is sent as "0".
std::string decimalText(double value)
{
    std::string text = eng::FloatChars::Shortest(value);
    if (text.empty())
        text = "0";
    std::replace(text.begin(), text.end(), ',', '.');
    return text;
}

// The coins a store product pays, from the catalogue; 0 when no catalogue item sells it.
int rewardCoinsOf(const std::string& productId)
{
    // Ad items are passed over even when their store id matches, so they pay 0 whatever reward
    // their catalogue entry carries.
    if (auto cfg = GlobalGameData::PurchaseItemsCfg())
        for (const auto& item : cfg->GetStoreItems())
            if (item && item->StoreID() == productId && item->Type() != PurchaseStoreProductTypes::Ad)
                return item->RewardCoins();
    return 0;
}

} // namespace

// Initialize hands this object to the agent as its listener, so it has to be taken off before the
// memory goes.
StorePurchaser::~StorePurchaser()
{
    eng::StoreAgent::RemoveListener(this);
    eng::SingleInstance<StorePurchaser>::Release(Instance, this);
}

// The list is built at the first call and lives until the program ends, so the reference can be
// held. The same list goes to the store and decides in isConsumable how ownership is proved.
const std::vector<eng::StoreProductDefinition>& StorePurchaser::ProductDefinitions()
{
    using eng::StoreProductType;
    static const std::vector<eng::StoreProductDefinition> products = {
        {"item_offer", StoreProductType::Consumable}, {"item_1", StoreProductType::Consumable},
        {"item_2", StoreProductType::Consumable},     {"item_3", StoreProductType::Consumable},
        {"item_4", StoreProductType::Consumable},     {"item_5", StoreProductType::Consumable},
        {"no_ads", StoreProductType::NonConsumable},
    };
    return products;
}

void StorePurchaser::Awake()
{
    // A second StorePurchaser removes its whole game object. OnEnable compares Instance with this
    // for the same reason: a duplicate must not start the store or pay coins.
    if (!eng::SingleInstance<StorePurchaser>::KeepFirst(Instance, this)) {
        eng::Object::Destroy(gameObject());
        return;
    }
}

void StorePurchaser::OnEnable()
{
    if (Instance != this)
        return;
    // coins owed by an earlier run (it ended during a coin flight) are paid once player state is up
    if (!mCreditTaskRunning)
        StartTask(creditOwedTask());
    if (mInitStarted)
        return;
    Init(nullptr);
}

void StorePurchaser::OnDisable()
{
    mCreditTaskRunning = false;  // a disabled host's tasks are stopped
}

void StorePurchaser::OnDestroy()
{
    eng::StoreAgent::RemoveListener(this);
    InternetChecker::OnInternetAvailableEvent.Remove(this);
}

void StorePurchaser::Init(Completion completion)
{
    if (IsInitialized()) {
        if (completion)
            completion(true);
        return;
    }
    // Callbacks are chained by wrapping: after A, B and C have asked, the stored function calls A,
    // then B, then C. The old function is moved into the new one before the member is overwritten,
    // so no earlier caller is lost.
    if (completion) {
        // a caller that asks while initialisation runs hears its outcome too
        onInitCompleteCallback = [first = std::move(onInitCompleteCallback), completion = std::move(completion)](bool ok) {
            if (first)
                first(ok);
            completion(ok);
        };
    }
    if (mInitStarted)
        return;
    mInitStarted = true;
    mInitTask = StartTask(initTask());
}

// The store answers through OnInitialized or OnInitializeFailed, which only set flags; this task
// looks at them once a frame.
eng::Task StorePurchaser::initTask()
{
    int attemptsLeft = kInitAttempts;
    int retries = 0;
    while (true) {
        // The flags are cleared before Initialize, not after, because an answer given during the
        // call would otherwise be wiped and the wait below would not end.
        initCompleted = false;
        initSuccess = false;
        eng::StoreAgent::Initialize(this, ProductDefinitions());
        while (!initCompleted)
            co_await eng::NextFrame();
        // The first try counts as one of the five: attemptsLeft goes 4, 3, 2, 1, 0 over five
        // failures, with a one-second wait after each of the first four, so the log reports at
        // most 4 retries.
        if (initSuccess || --attemptsLeft <= 0)
            break;
        co_await eng::WaitRealSeconds(1.0f);
        ++retries;
    }
    eng::Log::Info(std::string("[StorePurchaser::Init] store ") + (initSuccess ? "initialised" : "not initialised") +
                   " after " + std::to_string(retries) + " retries");
    // The callback is moved out and the member cleared before the call, so a callback that asks
    // for Init again does not find itself still stored.
    if (auto callback = std::move(onInitCompleteCallback)) {
        onInitCompleteCallback = nullptr;
        callback(initSuccess);
    }
    // Listening starts only once the attempts are used up, so a returning connection does not
    // start a second initialisation beside the loop above.
    if (!initSuccess)
        InternetChecker::OnInternetAvailableEvent.Add(this, [this] { onInternetAvailable(); });
}

void StorePurchaser::onInternetAvailable()
{
    // The event may fire again while a retry is waiting for its answer; mTryInitProcess keeps that
    // to one retry at a time.
    if (mTryInitProcess || IsInitialized())
        return;
    StartTask(retryTask());
}

// Makes a single attempt. After a failure the listener stays registered, so the next return of the
// internet tries again; after a success it is removed.
eng::Task StorePurchaser::retryTask()
{
    mTryInitProcess = true;
    initCompleted = false;
    initSuccess = false;
    eng::StoreAgent::Initialize(this, ProductDefinitions());
    while (!initCompleted)
        co_await eng::NextFrame();
    mTryInitProcess = false;
    eng::Log::Info(std::string("[StorePurchaser::Init] retry after the internet came back: ") +
                   (initSuccess ? "initialised" : "failed"));
    if (initSuccess)
        InternetChecker::OnInternetAvailableEvent.Remove(this);
}

void StorePurchaser::OnInitialized()
{
    // Unlike the two flags below, which initTask and retryTask clear for each attempt, mStoreReady
    // is what IsInitialized reads from then on.
    mStoreReady = true;
    initCompleted = true;
    initSuccess = true;
}

void StorePurchaser::OnInitializeFailed(eng::StoreInitFailureReason reason)
{
    initCompleted = true;
    initSuccess = false;
    eng::Log::Warning("[StorePurchaser::OnInitializeFailed] " + std::string(eng::StoreInitFailureReasonName(reason)));
}

// True also guarantees that Instance is set; ProductIsPurchased relies on this when it uses
// Instance without a test of its own.
bool StorePurchaser::IsInitialized()
{
    return Instance != nullptr && Instance->mStoreReady && eng::StoreAgent::Initialised();
}

bool StorePurchaser::PaymentInProgress() { return Instance != nullptr && Instance->mProcessingPayment; }

// Flag and state are set before the event goes out, so a listener that asks PaymentInProgress gets
// the new answer. The event is sent on each call, even when the state did not change.
void StorePurchaser::SetProcessing(bool processing)
{
    mProcessingPayment = processing;
    currentState = processing ? PurchaseStates::InProcess : PurchaseStates::None;
    OnPurchaseStateChangedEvent.Invoke(currentState);
}

// Cuts the title at the first bracket and trims both ends: " Coin Pack (Some Game)" becomes "Coin
// Pack". Without a bracket find gives npos and substr keeps the whole title.
std::string StorePurchaser::ProductNameFromTitle(const std::string& title)
{
    std::string name = title.substr(0, title.find('('));
    // The unsigned char parameter matters for titles in UTF-8: isspace is undefined for negative
    // values, which bytes above 127 have where char is signed.
    const auto notSpace = [](unsigned char c) { return std::isspace(c) == 0; };
    name.erase(name.begin(), std::find_if(name.begin(), name.end(), notSpace));
    // Searching backwards and taking base() gives the position just after the last character that
    // is not a space, so the erase removes only the trailing blanks.
    name.erase(std::find_if(name.rbegin(), name.rend(), notSpace).base(), name.end());
    return name;
}

StorePurchaser::PurchaseInfo StorePurchaser::infoFor(const eng::StoreProduct& product)
{
    PurchaseInfo info;
    info.name = ProductNameFromTitle(product.metadata.localizedTitle);
    info.currency = product.metadata.isoCurrencyCode;
    // The price is carried twice: decimalPrice for the revenue reports, and the narrowed float for
    // the purchase events.
    info.decimalPrice = product.metadata.localizedPrice;
    info.price = static_cast<float>(product.metadata.localizedPrice);
    info.screen = product.id == "no_ads" ? "settings" : "shop";
    return info;
}

void StorePurchaser::buyItem(const std::string& productId, Completion completion)
{
    const eng::StoreProduct* product = IsInitialized() ? eng::StoreAgent::FindProduct(productId) : nullptr;
    // One payment runs at a time. A refusal here answers at once and leaves the purchase state
    // alone, so no state event is sent and a running payment is not disturbed.
    if (!product || mProcessingPayment || !product->availableToPurchase) {
        eng::Log::Warning("[StorePurchaser::buyItem] " + productId + " cannot be bought now");
        if (completion)
            completion(false);
        return;
    }
    SetProcessing(true);
    const PurchaseInfo info = infoFor(*product);
    Analytics::SendEvent__inapp_purchase_started(info.name, info.currency, info.price, info.screen, 1);
    // The callback is stored before the store is asked, because finishPurchase must find it even
    // if the answer arrives during InitiatePurchase. ProcessPurchase also uses its presence to
    // recognise a payment of this run.
    purchaseCallbacks[productId] = std::move(completion);
    eng::StoreAgent::InitiatePurchase(productId);
}

eng::StoreReceiptValidator::Result StorePurchaser::checkReceipt(const std::string& productId,
                                                                const std::string& receipt) const
{
    // The line break keeps the two parts apart; without it, id "ab" with receipt "c" and id "a"
    // with receipt "bc" would share one cached result.
    const std::string key = productId + '\n' + receipt;
    if (auto it = mReceiptChecks.find(key); it != mReceiptChecks.end())
        return it->second;
    // the key and the bundle id are the build's: no settings file takes part in this check
    const eng::StoreReceiptValidator validator(BuildSettings::ReceiptPublicKey(),
                                               BuildSettings::BundleId());
    auto result = validator.Validate(receipt, productId);
    if (result.valid && result.store != "google_play") {
        result.valid = false;
        result.error = "not a Google Play receipt";
    }
    // The ledger recognises a repeated delivery by its transaction id, so a receipt without one
    // could not be told from an earlier purchase and is refused.
    if (result.valid && result.transactionId.empty()) {
        result.valid = false;
        result.error = "no transaction id";
    }
    if (!result.valid)
        eng::Log::Warning("[StorePurchaser] receipt #" + eng::StoreReceiptValidator::ShortHash(receipt) + " for " +
                          productId + " refused: " + result.error);
    // The cache is emptied whole once it holds 65 results, before the new one goes in. A dropped
    // result costs only another validation. Refusals are cached too, so their warning is not
    // logged again at each check.
    if (mReceiptChecks.size() > 64)
        mReceiptChecks.clear();
    mReceiptChecks[key] = result;
    return result;
}

bool StorePurchaser::receiptValid(const eng::StoreProduct& product) const
{
    return product.hasReceipt && checkReceipt(product.id, product.receipt).valid;
}

void StorePurchaser::keepReceiptCopy(const std::string& productId, const std::string& receipt)
{
    // Ownership checks come through here each time they see a valid receipt; Keep answers false
    // for an unchanged one, so the file is written only when something is new.
    if (receiptCopies().Keep(productId, receipt))
        receiptCopies().Save();
}

int64_t StorePurchaser::CreditedUpTo()
{
    // A negative stored value counts as 0, which leaves the whole ledger owed.
    return std::max(0, eng::PlayerPrefs::GetInt(kCreditedKey, 0));
}

// May be called at any time and as often as wanted: once the mark has moved, the same entries are
// not paid again. False means only that player state is not up yet; having nothing to pay is true.
bool StorePurchaser::CreditOwedCoins()
{
    if (!GlobalGameData::Inited())
        return false;
    const int64_t creditedUpTo = CreditedUpTo();
    int64_t paidUpTo = creditedUpTo;
    for (const PurchaseLedger::Entry& e : ledger().Entries()) {
        if (e.seq <= creditedUpTo)
            continue;
        // An entry without coins changes no balance but still moves the mark. With the mark at 5,
        // entry 6 worth 500 and entry 7 worth 0, the call pays 500 and the mark becomes 7.
        if (e.coins > 0)
            GlobalGameData::IncreaseCoins(e.coins, "inapp_purchase");
        eng::Log::Info("[StorePurchaser::CreditOwedCoins] credited " + std::to_string(e.coins) + " coins for " +
                       e.productId + " transaction " + e.transactionId);
        paidUpTo = e.seq;
    }
    if (paidUpTo == creditedUpTo)
        return true;
    // the balance and the mark of what it holds reach the disk in one write
    eng::PlayerPrefs::SetInt(kCreditedKey, static_cast<int>(paidUpTo));
    GlobalGameData::SaveImportant();
    return true;
}

// The ledger is read only after the wait, so entries recorded while the task was waiting are paid
// with the rest. mCreditTaskRunning keeps OnEnable and ProcessPurchase from starting a second task
// meanwhile.
eng::Task StorePurchaser::creditOwedTask()
{
    mCreditTaskRunning = true;
    while (!GlobalGameData::Inited())
        co_await eng::NextFrame();
    mCreditTaskRunning = false;
    CreditOwedCoins();
}

void StorePurchaser::finishPurchase(const std::string& productId, bool success)
{
    auto it = purchaseCallbacks.find(productId);
    if (it == purchaseCallbacks.end())
        return;
    // The callback leaves the map before it runs, so it may buy the same product again without its
    // new entry being erased, and a second answer for this purchase finds nothing to call.
    Completion callback = std::move(it->second);
    purchaseCallbacks.erase(it);
    if (callback)
        callback(success);
}

// A delivery takes one of three ways: refused for its receipt, recognised by its transaction id,
// or recorded as new. Only a new one adds to the ledger and can be reported as revenue.
void StorePurchaser::ProcessPurchase(const eng::StoreProduct& product)
{
    const std::string id = product.id;
    eng::Log::Info("[StorePurchaser::ProcessPurchase] product: " + id + " receipt: #" +
                   eng::StoreReceiptValidator::ShortHash(product.receipt));
    // A delivery from an earlier run (or a restore) may arrive while a payment of this run is running:
    // only the payment's own answer ends it.
    const bool ofThisRun = mProcessingPayment && purchaseCallbacks.count(id) != 0;
    // With tellStore the purchase is also confirmed, which finishes it at the store; without it
    // the purchase stays pending there and can be delivered again. A payment that belongs to
    // another delivery keeps its processing state.
    const auto refuse = [&](bool tellStore) {
        if (ofThisRun)
            SetProcessing(false);
        finishPurchase(id, false);
        if (tellStore)
            eng::StoreAgent::ConfirmPendingPurchase(id);
    };
    const eng::StoreReceiptValidator::Result receipt =
        product.hasReceipt ? checkReceipt(id, product.receipt) : eng::StoreReceiptValidator::Result{};
    if (!receipt.valid) {
        eng::Log::Warning("[StorePurchaser::ProcessPurchase] invalid receipt for " + id + "; nothing granted");
        refuse(true);
        return;
    }
    const bool consumable = product.type == eng::StoreProductType::Consumable;
    if (ledger().Find(receipt.transactionId)) {
        eng::Log::Info("[StorePurchaser::ProcessPurchase] transaction " + receipt.transactionId + " for " + id +
                       " was credited before; the store is only told again");
        // The coins of this transaction already have a ledger entry, so a false answer loses
        // nothing: what is still unpaid is found by CreditOwedCoins.
        if (consumable) {
            refuse(true);
            return;
        }
        // an owned product offered again (a restore) pays nothing, but is owned all the same
        keepReceiptCopy(id, product.receipt);
        if (ofThisRun)
            SetProcessing(false);
        eng::PlayerPrefs::SetInt(ownedKey(id), 1);
        eng::PlayerPrefs::Save();
        eng::StoreAgent::ConfirmPendingPurchase(id);
        OnProductPurchasedEvent.Invoke(id);
        finishPurchase(id, true);
        return;
    }

    // On disk before anyone is told: the ledger first, then the receipt copy and the flags.
    const int coins = consumable ? rewardCoinsOf(id) : 0;
    // The entry goes into a copy, which replaces the cached ledger only after it is on disk. If a
    // failed save left the entry in memory, the next delivery would look recorded and be
    // confirmed, and the coins would be gone after a restart.
    PurchaseLedger updated = ledger();
    if (updated.Add(receipt.transactionId, id, coins, CreditedUpTo()) == 0 || !updated.Save()) {
        eng::Log::Error("[StorePurchaser::ProcessPurchase] transaction " + receipt.transactionId +
                        " could not be recorded; the store keeps it and offers it again at the next launch");
        refuse(false);
        return;
    }
    ledger() = std::move(updated);
    if (!consumable)
        keepReceiptCopy(id, product.receipt);

    const PurchaseInfo info = infoFor(product);
    // An older purchase delivered now is recorded and granted like any other, but it is not
    // reported as a sale of this run.
    if (ofThisRun) {
        AttributionController::LogPurchase(info.currency, decimalText(info.decimalPrice));
        Analytics::SendEvent_app_revenue(info.currency, DecimalValue{info.decimalPrice});
        Analytics::SendEvent__inapp_purchase_completed(info.name, info.currency, info.price, receipt.transactionId,
                                                       info.screen, 1);
        SetProcessing(false);
    }
    eng::PlayerPrefs::SetInt(ownedKey(id), 1);
    eng::PlayerPrefs::SetInt(ownedKey("no_ads"), 1);
    eng::PlayerPrefs::Save();
    eng::StoreAgent::ConfirmPendingPurchase(id);

    // Listeners are told after the flags are saved and the store has its confirmation, so what
    // they read about ownership is already up to date.
    OnProductPurchasedEvent.Invoke(id);
    // The buyer of this run pays the coins when its coin flight lands (ShopManager); a purchase of an
    // earlier run has nobody waiting, so its coins are paid as soon as player state is up (as is the
    // entry of a purchase that pays no coins).
    if ((!ofThisRun || coins == 0) && !mCreditTaskRunning)
        StartTask(creditOwedTask());
    // For a purchase made through ShopManager this lets its waiting task go on to the animation
    // and the payout. When no callback is stored it does nothing.
    finishPurchase(id, true);
}

void StorePurchaser::OnPurchaseFailed(const eng::StoreProduct& product, eng::StorePurchaseFailureReason reason)
{
    const std::string reasonName(eng::StorePurchaseFailureReasonName(reason));
    eng::Log::Info("[StorePurchaser::OnPurchaseFailed] product: " + product.id + " reason: " + reasonName);
    // Processing ends before the callback runs; otherwise a callback that tries the purchase again
    // would be turned away by buyItem.
    SetProcessing(false);
    const PurchaseInfo info = infoFor(product);
    if (reason == eng::StorePurchaseFailureReason::UserCancelled)
        Analytics::SendEvent__inapp_purchase_cancelled(info.name, info.currency, info.price, info.screen, 1);
    else
        Analytics::SendEvent__inapp_purchase_failed(info.name, info.currency, info.price, info.screen, 1, reasonName);
    finishPurchase(product.id, false);
}

// Goes through the proofs from strongest to weakest: the store's receipt, the game's copy of one,
// then the saved flag. Until the store is up the flag is the only answer, and it is neither set
// nor removed.
bool StorePurchaser::ProductIsPurchased(const std::string& id)
{
    const bool flagged = eng::PlayerPrefs::GetInt(ownedKey(id), 0) == 1;
    if (!IsInitialized())
        return flagged;
    // A consumable is used up once credited: the store shows no receipt for it, and never will again.
    // That it was bought is the game's own record.
    if (isConsumable(id))
        return flagged || ledger().HasProduct(id);
    const eng::StoreProduct* product = eng::StoreAgent::FindProduct(id);
    if (product && Instance->receiptValid(*product)) {
        // A valid receipt is copied while the store still shows it, so the copy is there if the
        // store's records are lost later.
        keepReceiptCopy(id, product->receipt);
        return true;
    }
    // The store shows no receipt: the game's own copy of one still proves the purchase.
    if (const std::string copy = receiptCopies().Find(id);
        !copy.empty() && Instance->checkReceipt(id, copy).valid) {
        if (!flagged) {
            eng::Log::Info("[StorePurchaser::ProductIsPurchased] " + id + " restored from the game's receipt copy");
            eng::PlayerPrefs::SetInt(ownedKey(id), 1);
            eng::PlayerPrefs::Save();
        }
        return true;
    }
    // A store that lost its records has not said "not owned": the flag stays as it is.
    if (eng::StoreAgent::RecordsLost())
        return flagged;
    // Reached when the store's records are intact and neither it nor the game has a valid receipt,
    // so a leftover flag is removed. The HasKey test avoids a disk write at each query for a
    // product that was never bought.
    if (eng::PlayerPrefs::HasKey(ownedKey(id))) {
        eng::PlayerPrefs::DeleteKey(ownedKey(id));
        eng::PlayerPrefs::Save();
    }
    return false;
}

void StorePurchaser::RestoreTransactions(Completion completion)
{
    if (!IsInitialized()) {
        if (completion)
            completion(false);
        return;
    }
    nowRestoreProcess = true;
    // The answer may come after this object is destroyed, so the callback holds a Ref and checks
    // it before touching the member. The caller's completion runs either way.
    eng::Ref<StorePurchaser> self = this;
    eng::StoreAgent::RestoreTransactions([self, completion = std::move(completion)](bool ok) {
        eng::Log::Info(std::string("[StorePurchaser::RestoreTransactions] ") + (ok ? "restored" : "restore failed"));
        if (StorePurchaser* live = self.Get())
            live->nowRestoreProcess = false;
        if (completion)
            completion(ok);
    });
}

std::string StorePurchaser::GetProductMetadataForBundlePriceString(const std::string& productId)
{
    // The text "[error]" stands in for the price while the store is not up or does not know the
    // product, so the caller gets a string it can show in each case.
    const eng::StoreProduct* product = IsInitialized() ? eng::StoreAgent::FindProduct(productId) : nullptr;
    if (!product)
        return "[error]";
    return ZephTools::FormatDecimalToLocalizedPrice(product->metadata.localizedPrice,
                                                   product->metadata.localizedPriceString,
                                                   product->metadata.isoCurrencyCode);
}
