#pragma once

#include "purchases/IPurchaseItemsConfig.h"
#include "purchases/PurchaseLocalItem.h"
#include "purchases/PurchaseStoreItem.h"

#include <memory>
#include <string>
#include <vector>

// The built-in purchase catalogue ("shop/purchase_items").
class PurchaseItemsConfig : public IPurchaseItemsConfig
{
public:
    std::vector<std::shared_ptr<PurchaseLocalItem>> LocalItems;
    std::vector<std::shared_ptr<PurchaseStoreItem>> StoreItems;

    // Loaded and initialised on the first call, then cached; none when the document does not parse.
    static std::shared_ptr<PurchaseItemsConfig> Load();
    static std::shared_ptr<PurchaseItemsConfig> CreateFromJSON(const std::string& jsonString);

    std::vector<std::shared_ptr<IPurchaseItemLocal>> GetLocalItems() const override;
    std::vector<std::shared_ptr<IPurchaseItemStore>> GetStoreItems() const override;
};
