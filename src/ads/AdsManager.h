#pragma once

#include <array>
#include <functional>
#include <string>

#include "ads/AdShowResTypes.h"
#include "ads/AdTypes.h"
#include "ads/PlacementId.h"

#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/objects/Component.h"

class IAdsProvider;

// The one gate every advertisement of the game passes: eligibility (start levels, pacing, ad removal,
// the focus interstitial), the show with its analytics, the lifetime view counter and the banner.
class AdsManager : public eng::Component
{
public:
    using ShowCallback = std::function<void(AdShowResTypes)>;

    static AdsManager* instance;
    // The ad type of every placement.
    static const std::array<AdTypes, PlacementIdCount>& placementsDict();
    static AdTypes TypeOf(PlacementId placement);

    static eng::Event<> OnAdStartedEvent;
    static eng::Event<> OnAdFinishedEvent;

    // Whether an ad may be shown at this placement now (call right before ShowAd).
    static bool AdIsReady(PlacementId needPlacement);
    // Shows an ad of the placement's type; a show already running answers Canceled at once.
    // coinsReward is only reported (-1: the placement pays no coins).
    static void ShowAd(PlacementId needPlacement, ShowCallback completeShowCallback, int coinsReward);
    static void ShowBannerAd();
    static void HideBannerAd();
    // The bottom strip a shown banner covers, canvas units (0 while none shows): the HUD keeps clear of it.
    static float ShownBannerHeight();
    static void CheckNoAds();

    static int AdsViewsCount();
    static void SetAdsViewsCount(int value);
    static bool NowShow();

    static constexpr const char* kAdsViewsCountKey = "seekcozy_ads_views_count";

    AdsManager();

    bool checkPlacement(PlacementId placement);

    IAdsProvider* currentAdsProvider = nullptr;
    eng::DateTime mLastInterstitialShowTime;
    eng::DateTime mLastRewardedShowTime;
    bool nowShow = false;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    eng::Task init();
    void showAd(PlacementId placement, ShowCallback callback, int coinsReward);
    eng::Task showTask(PlacementId placement, ShowCallback callback, int coinsReward);
    void onproductPurchased(const std::string& productId);

    bool mInitStarted = false;
};
