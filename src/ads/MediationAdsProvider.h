/*
 * Declares the router between the ad source interface and the units, which are held by their base
 * type so that callers need not know the concrete classes.
 */
#pragma once

#include "ads/IAdsProvider.h"

#include "engine/objects/Component.h"

class MediationAdAbstract;

// The ad source of the game: the mediation network with a rewarded, an interstitial and a banner unit.
class MediationAdsProvider : public eng::Component, public IAdsProvider
{
public:
    void Init() override;
    bool AdIsReady(PlacementId needPlacement, AdTypes needAdType) override;
    void ShowAd(PlacementId needPlacement, AdTypes needAdType, ShowCompleteCallback completeShowCallback) override;
    void ShowBanner() override;
    void HideBanner() override;
    float BannerHeight() const override;

    // These return null until Init has run.
    MediationAdAbstract* RewardedUnit() const { return mAdRevarded; }
    MediationAdAbstract* InterstitialUnit() const { return mAdInterstitial; }
    MediationAdAbstract* BannerUnit() const { return mAdBanner; }

protected:
    void OnApplicationPause(bool paused) override;

private:
    template <typename T>
    T* addUnit(const char* objectName);

    // Set by Init through addUnit; the units are components of child objects, and this class does
    // not delete them.
    MediationAdAbstract* mAdRevarded = nullptr;
    MediationAdAbstract* mAdInterstitial = nullptr;
    MediationAdAbstract* mAdBanner = nullptr;
};
