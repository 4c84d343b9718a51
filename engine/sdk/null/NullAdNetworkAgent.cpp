/*
 * Implements the agent's static interface with stubs that hold no state beyond their events. Each
 * event accessor owns a function-local static and returns a reference to it, so subscribers and
 * the failing calls further down meet on the same object. A load or show request invokes its
 * matching failure event before it returns, while queries answer false or zero. Setup calls ignore
 * their arguments, so they may come in any order or not at all.
 */
#include "engine/sdk/ads/AdNetworkAgent.h"

// A build without an ad network: nothing ever fills. Loads fail at once with "no fill" (the game's
// units retry on their own back-off), a show fails, and no rewarded video becomes available.
namespace eng {

namespace {

// One value serves load and show failures alike, so a handler learns which request failed from the
// event it arrives on, not from the error.
const AdNetworkError kNoFill{509, "no fill: no ad network in this build"};

}  // namespace

// The event is built on the first call, so code that subscribes during static initialisation still
// gets a constructed object. Callers must keep the reference, not a copy.
Event<>& AdNetworkAgent::OnRewardedVideoAdOpened()
{
    static Event<> event;
    return event;
}

Event<>& AdNetworkAgent::OnRewardedVideoAdClosed()
{
    static Event<> event;
    return event;
}

Event<>& AdNetworkAgent::OnRewardedVideoAdStarted()
{
    static Event<> event;
    return event;
}

Event<>& AdNetworkAgent::OnRewardedVideoAdEnded()
{
    static Event<> event;
    return event;
}

Event<>& AdNetworkAgent::OnInterstitialAdReady()
{
    static Event<> event;
    return event;
}

Event<>& AdNetworkAgent::OnInterstitialAdShowSucceeded()
{
    static Event<> event;
    return event;
}

Event<>& AdNetworkAgent::OnInterstitialAdClicked()
{
    static Event<> event;
    return event;
}

Event<>& AdNetworkAgent::OnInterstitialAdOpened()
{
    static Event<> event;
    return event;
}

Event<>& AdNetworkAgent::OnInterstitialAdClosed()
{
    static Event<> event;
    return event;
}

Event<>& AdNetworkAgent::OnBannerAdLoaded()
{
    static Event<> event;
    return event;
}

Event<>& AdNetworkAgent::OnBannerAdClicked()
{
    static Event<> event;
    return event;
}

Event<>& AdNetworkAgent::OnBannerAdScreenPresented()
{
    static Event<> event;
    return event;
}

Event<>& AdNetworkAgent::OnBannerAdScreenDismissed()
{
    static Event<> event;
    return event;
}

Event<>& AdNetworkAgent::OnBannerAdLeftApplication()
{
    static Event<> event;
    return event;
}

Event<AdNetworkPlacement>& AdNetworkAgent::OnRewardedVideoAdClicked()
{
    static Event<AdNetworkPlacement> event;
    return event;
}

Event<AdNetworkPlacement>& AdNetworkAgent::OnRewardedVideoAdRewarded()
{
    static Event<AdNetworkPlacement> event;
    return event;
}

Event<AdNetworkError>& AdNetworkAgent::OnRewardedVideoAdShowFailed()
{
    static Event<AdNetworkError> event;
    return event;
}

Event<AdNetworkError>& AdNetworkAgent::OnInterstitialAdLoadFailed()
{
    static Event<AdNetworkError> event;
    return event;
}

Event<AdNetworkError>& AdNetworkAgent::OnInterstitialAdShowFailed()
{
    static Event<AdNetworkError> event;
    return event;
}

Event<AdNetworkError>& AdNetworkAgent::OnBannerAdLoadFailed()
{
    static Event<AdNetworkError> event;
    return event;
}

// Nothing here invokes this event: IsRewardedVideoAvailable answers false throughout, so there is
// no change to announce.
Event<bool>& AdNetworkAgent::OnRewardedVideoAvailabilityChanged()
{
    static Event<bool> event;
    return event;
}

void AdNetworkAgent::SetConsent(bool) {}
void AdNetworkAgent::SetUserId(const std::string&) {}
void AdNetworkAgent::ShouldTrackNetworkState(bool) {}
void AdNetworkAgent::SetMetaData(const std::string&, const std::string&) {}
void AdNetworkAgent::Init(const std::string&, const std::vector<AdNetworkUnit>&) {}
void AdNetworkAgent::SetAdaptersDebug(bool) {}
void AdNetworkAgent::ValidateIntegration() {}
void AdNetworkAgent::OnApplicationPause(bool) {}

// Invoke is called before this returns, so a handler that runs inside it and loads again straight
// away would re-enter here; a retry has to be deferred.
void AdNetworkAgent::LoadInterstitial() { OnInterstitialAdLoadFailed().Invoke(kNoFill); }
bool AdNetworkAgent::IsInterstitialReady() { return false; }
void AdNetworkAgent::ShowInterstitial(const std::string&) { OnInterstitialAdShowFailed().Invoke(kNoFill); }

bool AdNetworkAgent::IsRewardedVideoAvailable() { return false; }
// A show ends with this failure event alone. No opened, rewarded or closed event follows, so a
// caller waiting for the video to close must also listen for the failure.
void AdNetworkAgent::ShowRewardedVideo(const std::string&) { OnRewardedVideoAdShowFailed().Invoke(kNoFill); }

void AdNetworkAgent::LoadBanner(BannerSize, BannerPosition) { OnBannerAdLoadFailed().Invoke(kNoFill); }
void AdNetworkAgent::DestroyBanner() {}
// No banner is ever on screen, so the height is zero and DestroyBanner has nothing to undo.
float AdNetworkAgent::ShownBannerHeight() { return 0.0f; }

}  // namespace eng
