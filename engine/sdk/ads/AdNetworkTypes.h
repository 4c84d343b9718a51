#pragma once

#include <string>

namespace eng {

// Small value types of the local ad network's interface.

enum class AdNetworkUnit { RewardedVideo, Interstitial, Banner };

enum class BannerSize { Standard };  // 320x50 on a phone; here a strip of the configured height
enum class BannerPosition { Bottom, Top };

struct AdNetworkError {
    int code = 0;
    std::string description;
};

struct AdNetworkPlacement {
    std::string placementName;
    std::string rewardName = "coins";
    int rewardAmount = 1;
};

// Error codes the network reports.
namespace AdNetworkErrors {
constexpr int NotInitialised = 508;
constexpr int NoFill = 509;
constexpr int ShowFailed = 510;
constexpr int NoInternet = 520;
constexpr int LoadFailed = 1158;
constexpr int AnotherAdShowing = 1022;
}  // namespace AdNetworkErrors

}  // namespace eng
