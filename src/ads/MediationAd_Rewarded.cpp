/*
 * Reduces the events of a rewarded video to one result. ShowAd starts the base's showTask, which
 * resets the result to NotReady; clicks, the reward and the close then change it, and the close or
 * a failure sets mShowDone. The task reads the result a frame later, so the reward may come just
 * after the close. Opened, started and ended events are only logged.
 */
#include "ads/MediationAd_Rewarded.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/sdk/ads/AdNetworkAgent.h"

using eng::AdNetworkAgent;

namespace {

void logWithTime(const std::string& what)
{
    eng::Log::Info("[MediationAd_Rewarded] " + what + " at " + eng::Clock::UtcNow().ToString());
}

}  // namespace

void MediationAd_Rewarded::Init()
{
    AdNetworkAgent::OnRewardedVideoAdOpened().Add(this, [this] { onOpened(); });
    AdNetworkAgent::OnRewardedVideoAdClicked().Add(this, [this](eng::AdNetworkPlacement p) { onClicked(p); });
    AdNetworkAgent::OnRewardedVideoAdClosed().Add(this, [this] { onClosed(); });
    AdNetworkAgent::OnRewardedVideoAvailabilityChanged().Add(this, [this](bool a) { onAvailabilityChanged(a); });
    AdNetworkAgent::OnRewardedVideoAdStarted().Add(this, [this] { onStarted(); });
    AdNetworkAgent::OnRewardedVideoAdEnded().Add(this, [this] { onEnded(); });
    AdNetworkAgent::OnRewardedVideoAdRewarded().Add(this, [this](eng::AdNetworkPlacement p) { onRewarded(p); });
    AdNetworkAgent::OnRewardedVideoAdShowFailed().Add(this, [this](eng::AdNetworkError e) { onShowFailed(e); });
}

// The handlers capture this object, so each event added in Init must be removed here before the
// unit goes away.
void MediationAd_Rewarded::OnDestroy()
{
    AdNetworkAgent::OnRewardedVideoAdOpened().Remove(this);
    AdNetworkAgent::OnRewardedVideoAdClicked().Remove(this);
    AdNetworkAgent::OnRewardedVideoAdClosed().Remove(this);
    AdNetworkAgent::OnRewardedVideoAvailabilityChanged().Remove(this);
    AdNetworkAgent::OnRewardedVideoAdStarted().Remove(this);
    AdNetworkAgent::OnRewardedVideoAdEnded().Remove(this);
    AdNetworkAgent::OnRewardedVideoAdRewarded().Remove(this);
    AdNetworkAgent::OnRewardedVideoAdShowFailed().Remove(this);
}

bool MediationAd_Rewarded::AdIsReady(PlacementId)
{
    // The network is asked directly; the adIsReady field only remembers the last availability
    // event for LastReportedAvailability.
    return AdNetworkAgent::IsRewardedVideoAvailable();
}

void MediationAd_Rewarded::ShowAd(PlacementId placementId, Completion completeCallback)
{
    StartTask(showTask(std::move(completeCallback),
                       [](PlacementId p) { AdNetworkAgent::ShowRewardedVideo(std::string(PlacementIdName(p))); },
                       placementId));
}

void MediationAd_Rewarded::HideAd()
{
    eng::Log::Error("[MediationAd_Rewarded::HideAd] not supported by the rewarded unit");
}

void MediationAd_Rewarded::onOpened()
{
    logWithTime("opened");
}

void MediationAd_Rewarded::onClicked(const eng::AdNetworkPlacement& placement)
{
    eng::Log::Info("[MediationAd_Rewarded] clicked " + placement.placementName);
    // A click replaces the result so far, even Watched, and neither a later reward nor the close
    // changes it.
    mShowRes = AdShowResTypes::Clicked;
}

void MediationAd_Rewarded::onClosed()
{
    // A close after a failed show must not overwrite the failure's result and text.
    if (mShowDone)
        return;
    // NotReady here means that neither a click nor a reward has come, so the video counts as
    // canceled for now. If the reward follows within the same frame, onRewarded raises Canceled to
    // Watched before showTask reads it.
    if (mShowRes == AdShowResTypes::NotReady)
        mShowRes = AdShowResTypes::Canceled;
    mErrorMsg = std::string(AdShowResTypesName(mShowRes));
    mShowDone = true;
}

void MediationAd_Rewarded::onAvailabilityChanged(bool available)
{
    // Kept for LastReportedAvailability; AdIsReady does not use it.
    adIsReady = available;
    eng::Log::Info(std::string("[MediationAd_Rewarded] availability changed: ") + (available ? "true" : "false"));
}

void MediationAd_Rewarded::onStarted()
{
    logWithTime("started");
}

void MediationAd_Rewarded::onEnded()
{
    logWithTime("ended");
}

void MediationAd_Rewarded::onRewarded(const eng::AdNetworkPlacement& placement)
{
    eng::Log::Info("[MediationAd_Rewarded] rewarded " + placement.placementName);
    // This works before or after the close: reward then close stays Watched, and close then reward
    // goes from Canceled to Watched. Click then reward stays Clicked.
    if (mShowRes != AdShowResTypes::Clicked)
        mShowRes = AdShowResTypes::Watched;
}

void MediationAd_Rewarded::onShowFailed(const eng::AdNetworkError& error)
{
    // Unlike the interstitial, no load is requested here, since the network refills rewarded
    // videos by itself.
    mShowRes = AdShowResTypes::NotReady;
    mErrorMsg = errorText(error.code, error.description);
    mShowDone = true;
}
