#pragma once

#include <string>

// Where a purchase made in this run is reported for install attribution.
class IPurchaseAttribution
{
public:
    virtual ~IPurchaseAttribution() = default;
    // revenue: the price as decimal text with a '.' separator
    virtual void LogPurchase(const std::string& currency, const std::string& revenue) = 0;
};
