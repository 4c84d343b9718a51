/*
 * Hands out the coin-priced and store items through their interfaces, as shared pointers that
 * callers may keep.
 */
#pragma once

#include <memory>
#include <vector>

class IPurchaseItemLocal;
class IPurchaseItemStore;

// The purchase catalogue.
class IPurchaseItemsConfig
{
public:
    virtual ~IPurchaseItemsConfig() = default;
    virtual std::vector<std::shared_ptr<IPurchaseItemLocal>> GetLocalItems() const = 0;
    virtual std::vector<std::shared_ptr<IPurchaseItemStore>> GetStoreItems() const = 0;
};
