#pragma once

#include "purchases/PurchaseStoreProductTypes.h"

#include "engine/core/DateTime.h"

#include <string>

// An item bought with real money (or by watching an ad).
class IPurchaseItemStore
{
public:
    virtual ~IPurchaseItemStore() = default;
    virtual int ID() const = 0;
    virtual std::string StoreID() const = 0;
    virtual PurchaseStoreProductTypes Type() const = 0;
    virtual eng::DateTime EndDate() const = 0;
    virtual int RewardCoins() const = 0;
    virtual bool IsPurchased() const = 0;
};
