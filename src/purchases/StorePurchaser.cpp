/*
 * Connects the game to the store: it initialises the store agent, starts purchases, checks
 * receipts and records ownership. The agent answers through the On... methods and ProcessPurchase;
 * the init tasks poll flags those set, while a purchase answer goes back through the callback
 * buyItem stored under the product ID. One payment runs at a time, and SetProcessing announces its
 * start and end. A purchase that arrives with no stored callback is treated as paid earlier, and
 * its coins are credited here before the store gets its confirmation.
 */
#include "purchases/StorePurchaser.h"

#include "analytics/adstargeting/AttributionController.h"
#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "core/GlobalGameData.h"
#include "core/InternetChecker.h"
#include "purchases/IPurchaseItemStore.h"
#include "purchases/IPurchaseItemsConfig.h"
#include "tools/ZephTools.h"

#include "engine/core/FloatChars.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/device/Application.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "engine/sdk/PlatformSettings.h"
#include "engine/sdk/store/StoreAgent.h"
#include "engine/sdk/store/StoreReceiptValidator.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tasks/WaitRealSeconds.h"
#include "engine/tasks/NextFrame.h"

#include <algorithm>
#include <cctype>
#include <charconv>

using Analytics = GameEventsAnalyticsManager;

StorePurchaser* StorePurchaser::Instance = nullptr;
eng::Event<std::string> StorePurchaser::OnProductPurchasedEvent;
eng::Event<StorePurchaser::PurchaseStates> StorePurchaser::OnPurchaseStateChangedEvent;

namespace {

const bool s_registered = eng::StaticState::Register([] {
    StorePurchaser::Instance = nullptr;
    StorePurchaser::OnProductPurchasedEvent.Clear();
    StorePurchaser::OnPurchaseStateChangedEvent.Clear();
});

// Counts the first attempt too, so at most four retries follow it.
constexpr int kInitAttempts = 5;

// Names the saved ownership flag. ProcessPurchase sets it to 1, and ProductIsPurchased relies on
// it while the store is not ready.
std::string ownedKey(const std::string& id)
{
    return "seekcozy_purchased_" + id;
}

std::string decimalText(double value)
{
    std::string text = eng::FloatChars::Shortest(value);
    if (text.empty())
        text = "0";
    // Attribution expects '.' as the decimal separator.
    std::replace(text.begin(), text.end(), ',', '.');
    return text;
}

// The coins a store product pays, from the catalogue; 0 when no catalogue item sells it.
int rewardCoinsOf(const std::string& productId)
{
    // The first match in catalogue order decides, and ad items are passed over even if they carry
    // the same store ID.
    if (auto cfg = GlobalGameData::PurchaseItemsCfg())
        for (const auto& item : cfg->GetStoreItems())
            if (item && item->StoreID() == productId && item->Type() != PurchaseStoreProductTypes::Ad)
                return item->RewardCoins();
    return 0;
}

} // namespace

StorePurchaser::~StorePurchaser()
{
    // Initialize gave the agent this pointer, so it must be withdrawn before the object is gone.
    eng::StoreAgent::RemoveListener(this);
    if (Instance == this)
        Instance = nullptr;
}

const std::vector<eng::StoreProductDefinition>& StorePurchaser::ProductDefinitions()
{
    using eng::StoreProductType;
    // The type matters in ProcessPurchase: only consumables can have coins due from an earlier
    // run.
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
    // A living earlier instance wins and the newcomer's whole game object is destroyed; one that
    // is no longer alive is simply replaced.
    if (Instance && Instance != this && Instance->IsAlive()) {
        eng::Object::Destroy(gameObject());
        return;
    }
    Instance = this;
}

