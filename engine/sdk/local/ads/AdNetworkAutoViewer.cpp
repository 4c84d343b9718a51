/*
 * Plays the viewer of test ads: each frame it polls LocalAdNetworkControls for the current show
 * and answers through the same calls the ad's buttons make. On the first frame of a show it draws
 * a plan and follows it until the ad is closed.
 */
#include "engine/sdk/local/ads/AdNetworkAutoViewer.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/objects/GameObject.h"
#include "engine/sdk/ads/AdNetworkAgent.h"
#include "engine/sdk/local/ads/LocalAdNetworkControls.h"
#include "engine/sdk/local/SdkHost.h"

namespace eng {

AdNetworkAutoViewer* AdNetworkAutoViewer::Attach(std::uint32_t seed, Odds odds)
{
    SdkHost* host = LocalAdNetworkControls::Host();
    auto* viewer = host->GetComponent<AdNetworkAutoViewer>();
    if (!viewer)
        viewer = host->gameObject()->AddComponent<AdNetworkAutoViewer>();
    // Attaching again reseeds the existing viewer and replaces its odds.
    viewer->mRng.seed(seed != 0 ? seed : std::random_device{}());
    viewer->mOdds = odds;
    return viewer;
}

void AdNetworkAutoViewer::Detach()
{
    // Find, unlike Host, creates no object just to detach from it. The name must match the one
    // used there.
    if (SdkHost* host = SdkHost::Find("AdNetworkAgent"))
        if (auto* viewer = host->GetComponent<AdNetworkAutoViewer>())
            Object::Destroy(viewer);
}

void AdNetworkAutoViewer::Update()
{
    const LocalAdNetworkControls::ShowState show = LocalAdNetworkControls::CurrentShow();
    const double now = Time::realtimeSinceStartupAsDouble();
    if (!show.active) {
        mInShow = false;
        return;
    }
    if (!mInShow) {
        mInShow = true;
        mStartedAt = now;
        std::uniform_real_distribution<double> chance(0.0, 1.0);
        const bool rewarded = show.unit == AdNetworkUnit::RewardedVideo;
        // A draw of 0.10 against closeEarly 0.15 closes early. Interstitials take no draw here, so
        // a seed repeats its choices only for the same run of ads.
        mPlan = rewarded && chance(mRng) < mOdds.closeEarly ? Plan::CloseEarly : Plan::WatchToEnd;
        mClick = chance(mRng) < mOdds.learnMore;
        mClicked = false;
        mActAfter = mPlan == Plan::CloseEarly ? std::uniform_real_distribution<double>(0.5, 2.5)(mRng) : 0.5;
    }
    const double elapsed = now - mStartedAt;
    if (mClick && !mClicked && elapsed >= 0.3) {
        mClicked = true;
        LocalAdNetworkControls::UserLearnMore();
    }
    // A rewarded video is closable from the start, so its end is read from the reward instead.
    const bool finished = show.unit == AdNetworkUnit::RewardedVideo ? show.rewardGranted : show.closable;
    if (mPlan == Plan::CloseEarly ? elapsed >= mActAfter : finished) {
        ++mShowsAnswered;
        Log::Info(std::string("[AdNetworkAutoViewer] ") + (mPlan == Plan::CloseEarly ? "closed early" : "watched") +
                  (mClicked ? ", clicked" : "") + ": " + show.placement);
        LocalAdNetworkControls::UserClose();
        mInShow = false;
    }
}

}  // namespace eng
