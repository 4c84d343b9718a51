/*
 * Plays a purchasing store on one shared Store record and a queue of timed actions. Initialize and
 * UserBuy queue their work, and Update, driven by the host with real time, runs whatever is due
 * and so reaches the listener. A purchase moves the sheet from Choose through Processing to a
 * message or to a receipt, which is written to the StoreFile before it is offered. It stays in the
 * file's pending list until ConfirmPendingPurchase removes it, so an unconfirmed purchase is
 * offered again by the next run's initialisation.
 */
#include "engine/sdk/store/StoreAgent.h"
#include "engine/sdk/local/store/LocalStoreControls.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/device/Application.h"
#include "engine/sdk/PlatformSettings.h"
#include "engine/sdk/store/IStoreListener.h"
#include "engine/sdk/local/store/StoreFile.h"
#include "engine/sdk/local/SdkHost.h"
#include "engine/sdk/local/store/StoreView.h"
#include "engine/sdk/local/store/StoreReceiptIssuer.h"
#include "engine/sdk/store/StoreReceiptValidator.h"

namespace eng {

namespace {

using SheetPhase = LocalStoreControls::SheetPhase;
using SheetState = LocalStoreControls::SheetState;

// An action waiting for the store's clock; order breaks ties, so actions with the same due time
// run in the order they were queued.
struct Scheduled {
    double due;
    std::uint64_t order;
    std::function<void()> action;
};

struct CatalogueEntry {
    std::string title;
    double price = 0;
    std::string currency = "USD";
    std::string priceText;
    bool available = true;
};

// The whole in-memory state of the store. What has to outlive a run is kept in StoreFile instead.
struct Store {
    double now = 0;
    std::uint64_t nextOrder = 0;
    std::vector<Scheduled> scheduled;
    std::vector<std::string> calls;
    IStoreListener* listener = nullptr;
    bool initialising = false;
    bool initialised = false;
    // Raised by each Initialize that starts an attempt, and compared with store.init_failures.
    int initAttempts = 0;
    std::vector<StoreProduct> products;
    SheetState sheet;
    bool recordsLost = false;
    // Set together with messageFailure while a message is shown; UserDismiss reads both to report
    // the failure once the player has closed it.
    bool failureAfterMessage = false;
    StorePurchaseFailureReason messageFailure = StorePurchaseFailureReason::Unknown;
};

Store& st()
{
    static Store s;
    return s;
}

const bool kRegistered = (StaticState::Register(&LocalStoreControls::Reset), true);

double latency()
{
    // A setting of -1 gives 0 and one of 90 gives 60.
    return std::clamp(PlatformSettings::GetNumber("store.latency", 0.5), 0.0, 60.0);
}

void schedule(double delay, std::function<void()> action)
{
    Store& s = st();
    // The delay counts from the time of the latest Update, not from the moment of the call.
    // Nothing runs here, so even a delay of 0 lets the caller return before its action starts.
    s.scheduled.push_back({s.now + delay, s.nextOrder++, std::move(action)});
}

std::string defaultPriceText(double price, const std::string& currency)
{
    // A price of 4.5 becomes "$4.50" for USD, "4.50 €" for EUR and "JPY 4.50" for a currency
    // without a case of its own.
    char number[32];
    std::snprintf(number, sizeof number, "%.2f", price);
    if (currency == "USD")
        return std::string("$") + number;
    if (currency == "EUR")
        return std::string(number) + " \u20ac";
    if (currency == "GBP")
        return std::string("\u00a3") + number;
    return currency + " " + number;
}

std::map<std::string, CatalogueEntry> readCatalogue()
{
    std::map<std::string, CatalogueEntry> out;
    // Parsing with exceptions off turns malformed text into a discarded value, which fails the
    // object test below and gives an empty catalogue.
    const nlohmann::json doc = nlohmann::json::parse(PlatformSettings::GetJson("store.products"), nullptr, false);
    if (!doc.is_object()) {
        Log::Warning("[StoreAgent] the settings hold no store.products catalogue");
        return out;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const nlohmann::json& p = it.value();
        // The price is the one required field; the others fall back to defaults, the title to the
        // product id.
        if (!p.is_object() || !p.contains("price") || !p["price"].is_number()) {
            Log::Warning("[StoreAgent] store.products." + it.key() + " has no price; left out");
            continue;
        }
        CatalogueEntry e;
        e.title = p.value("title", it.key());
        e.price = p["price"].get<double>();
        e.currency = p.value("currency", std::string("USD"));
        e.priceText = p.value("price_text", defaultPriceText(e.price, e.currency));
        e.available = p.value("available", true);
        out[it.key()] = std::move(e);
    }
    return out;
}

// The pointer leads into the products vector and is good only until that is rebuilt or reset,
// which is why queued actions carry the id and look the product up again.
StoreProduct* findMutable(const std::string& id)
{
    for (StoreProduct& p : st().products)
        if (p.id == id)
            return &p;
    return nullptr;
}

std::string bundleId()
{
    const std::string configured = PlatformSettings::GetString("store.bundle_id", "");
    return configured.empty() ? Application::identifier() : configured;
}

#ifndef SEEKCOZY_STORE_SIGNING_SEED
#define SEEKCOZY_STORE_SIGNING_SEED ""
#endif

// The store's signing key is the store's own: it comes with the build of the stand-in, not from any
// settings file a data folder could hold.
const StoreReceiptIssuer& issuer()
{
    static const StoreReceiptIssuer i(SEEKCOZY_STORE_SIGNING_SEED);
    return i;
}

std::string issueReceipt(const std::string& productId, const std::string& transactionId)
{
    const StoreReceiptForgery forgery = StoreReceiptForgeryFromName(PlatformSettings::GetString("store.forge_receipt", ""));
    return issuer().Issue(productId, bundleId(), transactionId, Clock::UtcNow().Ticks(), forgery);
}

// What the store seals when it holds a payment as pending: a record nobody else can have written.
std::string pendingRecord(const std::string& productId, const std::string& transactionId)
{
    // The seal is checked against this same text built anew at a later start. Changing the field
    // order, the separators or the configured bundle id therefore makes entries that are already
    // saved fail the check.
    return "pending\n" + productId + "\n" + transactionId + "\n" + bundleId();
}

void deliverPurchase(const std::string& productId)
{
    // Hands over the live product entry, so its receipt and transaction id must be set before this
    // call. Without a listener nothing happens, and a purchase in the pending list stays there.
    StoreProduct* p = findMutable(productId);
    if (p && st().listener)
        st().listener->ProcessPurchase(*p);
}

void deliverFailure(const std::string& productId, StorePurchaseFailureReason reason)
{
    // An id the store does not know still gets its answer, in a product that carries only the id.
    StoreProduct fallback;
    fallback.id = productId;
    const StoreProduct* p = findMutable(productId);
    if (st().listener)
        st().listener->OnPurchaseFailed(p ? *p : fallback, reason);
}

void failSoon(const std::string& productId, StorePurchaseFailureReason reason)
{
    // Goes through the queue so that the listener is never called from inside the request that
    // failed.
    schedule(0, [productId, reason] { deliverFailure(productId, reason); });
}

void showMessage(const std::string& text, bool reportFailure, StorePurchaseFailureReason reason)
{
    Store& s = st();
    // The sheet keeps its product id, which UserDismiss needs to name the failed purchase.
    s.sheet.phase = SheetPhase::Message;
    s.sheet.message = text;
    s.failureAfterMessage = reportFailure;
    s.messageFailure = reason;
}

// The payment went through: a receipt is made, remembered until the game confirms it, and offered.
void completePayment(const std::string& productId)
{
    StoreProduct* p = findMutable(productId);
    if (!p)
        return;
    p->transactionId = StoreReceiptIssuer::NewTransactionId();
    p->receipt = issueReceipt(productId, p->transactionId);
    p->hasReceipt = true;
    // The file is saved before the listener hears of the purchase. A listener that confirms from
    // inside ProcessPurchase makes ConfirmPendingPurchase load the file again, and the entry must
    // already be there to be removed; if the game stops before confirming, the next start finds
    // it.
    StoreFile file = StoreFile::Load();
    if (p->type == StoreProductType::NonConsumable)
        file.owned[productId] = p->receipt;
    // A filled receipt marks the entry as paid, so it needs no seal; an empty one would mean that
    // the payment is still awaited.
    file.pending.push_back({productId, p->transactionId, p->receipt, ""});
    file.AddOrder(productId, p->transactionId);
    file.Save();
    Log::Info("[StoreAgent] purchase of " + productId + " completed, receipt #" +
              StoreReceiptValidator::ShortHash(p->receipt));
    deliverPurchase(productId);
}

void finishInitialisation(const std::vector<StoreProductDefinition>& definitions)
{
    Store& s = st();
    s.initialising = false;
    if (!issuer().HasKey()) {
        Log::Warning("[StoreAgent] this build carries no store signing key; the store cannot start");
        if (s.listener)
            s.listener->OnInitializeFailed(StoreInitFailureReason::AppNotKnown);
        return;
    }
    // Initialize has already counted this attempt. With init_failures at 2, attempts 1 and 2 fail
    // and attempt 3 goes on; attempts made while offline use up the count as well.
    if (PlatformSettings::Offline() || s.initAttempts <= static_cast<int>(PlatformSettings::GetNumber("store.init_failures", 0))) {
        if (s.listener)
            s.listener->OnInitializeFailed(StoreInitFailureReason::PurchasingUnavailable);
        return;
    }
    const auto catalogue = readCatalogue();
    StoreFile file = StoreFile::Load();
    // Load moves an unreadable file aside and returns an empty one, so this flag is what tells
    // lost records from a first run.
    s.recordsLost = file.damaged;
    s.products.clear();
    for (const StoreProductDefinition& d : definitions) {
        auto it = catalogue.find(d.id);
        if (it == catalogue.end()) {
            Log::Warning("[StoreAgent] product " + d.id + " is not in the store's catalogue");
            continue;
        }
        StoreProduct p;
        p.id = d.id;
        p.type = d.type;
        p.availableToPurchase = it->second.available;
        p.metadata = {it->second.title, it->second.price, it->second.priceText, it->second.currency};
        // An owned receipt makes a non-consumable count as bought, both for the duplicate check in
        // InitiatePurchase and for RestoreTransactions. Its transaction id stays empty here.
        if (auto owned = file.owned.find(d.id); owned != file.owned.end() && d.type == StoreProductType::NonConsumable) {
            p.hasReceipt = true;
            p.receipt = owned->second;
        }
        s.products.push_back(std::move(p));
    }
    if (s.products.empty()) {
        if (s.listener)
            s.listener->OnInitializeFailed(StoreInitFailureReason::NoProductsAvailable);
        return;
    }
    // Set before the listener is told, so that it can already find products and open a purchase
    // from inside OnInitialized.
    s.initialised = true;
    if (s.listener)
        s.listener->OnInitialized();

    // Purchases of earlier runs: a payment that was pending completes now, and whatever the game did
    // not confirm is offered again.
    // A pending record counts only when it carries the store's own seal: an entry that someone wrote
    // into the file was never a payment.
    bool changed = false;
    // Holds copies, because the entries in file.pending are shifted by the erase below and the
    // queued actions outlive this function.
    std::vector<StoreFile::Pending> offered;
    for (StoreFile::Pending& pending : file.pending) {
        StoreProduct* p = findMutable(pending.productId);
        // An entry for a product not offered in this run is neither delivered nor removed; it
        // waits in the file.
        if (!p)
            continue;
        // An empty receipt means the payment was still awaited when the entry was written. If its
        // seal holds, the payment completes here: it gets a receipt and an order, and a
        // non-consumable becomes owned.
        if (pending.receipt.empty()) {
            if (pending.transactionId.empty() ||
                !issuer().SealHolds(pendingRecord(pending.productId, pending.transactionId), pending.seal)) {
                Log::Warning("[StoreAgent] a pending payment for " + pending.productId +
                             " that this store never recorded is dropped");
                // The cleared id is the mark for the erase after the loop; removing the entry here
                // would upset the iteration. Load never returns an entry with an empty product id,
                // so the mark cannot hit another one.
                pending.productId.clear();
                changed = true;
                continue;
            }
            pending.receipt = issueReceipt(pending.productId, pending.transactionId);
            pending.seal.clear();
            if (p->type == StoreProductType::NonConsumable)
                file.owned[pending.productId] = pending.receipt;
            file.AddOrder(pending.productId, pending.transactionId);
            changed = true;
        }
        offered.push_back(pending);
    }
    std::erase_if(file.pending, [](const StoreFile::Pending& p) { return p.productId.empty(); });
    if (changed)
        file.Save();
    // Each is offered with its own receipt, so two payments for one product are two purchases.
    for (const StoreFile::Pending& pending : offered)
        schedule(0, [pending] {
            StoreProduct* p = findMutable(pending.productId);
            if (!p)
                return;
            // Two payments for one product share this entry, so it is filled just before each
            // delivery. With transactions A and B, A is written and offered, a confirmation from
            // inside the callback reads A back and removes it, and then B takes its place. A
            // listener that confirms later finds B here for both.
            p->hasReceipt = true;
            p->receipt = pending.receipt;
            p->transactionId = pending.transactionId;
            deliverPurchase(pending.productId);
        });
}

}  // namespace

void StoreAgent::Initialize(IStoreListener* listener, const std::vector<StoreProductDefinition>& products)
{
    Store& s = st();
    s.calls.push_back("Initialize");
    s.listener = listener;
    LocalStoreControls::Host();
    // A store that is already running keeps its products and ignores the new definitions. The new
    // listener gets its OnInitialized from the queue, as it would after a first start.
    if (s.initialised) {
        schedule(0, [] {
            if (st().listener)
                st().listener->OnInitialized();
        });
        return;
    }
    ++s.initAttempts;
    s.initialising = true;
    schedule(latency(), [products] { finishInitialisation(products); });
}

void StoreAgent::RemoveListener(IStoreListener* listener)
{
    // Only the current listener can remove itself; a late call from a replaced one changes
    // nothing. Queued actions read the pointer when they run, so a removed listener gets no
    // further calls from them.
    if (st().listener == listener)
        st().listener = nullptr;
}

bool StoreAgent::Initialised()
{
    return st().initialised;
}

bool StoreAgent::RecordsLost()
{
    return st().recordsLost;
}

const StoreProduct* StoreAgent::FindProduct(const std::string& id)
{
    return st().initialised ? findMutable(id) : nullptr;
}

const std::vector<StoreProduct>& StoreAgent::Products()
{
    // Unlike FindProduct this does not ask whether initialisation is done; the list is empty until
    // then.
    return st().products;
}

void StoreAgent::InitiatePurchase(const std::string& productId)
{
    Store& s = st();
    s.calls.push_back("InitiatePurchase(" + productId + ")");
    if (!s.initialised)
        return failSoon(productId, StorePurchaseFailureReason::PurchasingUnavailable);
    // A message that the player has not closed yet also counts as an open purchase.
    if (s.sheet.phase != SheetPhase::Closed)
        return failSoon(productId, StorePurchaseFailureReason::ExistingPurchasePending);
    const StoreProduct* p = findMutable(productId);
    if (!p || !p->availableToPurchase)
        return failSoon(productId, StorePurchaseFailureReason::ProductUnavailable);
    // Only ownership of a non-consumable blocks a purchase; a consumable can be bought again while
    // an earlier receipt is unconfirmed.
    if (p->type == StoreProductType::NonConsumable && p->hasReceipt)
        return failSoon(productId, StorePurchaseFailureReason::DuplicateTransaction);
    // Opening the sheet is all that happens here. Nothing is charged or queued until UserBuy.
    s.sheet = {SheetPhase::Choose, productId, p->metadata.localizedTitle, p->metadata.localizedPriceString, ""};
}

void LocalStoreControls::UserBuy()
{
    Store& s = st();
    // Leaving Choose at the first tap makes a second tap do nothing, so one sheet cannot queue two
    // payments.
    if (s.sheet.phase != SheetPhase::Choose)
        return;
    s.sheet.phase = SheetPhase::Processing;
    // The settings are read when the answer is due, not when the player taps. A network failure
    // wins over a decline, and a decline over a pending payment.
    schedule(latency(), [] {
        Store& s = st();
        const std::string id = s.sheet.productId;
        if (PlatformSettings::Offline() || PlatformSettings::GetBool("store.network_error", false))
            return showMessage("Network error. Check your connection and try again.", true,
                               StorePurchaseFailureReason::NetworkError);
        if (PlatformSettings::GetBool("store.decline", false))
            return showMessage("Your payment was declined.", true, StorePurchaseFailureReason::PaymentDeclined);
        if (PlatformSettings::GetBool("store.pending", false)) {
            StoreFile file = StoreFile::Load();
            const std::string transactionId = StoreReceiptIssuer::NewTransactionId();
            // Saved with a seal and no receipt, which is the form finishInitialisation turns into
            // a paid purchase at a later start.
            file.pending.push_back({id, transactionId, "", issuer().Seal(pendingRecord(id, transactionId))});
            file.Save();
            return showMessage("Payment pending. Your purchase completes once the payment is approved.", true,
                               StorePurchaseFailureReason::PaymentPending);
        }
        // The sheet closes before the purchase is delivered; otherwise a listener that starts the
        // next purchase from inside ProcessPurchase would be refused with ExistingPurchasePending.
        // The id was copied above because this clears it.
        s.sheet = SheetState{};
        completePayment(id);
    });
}

void LocalStoreControls::UserCancel()
{
    Store& s = st();
    if (s.sheet.phase == SheetPhase::Message)
        return UserDismiss();
    // During Processing the request is ignored: the payment is under way and its queued action
    // still needs the sheet's product id.
    if (s.sheet.phase != SheetPhase::Choose)
        return;
    const std::string id = s.sheet.productId;
    s.sheet = SheetState{};
    failSoon(id, StorePurchaseFailureReason::UserCancelled);
}

void LocalStoreControls::UserDismiss()
{
    Store& s = st();
    if (s.sheet.phase != SheetPhase::Message)
        return;
    // Copied first, since resetting the sheet wipes the id that the queued failure report needs.
    const std::string id = s.sheet.productId;
    const bool report = s.failureAfterMessage;
    const StorePurchaseFailureReason reason = s.messageFailure;
    s.sheet = SheetState{};
    s.failureAfterMessage = false;
    if (report)
        failSoon(id, reason);
}

bool LocalStoreControls::HandleBack()
{
    const SheetPhase phase = st().sheet.phase;
    if (phase == SheetPhase::Closed)
        return false;
    UserCancel();
    return true;
}

LocalStoreControls::SheetState LocalStoreControls::Sheet()
{
    return st().sheet;
}

void StoreAgent::ConfirmPendingPurchase(const std::string& productId)
{
    st().calls.push_back("ConfirmPendingPurchase(" + productId + ")");
    StoreFile file = StoreFile::Load();
    // The purchase just offered is the one confirmed: its own transaction when the store knows it.
    StoreProduct* product = findMutable(productId);
    const std::string transactionId = product ? product->transactionId : std::string();
    auto match = std::find_if(file.pending.begin(), file.pending.end(), [&](const StoreFile::Pending& p) {
        return p.productId == productId && !p.receipt.empty() && p.transactionId == transactionId;
    });
    // Without an exact match the first paid entry for the product is taken, for instance when the
    // product's transaction id is empty because its receipt came from the owned list. Entries
    // without a receipt are passed over both times, so a payment still awaited cannot be confirmed
    // away.
    if (match == file.pending.end())
        match = std::find_if(file.pending.begin(), file.pending.end(), [&](const StoreFile::Pending& p) {
            return p.productId == productId && !p.receipt.empty();
        });
    if (match != file.pending.end()) {
        file.pending.erase(match);
        file.Save();
    }
    // A consumable is used up by the confirmation. A non-consumable keeps its receipt, which marks
    // it as owned.
    if (StoreProduct* p = product; p && p->type == StoreProductType::Consumable) {
        p->hasReceipt = false;
        p->receipt.clear();
        p->transactionId.clear();
    }
}

void StoreAgent::RestoreTransactions(std::function<void(bool)> done)
{
    st().calls.push_back("RestoreTransactions");
    schedule(latency(), [done = std::move(done)] {
        // Judged when the answer is due, so a restore asked for before initialisation succeeds if
        // the store is ready by then.
        const bool ok = st().initialised && !PlatformSettings::Offline();
        if (ok) {
            // Owned products come through the same ProcessPurchase as new ones, so the listener
            // must cope with a product it has already granted. They are all delivered before done
            // is called.
            for (const StoreProduct& p : st().products)
                if (p.type == StoreProductType::NonConsumable && p.hasReceipt)
                    deliverPurchase(p.id);
        }
        if (done)
            done(ok);
    });
}

void LocalStoreControls::Update(double realNow)
{
    Store& s = st();
    // The store's clock never runs backwards, even if a smaller time is passed in.
    s.now = std::max(s.now, realNow);
    // Callbacks may schedule more; run what is due in time order, one at a time.
    while (true) {
        auto due = std::min_element(s.scheduled.begin(), s.scheduled.end(), [](const Scheduled& a, const Scheduled& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (due == s.scheduled.end() || due->due > s.now)
            break;
        // Taken out of the queue before it runs, because the action may queue more and so
        // invalidate the iterator. Something queued with delay 0 at time 10 is due at 10 and still
        // runs in this same Update; an action that kept queueing itself that way would never let
        // the loop end.
        std::function<void()> action = std::move(due->action);
        s.scheduled.erase(due);
        action();
    }
}

const std::vector<std::string>& LocalStoreControls::Calls()
{
    return st().calls;
}

void LocalStoreControls::Reset()
{
    // Clears memory only: queued actions, listener, clock and attempt count are gone, while the
    // StoreFile on disk stays as it is.
    st() = Store{};
}

SdkHost* LocalStoreControls::Host()
{
    return SdkHost::Ensure("StoreAgent", &LocalStoreControls::Update, [](GameObject* root) { StoreView::Build(root); });
}

}  // namespace eng
