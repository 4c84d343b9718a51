#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/sdk/ads/AdNetworkTypes.h"

namespace eng {

// An ad mediation SDK's agent, as the game reaches it. Every event reaches the game on the main
// thread (a failure may be raised from inside the call that failed). One implementation is linked in: the local stand-in
// (engine/sdk/local/ads) or the null network (engine/sdk/null), which never fills.
class AdNetworkAgent {
public:
    // --- initialisation -------------------------------------------------------------------------
    static void SetConsent(bool consent);
    static void SetUserId(const std::string& userId);
    // Tracking makes the network watch the connection; while there is none nothing fills.
    static void ShouldTrackNetworkState(bool track);
    static void SetMetaData(const std::string& key, const std::string& value);
    // The application key comes from the app's build settings; with a wrong key nothing ever fills.
    static void Init(const std::string& appKey, const std::vector<AdNetworkUnit>& units);
    static void SetAdaptersDebug(bool enabled);
    static void ValidateIntegration();
    static void OnApplicationPause(bool paused);

    // --- interstitial ---------------------------------------------------------------------------
    static void LoadInterstitial();
    static bool IsInterstitialReady();
    static void ShowInterstitial(const std::string& placementName = "DefaultInterstitial");

    // --- rewarded video (kept loaded by the network itself) --------------------------------------
    static bool IsRewardedVideoAvailable();
    static void ShowRewardedVideo(const std::string& placementName = "DefaultRewardedVideo");

    // --- banner ---------------------------------------------------------------------------------
    static void LoadBanner(BannerSize size, BannerPosition position);
    static void DestroyBanner();

    // --- events (main thread, from Update) -------------------------------------------------------
    static Event<>& OnRewardedVideoAdOpened();
    static Event<AdNetworkPlacement>& OnRewardedVideoAdClicked();
    static Event<>& OnRewardedVideoAdClosed();
    static Event<bool>& OnRewardedVideoAvailabilityChanged();
    static Event<>& OnRewardedVideoAdStarted();
    static Event<>& OnRewardedVideoAdEnded();
    static Event<AdNetworkPlacement>& OnRewardedVideoAdRewarded();
    static Event<AdNetworkError>& OnRewardedVideoAdShowFailed();

    static Event<>& OnInterstitialAdReady();
    static Event<AdNetworkError>& OnInterstitialAdLoadFailed();
    static Event<>& OnInterstitialAdShowSucceeded();
    static Event<AdNetworkError>& OnInterstitialAdShowFailed();
    static Event<>& OnInterstitialAdClicked();
    static Event<>& OnInterstitialAdOpened();
    static Event<>& OnInterstitialAdClosed();

    static Event<>& OnBannerAdLoaded();
    static Event<AdNetworkError>& OnBannerAdLoadFailed();
    static Event<>& OnBannerAdClicked();
    static Event<>& OnBannerAdScreenPresented();
    static Event<>& OnBannerAdScreenDismissed();
    static Event<>& OnBannerAdLeftApplication();

    // --- banner layout ---------------------------------------------------------------------------
    // Height in screen points of the banner now on screen; 0 while none shows.
    static float ShownBannerHeight();
};

}  // namespace eng
