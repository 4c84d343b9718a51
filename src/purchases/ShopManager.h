#pragma once

#include "engine/objects/Component.h"

#include <functional>
#include <memory>

class IPurchaseItemLocal;
class IPurchaseItemStore;

// Sells the coin-priced items (hints and lives).
class ShopManager : public eng::Component
{
public:
    static ShopManager* instance;

    ShopManager();
    ShopManager(const ShopManager& other);
    ~ShopManager() override;

    // Spends the item's price in coins and hands out its lives or hints. With too few coins
    // nothing is spent, the shop opens instead, and the answer is false.
    static bool BuyLocalItem(const IPurchaseItemLocal& item);

    // Buys the item's store product with real money; on success runs beforeRewardAction (when given)
    // and waits for it to call its continuation, then pays the coins the purchase ledger owes
    // ("inapp_purchase"): the item's coins, recorded when the store answered.
    using BeforeReward = std::function<void(std::function<void()> continuation)>;
    static void BuyStoreItem(std::shared_ptr<IPurchaseItemStore> item, BeforeReward beforeRewardAction,
                             std::function<void(bool)> completion);

private:
    eng::Task buyStoreItemTask(std::shared_ptr<IPurchaseItemStore> item, BeforeReward beforeRewardAction,
                               std::function<void(bool)> completion);
};
