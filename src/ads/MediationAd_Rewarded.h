#pragma once

#include "ads/MediationAdAbstract.h"

#include "engine/sdk/ads/AdNetworkTypes.h"

// The rewarded video unit. The network keeps a video loaded by itself; this unit only asks whether one
// is available and turns the show's events into one result.
class MediationAd_Rewarded : public MediationAdAbstract
{
public:
    void Init() override;
    bool AdIsReady(PlacementId placementId) override;
    void ShowAd(PlacementId placementId, Completion completeCallback) override;
    void HideAd() override;

    bool LastReportedAvailability() const { return adIsReady; }

protected:
    void OnDestroy() override;

private:
    void onOpened();
    void onClicked(const eng::AdNetworkPlacement& placement);
    void onClosed();
    void onAvailabilityChanged(bool available);
    void onStarted();
    void onEnded();
    void onRewarded(const eng::AdNetworkPlacement& placement);
    void onShowFailed(const eng::AdNetworkError& error);

    bool adIsReady = false;
};
