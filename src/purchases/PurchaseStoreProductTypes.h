#pragma once

// What a real-money catalogue item is.
enum class PurchaseStoreProductTypes
{
    Standard = 0,
    Offer = 1,
    Ad = 2,
};
