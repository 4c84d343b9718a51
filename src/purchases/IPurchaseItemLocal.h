/*
 * Lets the shop price and grant a coin item without depending on the catalogue class that holds
 * its data.
 */
#pragma once

#include "purchases/PurchaseLocalProductTypes.h"

// An item bought with coins.
class IPurchaseItemLocal
{
public:
    virtual ~IPurchaseItemLocal() = default;
    virtual int ID() const = 0;
    virtual PurchaseLocalProductTypes ProductType() const = 0;
    virtual int Amount() const = 0;
    virtual int Price() const = 0;
    virtual bool Ad() const = 0;
};
