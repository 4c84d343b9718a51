/*
 * Forwards to PurchaseItemsConfig, so callers depend only on the IPurchaseItemsConfig interface.
 */
#include "core/ConfigsLoader.h"

#include "purchases/PurchaseItemsConfig.h"

std::shared_ptr<IPurchaseItemsConfig> ConfigsLoader::GetPurchaseItemsConfig()
{
    return PurchaseItemsConfig::Load();
}
