#pragma once

#include <cstdint>
#include <random>

#include "engine/objects/Component.h"

namespace eng {

// Answers the local store's sheet by itself, for the autoplay bot and unattended runs: after a moment
// of reading it presses Buy (or, now and then, Cancel), and OK under the store's messages.
class StoreAutoBuyer : public Component {
public:
    double cancelChance = 0.2;
    int purchasesAnswered = 0;

    // Puts a buyer on the store's object (once); seed 0 picks a random sequence.
    static StoreAutoBuyer* Attach(std::uint32_t seed, double cancelChance);
    static void Detach();

protected:
    void Update() override;

private:
    std::mt19937 mRng;
    int mPhase = 0;
    double mSince = -1;
};

}  // namespace eng
