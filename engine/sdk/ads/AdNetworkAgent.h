#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/sdk/ads/AdNetworkTypes.h"

namespace eng {

// The local ad network: a working stand-in for an ad mediation SDK's agent. It "loads" test ads after the
// configured latency, fills or fails them by the configured rates (PlatformSettings::Ads()), and plays a
// shown ad as a countdown the engine draws over everything (AdNetworkView). Every event is delivered from
// Update(), which the view calls once per frame on the main thread, never from inside a call.
class AdNetworkAgent {
public:
    // --- initialisation -------------------------------------------------------------------------
    static void SetConsent(bool consent);
    static void SetUserId(const std::string& userId);
    // Tracking makes the network probe the internet (platform setting internet.probe_url) now and then;
    // while the probe fails nothing fills, as on a device without a connection.
    static void ShouldTrackNetworkState(bool track);
    static void SetMetaData(const std::string& key, const std::string& value);
    // The key must be 8 lower-case hex characters; with any other key nothing ever fills.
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

    // --- the frame pump --------------------------------------------------------------------------
    // Advances the network to realNow (seconds of real time) and delivers every event due by then.
    static void Update(double realNow);

    // --- what the player sees and does (the view, the autoplay bot, tests) -----------------------
    struct ShowState {
        bool active = false;
        AdNetworkUnit unit = AdNetworkUnit::Interstitial;
        std::string placement;
        double secondsLeft = 0;   // rewarded: countdown to the reward; interstitial: until it may be closed
        bool closable = false;
        bool rewardGranted = false;
    };
    static ShowState CurrentShow();
    static bool BannerVisible();
    // The close button: a rewarded video closed before its countdown ends gets no reward.
    // An interstitial cannot be closed during its first seconds.
    static void UserClose();
    // The "learn more" button of a full-screen ad.
    static void UserLearnMore();
    static void UserClickBanner();

    // --- inspection ------------------------------------------------------------------------------
    struct Call {
        double time;       // the network's clock when the call was made
        std::string name;  // "SetConsent(true)", "Init(…)", "LoadInterstitial", …
    };
    static const std::vector<Call>& Calls();
    static const std::map<std::string, std::string>& MetaData();
    static bool Consent();
    static bool Initialised();
    // While the network state is tracked: whether the last probe of internet.probe_url answered.
    static bool NetworkReachable();
    static double Now();

    // Fixes the network's dice (fill, failures), e.g. from the game's --seed, so a run can be repeated.
    // Without it the platform setting ads.seed is used, and when that is 0 every launch differs.
    static void SetSeed(std::uint32_t seed);

    static void Reset();
};

}  // namespace eng
