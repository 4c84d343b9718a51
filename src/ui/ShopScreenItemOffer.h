#pragma once

#include "ui/ShopScreenItemAbstract.h"

// The time-limited offer pack: hidden once it has run out or been bought, otherwise counting down
// the whole time left (hours past a day included: 30 hours left reads 30:00:00).
class ShopScreenItemOffer : public ShopScreenItemAbstract
{
public:
    eng::Ref<eng::TextLabel> timerText;

    ShopScreenItemOffer() = default;
    ShopScreenItemOffer(const ShopScreenItemOffer& other) : ShopScreenItemAbstract(other), timerText(other.timerText) {}

    void StartAfterBuyAnim(std::function<void()> complete) override;
    // "{0:D2}:{1:D2}:{2:D2}" of whole hours, minutes and seconds; a time already past reads 00:00:00.
    static std::string FormatTimeLeft(double seconds);

protected:
    void OnEnable() override;

private:
    eng::Task timerTask();
    eng::Task boughtTask(std::function<void()> complete);
    bool mBought = false;
};
