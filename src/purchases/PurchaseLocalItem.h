/*
 * Holds a coin item's catalogue values and answers the interface from them, turning the type text
 * and the ad number into an enum and a flag on each call.
 */
#pragma once

#include "purchases/IPurchaseItemLocal.h"

#include <string>

// One coin-priced catalogue item; fields carry the catalogue's key names.
class PurchaseLocalItem : public IPurchaseItemLocal
{
public:
    int id = 0;
    std::string product_type;
    int amount = 0;
    int price = 0;
    int ad = 0;

    int ID() const override { return id; }
    PurchaseLocalProductTypes ProductType() const override
    {
        // Any other text, even empty, counts as Hint.
        return product_type == "life" ? PurchaseLocalProductTypes::Life : PurchaseLocalProductTypes::Hint;
    }
    int Amount() const override { return amount; }
    int Price() const override { return price; }
    bool Ad() const override { return ad == 1; }
};
