#pragma once

#include "ads/MediationAdAbstract.h"

#include "engine/sdk/ads/AdNetworkTypes.h"

// The bottom banner: loaded on request (the network shows it once loaded), retried after a failed
// load with the same capped delays as the interstitial, destroyed on hide.
class MediationAd_Banner : public MediationAdAbstract
{
public:
    void Init() override;
    bool AdIsReady(PlacementId placementId) override;
    void ShowAd(PlacementId placementId, Completion completeCallback) override;
    void HideAd() override;

    int RetryAttempt() const { return mRetryAttempt; }
    // The strip the banner covers at the bottom of the screen, canvas units; 0 while none shows.
    float ShownHeight() const;

protected:
    void OnDestroy() override;

private:
    void load(float delay);
    eng::Task loadTask(float delay);

    void onLoaded();
    void onLoadFailed(const eng::AdNetworkError& error);

    PlacementId mNeedPlacement = PlacementId::banner;
    int mRetryAttempt = 0;
    eng::TaskHandle mLoadTask;
};
