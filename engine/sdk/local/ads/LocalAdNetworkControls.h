#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/sdk/ads/AdNetworkTypes.h"

namespace eng {

class SdkHost;

// The local ad network's own side. The local network is a working stand-in for an ad mediation SDK:
// it "loads" test ads after the configured latency, fills or fails them by the configured rates
// (PlatformSettings::Ads()), and plays a shown ad as a countdown the engine draws over everything
// (AdNetworkView). Every event is delivered from Update(), which its host object calls once per frame.
// Tracking the network state makes it probe the internet (platform setting internet.probe_url) now and
// then; while the probe fails nothing fills. Its application key must be 8 lower-case hex characters.
class LocalAdNetworkControls {
public:
    // The SDK's own object, made at its first use: it pumps the SDK each frame and carries its views.
    static SdkHost* Host();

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
    // The address a tracked network probes when the platform setting internet.probe_url names none: the
    // app's own probe address, which is a build setting the network cannot read itself.
    static void SetProbeAddress(std::string url);

    static void Reset();
};

}  // namespace eng
