#pragma once

#include "purchases/IPurchaseItemStore.h"

#include <string>

// One real-money catalogue item; fields carry the catalogue's key names.
class PurchaseStoreItem : public IPurchaseItemStore
{
public:
    int id = 0;
    std::string android_store_id;
    std::string ios_store_id;
    std::string type;
    int length_hours = 0;
    int reward_coins = 500;

    // Offer items take the shared offer end date (started on the first launch that loads the
    // catalogue) and their ownership; other items do nothing.
    void Init();

    int ID() const override { return id; }
    std::string StoreID() const override { return android_store_id; }
    PurchaseStoreProductTypes Type() const override;
    eng::DateTime EndDate() const override { return mEndDate; }
    int RewardCoins() const override { return reward_coins; }
    bool IsPurchased() const override { return mIsPurchased; }

private:
    eng::DateTime mEndDate;
    bool mIsPurchased = false;
};
