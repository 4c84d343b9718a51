#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/sdk/store/StoreTypes.h"

namespace eng {

class IStoreListener;

// A store purchasing module, as the game reaches it: initialise with the catalogue, buy, confirm,
// restore. The purchase dialog is the store's own and answers the player (and the Back key) by
// itself; every callback reaches the listener on the main thread.
// One implementation is linked in: the local stand-in (engine/sdk/local/store) or the null store
// (engine/sdk/null), which never initialises.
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
};

}  // namespace eng
