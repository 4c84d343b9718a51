#pragma once

#include "ads/MediationAdAbstract.h"

#include "engine/sdk/ads/AdNetworkTypes.h"

// The interstitial unit: kept loaded, reloaded after every show, and retried after a failed load
// with a delay of 2, 4, 8, 16, 32, 64, 64, ... seconds.
class MediationAd_Interstitial : public MediationAdAbstract
{
public:
    void Init() override;
    bool AdIsReady(PlacementId placementId) override;
    void ShowAd(PlacementId placementId, Completion completeCallback) override;
    void HideAd() override;

    int RetryAttempt() const { return mRetryAttempt; }
    // Seconds to wait before the next load after `retryAttempt` consecutive failures.
    static float RetryDelay(int retryAttempt);

protected:
    void OnDestroy() override;

private:
    void load(float delay);
    eng::Task loadTask(float delay);

    void onReady();
    void onLoadFailed(const eng::AdNetworkError& error);
    void onShowSucceeded();
    void onShowFailed(const eng::AdNetworkError& error);
    void onClicked();
    void onOpened();
    void onClosed();

    bool adIsReady = false;
    int mRetryAttempt = 0;
};
