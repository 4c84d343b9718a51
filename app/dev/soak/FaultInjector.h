#pragma once

#include "engine/objects/Component.h"

#include <cstdint>
#include <random>

namespace eng {
class HeadlessPlatform;
}

// The hostile world of a fault soak: at random moments it turns the local ad network's fill and
// failure rates, makes the local store decline payments or fail them, takes the network down and up again, takes the focus away and gives it back, and
// changes the frame between phone shapes. Everything goes through the SDK settings and the engine,
// the way a real device would hit the game; the game itself is not touched.
class FaultInjector : public eng::Component
{
public:
    static FaultInjector* Attach(eng::HeadlessPlatform* platform, std::uint32_t seed);

    int faultsInjected = 0;

protected:
    void Start() override;
    void Update() override;

private:
    void injectOne();
    void shakeAds();
    void shakeStore();
    double uniform(double a, double b);

    eng::HeadlessPlatform* mPlatform = nullptr;
    std::mt19937 mRng;
    double mNextFaultAt = 0.0;
    double mFocusBackAt = -1.0;
};
