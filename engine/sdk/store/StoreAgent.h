#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/sdk/store/StoreTypes.h"

namespace eng {

class IStoreListener;

// The local store: a working stand-in for a store purchasing module. Its catalogue (titles, prices,
// currency) and its behaviour come from the settings' "store" section (PlatformSettings):
//   latency          seconds of real time before the store answers (initialisation, payment)
//   init_failures    the first N initialisations of a run fail
//   decline          every payment is declined
//   network_error    every payment fails for the network (as does every call while offline)
//   pending          payments stay pending and complete at the next launch
//   forge_receipt    "signature", "product" or "bundle": receipts the game must refuse
//   bundle_id        the app the receipts name (default: the app's own identifier)
// Its signing key is not a setting: it comes with the build of the stand-in (desktop only), as a real
// store's key stays on the store's side. A build without it has a store that cannot start.
//   products         { "<id>": { "title", "price", "currency", "price_text", "available" } }
// A purchase opens a sheet that the engine draws over everything (StoreView); the player's Buy or
// Cancel decides it. Every callback reaches the listener on the main thread, from Update().
class StoreAgent {
public:
    static void Initialize(IStoreListener* listener, const std::vector<StoreProductDefinition>& products);
    // A listener that goes away stops receiving callbacks.
    static void RemoveListener(IStoreListener* listener);
    static bool Initialised();
    // The store found its records file but could not read it (moved aside): what it says it does not
    // own is then not known, only forgotten.
    static bool RecordsLost();
    static const StoreProduct* FindProduct(const std::string& id);
    static const std::vector<StoreProduct>& Products();

    static void InitiatePurchase(const std::string& productId);
    // The game has granted the purchase: a consumable is used up, a non-consumable stays owned,
    // and the store stops offering it again at launch.
    static void ConfirmPendingPurchase(const std::string& productId);
    // Offers every owned non-consumable to the listener again, then answers.
    static void RestoreTransactions(std::function<void(bool)> done);

    // Advances the store to realNow (seconds of real time) and delivers what is due.
    static void Update(double realNow);

    // --- the sheet, as the view, the autoplay bot and tests see and answer it ---------------------
    enum class SheetPhase { Closed, Choose, Processing, Message };
    struct SheetState {
        SheetPhase phase = SheetPhase::Closed;
        std::string productId;
        std::string title;
        std::string priceText;
        std::string message;
    };
    static SheetState Sheet();
    static bool SheetOpen() { return Sheet().phase != SheetPhase::Closed; }
    static void UserBuy();
    static void UserCancel();    // also what Back does while the sheet asks
    static void UserDismiss();   // the OK under a message

    // "Initialize", "InitiatePurchase(item_1)", "ConfirmPendingPurchase(item_1)", …
    static const std::vector<std::string>& Calls();
    static void Reset();
};

}  // namespace eng
