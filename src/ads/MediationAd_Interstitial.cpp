/*
 * Keeps one interstitial loaded and turns the network's events into a show result. Init registers
 * the handlers and starts the first load; onReady opens the gate that AdIsReady reads, and ShowAd
 * closes it again. During a show the handlers fill mShowRes and mShowDone, which the base's
 * showTask polls before it calls the completion. A close or a failed show starts the next load at
 * once, while a failed load waits for RetryDelay.
 */
#include "ads/MediationAd_Interstitial.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/sdk/ads/AdNetworkAgent.h"

using eng::AdNetworkAgent;

float MediationAd_Interstitial::RetryDelay(int retryAttempt)
{
    // The exponent stops at 6: attempt 1 gives 2 s, attempt 5 gives 32 s, and attempts 6 and 9
    // both give 64 s.
    return std::pow(2.0f, static_cast<float>(std::min(6, retryAttempt)));
}

void MediationAd_Interstitial::Init()
{
    AdNetworkAgent::OnInterstitialAdReady().Add(this, [this] { onReady(); });
    AdNetworkAgent::OnInterstitialAdLoadFailed().Add(this, [this](eng::AdNetworkError e) { onLoadFailed(e); });
    AdNetworkAgent::OnInterstitialAdShowSucceeded().Add(this, [this] { onShowSucceeded(); });
    AdNetworkAgent::OnInterstitialAdShowFailed().Add(this, [this](eng::AdNetworkError e) { onShowFailed(e); });
    AdNetworkAgent::OnInterstitialAdClicked().Add(this, [this] { onClicked(); });
    AdNetworkAgent::OnInterstitialAdOpened().Add(this, [this] { onOpened(); });
    AdNetworkAgent::OnInterstitialAdClosed().Add(this, [this] { onClosed(); });
    // Loading starts after the handlers are in place, so its ready or failed event is not missed.
    load(0);
}

// The handlers capture this object, so each event added in Init must be removed here before the
// unit goes away.
void MediationAd_Interstitial::OnDestroy()
{
    AdNetworkAgent::OnInterstitialAdReady().Remove(this);
    AdNetworkAgent::OnInterstitialAdLoadFailed().Remove(this);
    AdNetworkAgent::OnInterstitialAdShowSucceeded().Remove(this);
    AdNetworkAgent::OnInterstitialAdShowFailed().Remove(this);
    AdNetworkAgent::OnInterstitialAdClicked().Remove(this);
    AdNetworkAgent::OnInterstitialAdOpened().Remove(this);
    AdNetworkAgent::OnInterstitialAdClosed().Remove(this);
}

bool MediationAd_Interstitial::AdIsReady(PlacementId)
{
    return adIsReady;
}

void MediationAd_Interstitial::ShowAd(PlacementId placementId, Completion completeCallback)
{
    eng::Log::Info("[MediationAd_Interstitial::ShowAd] " + std::string(PlacementIdName(placementId)));
    // The loaded ad is used up by this show; the unit stays not ready until onReady reports the
    // next one.
    adIsReady = false;
    // The lambda captures nothing, because showTask takes a plain function pointer; the placement
    // is passed as an argument instead.
    StartTask(showTask(std::move(completeCallback),
                       [](PlacementId p) { AdNetworkAgent::ShowInterstitial(std::string(PlacementIdName(p))); },
                       placementId));
}

void MediationAd_Interstitial::HideAd()
{
    eng::Log::Error("[MediationAd_Interstitial::HideAd] not supported by the interstitial unit");
}

void MediationAd_Interstitial::load(float delay)
{
    StartTask(loadTask(delay));
}

eng::Task MediationAd_Interstitial::loadTask(float delay)
{
    if (delay > 0)
        co_await eng::WaitSeconds(delay);
    AdNetworkAgent::LoadInterstitial();
}

void MediationAd_Interstitial::onReady()
{
    eng::Log::Info("[MediationAd_Interstitial] ready");
    adIsReady = true;
    // Only a successful load ends the run of failures, so the next failure starts again at 2 s.
    mRetryAttempt = 0;
}

void MediationAd_Interstitial::onLoadFailed(const eng::AdNetworkError& error)
{
    mRetryAttempt += 1;
    const float delay = RetryDelay(mRetryAttempt);
    eng::Log::Info("[MediationAd_Interstitial] load failed (" + errorText(error.code, error.description) +
                   "); next try in " + std::to_string(static_cast<int>(delay)) + " s");
    load(delay);
}

void MediationAd_Interstitial::onShowSucceeded()
{
    eng::Log::Info("[MediationAd_Interstitial] show succeeded");
}

void MediationAd_Interstitial::onShowFailed(const eng::AdNetworkError& error)
{
    // showTask passes NotReady and the error text to the caller once it sees mShowDone.
    mShowRes = AdShowResTypes::NotReady;
    mShowDone = true;
    mErrorMsg = errorText(error.code, error.description);
    eng::Log::Info("[MediationAd_Interstitial] show failed: " + mErrorMsg);
    load(0);
}

void MediationAd_Interstitial::onClicked()
{
    mShowRes = AdShowResTypes::Clicked;
}

void MediationAd_Interstitial::onOpened()
{
    eng::Log::Info("[MediationAd_Interstitial] opened");
}

void MediationAd_Interstitial::onClosed()
{
    // After a failed show, a close event must neither turn NotReady into Watched nor start a
    // second load.
    if (mShowDone)
        return;
    // A click during the show is kept as the result; otherwise closing the ad counts as having
    // watched it.
    if (mShowRes != AdShowResTypes::Clicked)
        mShowRes = AdShowResTypes::Watched;
    mShowDone = true;
    load(0);
}
