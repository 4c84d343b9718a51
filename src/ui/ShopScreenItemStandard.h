/*
 * Ends a purchase with the shared coin flight and, unlike the offer, leaves the item in place
 * afterwards.
 */
#pragma once

#include "ui/ShopScreenItemAbstract.h"

// A coin pack bought with real money.
class ShopScreenItemStandard : public ShopScreenItemAbstract
{
public:
    ShopScreenItemStandard() = default;
    ShopScreenItemStandard(const ShopScreenItemStandard& other) : ShopScreenItemAbstract(other) {}

    void StartAfterBuyAnim(std::function<void()> complete) override { StartTask(flyCoinTask(std::move(complete))); }
};
