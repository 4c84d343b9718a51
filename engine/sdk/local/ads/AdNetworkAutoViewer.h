#pragma once

#include <cstdint>
#include <random>

#include "engine/objects/Component.h"

namespace eng {

// Answers the local network's ads by itself, for the autoplay bot and unattended runs: watches most
// ads to the end, closes some rewarded videos early and presses "learn more" now and then.
class AdNetworkAutoViewer : public Component {
public:
    struct Odds {
        double closeEarly = 0.15;  // rewarded videos closed before their reward
        double learnMore = 0.10;   // ads whose "learn more" is pressed
    };

    // Puts a viewer on the network's object (once); seed 0 picks a random sequence.
    static AdNetworkAutoViewer* Attach(std::uint32_t seed, Odds odds);
    static AdNetworkAutoViewer* Attach(std::uint32_t seed) { return Attach(seed, Odds{}); }
    static void Detach();

    int showsAnswered() const { return mShowsAnswered; }

protected:
    void Update() override;

private:
    enum class Plan { WatchToEnd, CloseEarly };

    std::mt19937 mRng;
    Odds mOdds;
    bool mInShow = false;
    Plan mPlan = Plan::WatchToEnd;
    bool mClick = false;
    bool mClicked = false;
    double mStartedAt = 0;
    double mActAfter = 0;
    int mShowsAnswered = 0;
};

}  // namespace eng
