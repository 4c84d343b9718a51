#pragma once

#include <memory>

class IPurchaseItemsConfig;

class ConfigsLoader
{
public:
    // The store items configuration (loaded once, then cached).
    static std::shared_ptr<IPurchaseItemsConfig> GetPurchaseItemsConfig();
};
