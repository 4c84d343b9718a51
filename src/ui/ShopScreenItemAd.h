/*
 * Gives the rewarded-ad item the plain coin flight as its closing animation; catalogue lookup and
 * button wiring come from the base.
 */
#pragma once

#include "ui/ShopScreenItemAbstract.h"

// Coins for watching a rewarded ad.
class ShopScreenItemAd : public ShopScreenItemAbstract
{
public:
    ShopScreenItemAd() = default;
    ShopScreenItemAd(const ShopScreenItemAd& other) : ShopScreenItemAbstract(other) {}

    void StartAfterBuyAnim(std::function<void()> complete) override { StartTask(flyCoinTask(std::move(complete))); }
};
