#pragma once

#include "engine/sdk/store/StoreTypes.h"

namespace eng {

// The game's side of the store. Every call arrives on the main thread.
class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(StoreInitFailureReason reason) = 0;
    // A purchase the store has charged, including one pending from an earlier run. The store keeps
    // offering it again at each launch until ConfirmPendingPurchase.
    virtual void ProcessPurchase(const StoreProduct& product) = 0;
    virtual void OnPurchaseFailed(const StoreProduct& product, StorePurchaseFailureReason reason) = 0;
};

}  // namespace eng
