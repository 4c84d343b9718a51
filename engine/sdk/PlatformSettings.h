#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Behaviour of one unit of the local ad network.
struct AdUnitSettings {
    double fillRate = 1.0;         // chance that a load finds an ad, 0..1
    double loadLatency = 1.0;      // seconds of real time a load takes
    double loadFailureRate = 0.0;  // chance that a load fails with an error instead of answering, 0..1
    double showFailureRate = 0.0;  // chance that showing a loaded ad fails, 0..1
};

struct AdNetworkSettings {
    AdUnitSettings rewarded;
    AdUnitSettings interstitial;
    AdUnitSettings banner;
    double rewardedCountdown = 5.0;       // seconds of real time until the reward is granted
    double interstitialCloseDelay = 2.0;  // seconds before an interstitial may be closed
    double rewardedRetryDelay = 10.0;     // seconds before an unfilled rewarded video is asked for again
    double bannerHeight = 50.0;           // canvas units
    bool rewardAfterClose = false;        // deliver "rewarded" after "closed", as some networks do
    bool trackNetwork = true;             // when asked to track the network state, probe internet.probe_url
    double networkProbeInterval = 10.0;   // seconds between two of those probes
    std::uint32_t seed = 0;               // 0: a different sequence every launch
};

struct InternetProbeSettings {
    std::string probeUrl;  // empty: the app's own probe address
    double timeoutSeconds = 10.0;
};

// Settings of the local stand-ins for outside SDKs: the defaults shipped in <content>/resources/platform.json,
// then <data dir>/platform.json, then command-line overrides. A missing file keeps what was there; a damaged
// one is logged and ignored.
//
// File layout (every key optional):
//   { "offline": false,
//     "ads": { "rewarded_countdown": 5, "interstitial_close_delay": 2, "banner_height": 50,
//              "rewarded_retry_delay": 10, "reward_after_close": false, "seed": 0,
//              "track_network": true, "network_probe_interval": 10,
//              "rewarded":     { "fill_rate": 1, "load_latency": 1, "load_failure_rate": 0, "show_failure_rate": 0 },
//              "interstitial": { … }, "banner": { … } },
//     "internet": { "probe_url": "https://example.com/", "timeout": 10 },
//     "<other sdk>": { … } }
class PlatformSettings {
public:
    // Reads one settings file over the current values. Returns false (and logs) when the file exists but
    // cannot be used; a missing file is not an error.
    static bool LoadFile(const std::string& path);
    static bool LoadText(std::string_view json, std::string_view sourceName);
    // The usual start-up order: the shipped defaults, then the player's data folder. Done by itself,
    // from Paths::ContentDir() and Paths::DataDir(), the first time any setting is used, unless a reset
    // came first (tests start from the built-in defaults).
    static void LoadDefaultsAndUser(const std::string& contentDir, const std::string& dataDir);
    // Makes the next use of a setting read the files again from Paths (after a reset).
    static void LoadOnFirstUse();

    // Command-line override of one value by its dotted key ("ads.rewarded.fill_rate", "internet.probe_url").
    // Returns false with an error text for an unknown key or a value of the wrong kind. Overrides do not read
    // the files and stay on top of any file read later, so the command line can be applied before the
    // game's folders are known.
    static bool ApplyOverride(std::string_view key, std::string_view value, std::string* error = nullptr);
    // Applies the options this module understands and returns the arguments it did not use, in order:
    //   --offline
    //   --ads-fill RATE | --ads-latency SECONDS | --ads-load-fail RATE | --ads-show-fail RATE  (all three units)
    //   --platform KEY=VALUE  (any dotted key, e.g. --platform ads.banner.fill_rate=0)
    // A malformed option is logged and skipped.
    static std::vector<std::string> ApplyCommandLine(const std::vector<std::string>& args);

    // Offline: the ad network has no fill and web requests to the network fail (the web probe reports no
    // internet), as on a device without a connection. Like an override, it stays on top of the files.
    static void SetOffline(bool offline);
    static bool Offline();

    static const AdNetworkSettings& Ads();
    static AdNetworkSettings& MutableAds();  // tests and debug tools
    static const InternetProbeSettings& Internet();
    static InternetProbeSettings& MutableInternet();

    // Values of sections that other SDK stand-ins own, by dotted key; the fallback when absent or of
    // another kind.
    static std::string GetString(std::string_view key, std::string fallback);
    static double GetNumber(std::string_view key, double fallback);
    static bool GetBool(std::string_view key, bool fallback);
    // A whole sub-tree (object or list) as JSON text, for sections with a shape of their own (the local
    // store's catalogue); empty when absent.
    static std::string GetJson(std::string_view key);

    static bool IsValidAppKey(std::string_view key);

    // Back to built-in defaults, files not read (registered with the engine's static state reset).
    static void Reset();
};

}  // namespace eng
