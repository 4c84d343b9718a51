#pragma once

#include "engine/objects/Component.h"

class IPurchaseItemLocal;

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
};