void StorePurchaser::OnEnable()
{
    // Enabling can happen repeatedly, but the store is started once, and a duplicate turned away
    // by Awake must not start it at all.
    if (Instance != this || mInitStarted)
        return;
    Init(nullptr);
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
    // The previous callback moves into the new one before the assignment replaces it, so callers
    // are answered in the order they asked: first A, then B.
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

eng::Task StorePurchaser::initTask()
{
    int attemptsLeft = kInitAttempts;
    int retries = 0;
    while (true) {
        // Cleared before the call, as an answer arriving inside Initialize would otherwise be
        // wiped and the loop below would wait forever.
        initCompleted = false;
        initSuccess = false;
        eng::StoreAgent::Initialize(this, ProductDefinitions());
        while (!initCompleted)
            co_await eng::NextFrame();
        // Success is tested first, so it uses up no attempt. The count goes 5, 4, 3, 2, 1 and the
        // fifth failure brings it to 0 and ends the loop.
        if (initSuccess || --attemptsLeft <= 0)
            break;
        co_await eng::WaitRealSeconds(1.0f);
        ++retries;
    }
    eng::Log::Info(std::string("[StorePurchaser::Init] store ") + (initSuccess ? "initialised" : "not initialised") +
                   " after " + std::to_string(retries) + " retries");
    // Taken out and cleared before it runs, so a callback that calls Init again does not meet
    // itself in the member.
    if (auto callback = std::move(onInitCompleteCallback)) {
        onInitCompleteCallback = nullptr;
        callback(initSuccess);
    }
    // After the last failed attempt the store is tried again only when the internet comes back.
    if (!initSuccess)
        InternetChecker::OnInternetAvailableEvent.Add(this, [this] { onInternetAvailable(); });
}

void StorePurchaser::onInternetAvailable()
{
    // The event can fire again while a retry is still waiting; two retries at once would reset
    // each other's flags.
    if (mTryInitProcess || IsInitialized())
        return;
    StartTask(retryTask());
}

eng::Task StorePurchaser::retryTask()
{
    // Makes a single attempt. On failure the subscription stays, so the next time the internet
    // comes back brings another one.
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

// Ends the wait in initTask or retryTask, whichever is polling the flags; the task goes on at its
// next check.
void StorePurchaser::OnInitialized()
{
    mStoreReady = true;
    initCompleted = true;
    initSuccess = true;
}

// Reports the failure only through the flags; whether to try again is up to the waiting task.
void StorePurchaser::OnInitializeFailed(eng::StoreInitFailureReason reason)
{
    initCompleted = true;
    initSuccess = false;
    eng::Log::Warning("[StorePurchaser::OnInitializeFailed] " + std::string(eng::StoreInitFailureReasonName(reason)));
}

bool StorePurchaser::IsInitialized()
{
    // Needs both this object's own success callback and the agent's current state; Instance is
    // tested first because static callers may ask before any purchaser exists.
    return Instance && Instance->mStoreReady && eng::StoreAgent::Initialised();
}

bool StorePurchaser::PaymentInProgress()
{
    return Instance && Instance->mProcessingPayment;
}

// The flag and state change before the event goes out, so a listener that asks PaymentInProgress
// gets the new answer. The event is sent even if nothing changed: a purchase delivered without a
// running payment announces None again.
void StorePurchaser::SetProcessing(bool processing)
{
    mProcessingPayment = processing;
    currentState = processing ? PurchaseStates::InProcess : PurchaseStates::None;
    OnPurchaseStateChangedEvent.Invoke(currentState);
}

std::string StorePurchaser::ProductNameFromTitle(const std::string& title)
{
    // Store titles can carry the app's name in brackets: "500 coins (Game)" is cut to "500 coins "
    // and then trimmed to "500 coins". Without a bracket, find returns npos and the whole title is
    // kept.
    std::string name = title.substr(0, title.find('('));
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    name.erase(name.begin(), std::find_if(name.begin(), name.end(), notSpace));
    // base() of the reverse iterator points just past the last non-space character, so only the
    // trailing spaces go. A blank name is already empty by now and stays so.
    name.erase(std::find_if(name.rbegin(), name.rend(), notSpace).base(), name.end());
    return name;
}

// Keeps the price twice: the double goes to revenue reporting, the float to the purchase events.
// The screen is derived from the product, not from what is open.
StorePurchaser::PurchaseInfo StorePurchaser::infoFor(const eng::StoreProduct& product)
{
    PurchaseInfo info;
    info.name = ProductNameFromTitle(product.metadata.localizedTitle);
    info.currency = product.metadata.isoCurrencyCode;
    info.decimalPrice = product.metadata.localizedPrice;
    info.price = static_cast<float>(product.metadata.localizedPrice);
    info.screen = product.id == "no_ads" ? "settings" : "shop";
    return info;
}

void StorePurchaser::buyItem(const std::string& productId, Completion completion)
{
    // The agent is searched only once the store is ready; before that, each product counts as not
    // found.
    const eng::StoreProduct* product = IsInitialized() ? eng::StoreAgent::FindProduct(productId) : nullptr;
    // A refusal answers at once, inside this call, and sends no analytics or state event. A second
    // purchase is refused while one is running, so its callback cannot replace the first one's.
    if (!product || mProcessingPayment || !product->availableToPurchase) {
        eng::Log::Warning("[StorePurchaser::buyItem] " + productId + " cannot be bought now");
        if (completion)
            completion(false);
        return;
    }
    SetProcessing(true);
    const PurchaseInfo info = infoFor(*product);
    Analytics::SendEvent__inapp_purchase_started(info.name, info.currency, info.price, info.screen, 1);
    // Stored before the purchase is initiated, so even an immediate answer finds it. The entry
    // exists even for an empty completion, and its presence tells ProcessPurchase to leave
    // crediting the coins to the caller.
    purchaseCallbacks[productId] = std::move(completion);
    eng::StoreAgent::InitiatePurchase(productId);
}

bool StorePurchaser::receiptValid(const eng::StoreProduct& product) const
{
    // Not cached, so a receipt that arrives later is still checked.
    if (!product.hasReceipt)
        return false;
    // The receipt is part of the key, so a new receipt for the same product is validated afresh,
    // while repeated questions about the same one reuse the result. The line break keeps the two
    // parts apart.
    const std::string key = product.id + '\n' + product.receipt;
    if (auto it = mReceiptChecks.find(key); it != mReceiptChecks.end())
        return it->second;
    const eng::StoreReceiptValidator validator(eng::PlatformSettings::GetString("store.receipt_public_key", ""),
                                               eng::Application::identifier());
    const auto result = validator.Validate(product.receipt, product.id);
    // A receipt that validates but comes from another store is refused as well.
    const bool ok = result.valid && result.store == "google_play";
    // Logs a short hash in place of the receipt, and only on the first check, since later ones
    // return the cached result.
    if (!ok)
        eng::Log::Warning("[StorePurchaser] receipt #" + eng::StoreReceiptValidator::ShortHash(product.receipt) +
                          " for " + product.id + " refused: " + (result.valid ? "not a Google Play receipt" : result.error));
    mReceiptChecks[key] = ok;
    return ok;
}

void StorePurchaser::finishPurchase(const std::string& productId, bool success)
{
    auto it = purchaseCallbacks.find(productId);
    if (it == purchaseCallbacks.end())
        return;
    // Moved out and erased before the call: the callback may buy the same product again, and
    // erasing afterwards would remove that new entry. A second finish for the same purchase finds
    // nothing and does nothing.
    Completion callback = std::move(it->second);
    purchaseCallbacks.erase(it);
    if (callback)
        callback(success);
}

void StorePurchaser::ProcessPurchase(const eng::StoreProduct& product)
{
    const std::string id = product.id;
    eng::Log::Info("[StorePurchaser::ProcessPurchase] product: " + id + " receipt: #" +
                   eng::StoreReceiptValidator::ShortHash(product.receipt));
    if (!receiptValid(product)) {
        eng::Log::Warning("[StorePurchaser::ProcessPurchase] invalid receipt for " + id + "; nothing granted");
        // The payment state ends before the callback runs, so the callback can start another
        // purchase straight away.
        SetProcessing(false);
        finishPurchase(id, false);
        // Confirmed although nothing is granted, which closes the transaction with the store.
        eng::StoreAgent::ConfirmPendingPurchase(id);
        return;
    }
    const PurchaseInfo info = infoFor(product);
    // Revenue is reported only while a payment begun in this run is in progress, so a purchase
    // redelivered at start is not counted as a new one. This must come before
    // SetProcessing(false), which clears the flag.
    if (mProcessingPayment) {
        AttributionController::LogPurchase(info.currency, decimalText(info.decimalPrice));
        Analytics::SendEvent_app_revenue(info.currency, DecimalValue{info.decimalPrice});
        Analytics::SendEvent__inapp_purchase_completed(info.name, info.currency, info.price, product.transactionId,
                                                       info.screen, 1);
    }
    SetProcessing(false);
    eng::PlayerPrefs::SetInt(ownedKey(id), 1);
    // Any accepted purchase also sets the no_ads flag: buying item_1 writes both keys.
    eng::PlayerPrefs::SetInt(ownedKey("no_ads"), 1);
    eng::PlayerPrefs::Save();

    // Read before the event and finishPurchase, because finishPurchase removes the entry and every
    // purchase would then look unawaited.
    const bool awaited = purchaseCallbacks.count(id) != 0;
    OnProductPurchasedEvent.Invoke(id);
    finishPurchase(id, true);

    // A coin pack paid in an earlier run (the app closed, or the payment was pending) has nobody
    // waiting to credit it: its coins are credited here, and the store is told only after that.
    const int coins = product.type == eng::StoreProductType::Consumable && !awaited ? rewardCoinsOf(id) : 0;
    // For item_3 paid in an earlier run, awaited is false and the catalogue's coins go to the
    // crediting task, which confirms later. For no_ads or an awaited purchase coins is 0, and the
    // store is told below.
    if (coins > 0) {
        StartTask(creditEarlierPurchase(id, coins));
        return;
    }
    eng::StoreAgent::ConfirmPendingPurchase(id);
}

// Takes the ID by value, since the task outlives the call that started it.
eng::Task StorePurchaser::creditEarlierPurchase(std::string productId, int coins)
{
    // The store can deliver before the player's data is loaded. If the app closes during this
    // wait, the purchase is still unconfirmed and the coins have not been credited.
    while (!GlobalGameData::Inited())
        co_await eng::NextFrame();
    GlobalGameData::IncreaseCoins(coins, "inapp_purchase");
    eng::StoreAgent::ConfirmPendingPurchase(productId);
}

void StorePurchaser::OnPurchaseFailed(const eng::StoreProduct& product, eng::StorePurchaseFailureReason reason)
{
    const std::string reasonName(eng::StorePurchaseFailureReasonName(reason));
    eng::Log::Info("[StorePurchaser::OnPurchaseFailed] product: " + product.id + " reason: " + reasonName);
    // Cleared before finishPurchase at the end, so a callback that tries again is not refused by
    // buyItem as already processing.
    SetProcessing(false);
    const PurchaseInfo info = infoFor(product);
    // A cancelled purchase gets its own event, without a reason; other failures send the reason's
    // name.
    if (reason == eng::StorePurchaseFailureReason::UserCancelled)
        Analytics::SendEvent__inapp_purchase_cancelled(info.name, info.currency, info.price, info.screen, 1);
    else
        Analytics::SendEvent__inapp_purchase_failed(info.name, info.currency, info.price, info.screen, 1, reasonName);
    finishPurchase(product.id, false);
}

bool StorePurchaser::ProductIsPurchased(const std::string& id)
{
    // Until the store is ready there are no receipts to check, so the saved flag answers.
    if (!IsInitialized())
        return eng::PlayerPrefs::GetInt(ownedKey(id), 0) == 1;
    const eng::StoreProduct* product = eng::StoreAgent::FindProduct(id);
    if (product && Instance->receiptValid(*product))
        return true;
    // With the store ready, the receipt decides. The saved flag is deleted when no valid one is
    // found, so a later question asked without the store gets the same answer. This makes the
    // query a write: it can change PlayerPrefs.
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
    // The answer may come after this object is destroyed. The reference then yields null and the
    // flag is left alone, but the completion still runs.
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
    const eng::StoreProduct* product = IsInitialized() ? eng::StoreAgent::FindProduct(productId) : nullptr;
    // Callers get this placeholder both before the store is ready and for an unknown product, so a
    // price should be fetched again once the store is up.
    if (!product)
        return "[error]";
    return ZephTools::FormatDecimalToLocalizedPrice(product->metadata.localizedPrice,
                                                   product->metadata.localizedPriceString,
                                                   product->metadata.isoCurrencyCode);
}

bool StorePurchaser::CancelStoreSheet()
{
    const auto phase = eng::StoreAgent::Sheet().phase;
    // The result says whether a sheet was open, not whether the purchase was cancelled: a sheet
    // busy with the payment still gives true.
    if (phase == eng::StoreAgent::SheetPhase::Closed)
        return false;
    eng::StoreAgent::UserCancel();  // a sheet that is processing the payment ignores it
    return true;
}
