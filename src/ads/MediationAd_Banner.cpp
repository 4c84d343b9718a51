/*
 * Loads the bottom banner through the ad network and retries failed loads. A show request and a
 * failed load both go through load(), which keeps one pending task in mLoadTask. The network's
 * events close the loop: a failure schedules the next load with a delay taken from the retry
 * count, and a success resets that count. Init must run before the first show, or these events go
 * unheard.
 */
#include "ads/MediationAd_Banner.h"

#include "ads/MediationAd_Interstitial.h"
#include "core/GlobalGameData.h"

#include "engine/core/Log.h"
#include "engine/sdk/ads/AdNetworkAgent.h"

using eng::AdNetworkAgent;

void MediationAd_Banner::Init()
{
    // Handlers are registered under this, and OnDestroy removes them by the same key, so a handler
    // added here needs its Remove there.
    AdNetworkAgent::OnBannerAdLoaded().Add(this, [this] { onLoaded(); });
    AdNetworkAgent::OnBannerAdLoadFailed().Add(this, [this](eng::AdNetworkError e) { onLoadFailed(e); });
    AdNetworkAgent::OnBannerAdClicked().Add(this, [] { eng::Log::Info("[MediationAd_Banner] clicked"); });
    AdNetworkAgent::OnBannerAdScreenPresented().Add(this, [] { eng::Log::Info("[MediationAd_Banner] screen presented"); });
    AdNetworkAgent::OnBannerAdScreenDismissed().Add(this, [] { eng::Log::Info("[MediationAd_Banner] screen dismissed"); });
    AdNetworkAgent::OnBannerAdLeftApplication().Add(this, [] { eng::Log::Info("[MediationAd_Banner] left application"); });
}

void MediationAd_Banner::OnDestroy()
{
    AdNetworkAgent::OnBannerAdLoaded().Remove(this);
    AdNetworkAgent::OnBannerAdLoadFailed().Remove(this);
    AdNetworkAgent::OnBannerAdClicked().Remove(this);
    AdNetworkAgent::OnBannerAdScreenPresented().Remove(this);
    AdNetworkAgent::OnBannerAdScreenDismissed().Remove(this);
    AdNetworkAgent::OnBannerAdLeftApplication().Remove(this);
}

float MediationAd_Banner::ShownHeight() const
{
    return AdNetworkAgent::ShownBannerHeight();
}

bool MediationAd_Banner::AdIsReady(PlacementId)
{
    eng::Log::Error("[MediationAd_Banner::AdIsReady] not supported by the banner unit");
    return false;
}

// The completion is dropped uncalled, so a caller must not wait for it.
void MediationAd_Banner::ShowAd(PlacementId placementId, Completion)
{
    mNeedPlacement = placementId;
    load(0);
}

void MediationAd_Banner::HideAd()
{
    // A retry still waiting would bring the banner back after it was hidden.
    StopTask(mLoadTask);
    mLoadTask = {};
    AdNetworkAgent::DestroyBanner();
}

void MediationAd_Banner::load(float delay)
{
    // Checked for retries too, so the chain ends at the first failure after the purchase.
    if (GlobalGameData::NoAdsIsPurchased())
        return;
    // Replaces a retry still waiting, so a new show request does not leave two loads pending.
    StopTask(mLoadTask);
    mLoadTask = StartTask(loadTask(delay));
}

eng::Task MediationAd_Banner::loadTask(float delay)
{
    if (delay > 0)
        co_await eng::WaitSeconds(delay);
    AdNetworkAgent::LoadBanner(eng::BannerSize::Standard, eng::BannerPosition::Bottom);
}

void MediationAd_Banner::onLoaded()
{
    eng::Log::Info("[MediationAd_Banner] loaded");
    mRetryAttempt = 0;
}

void MediationAd_Banner::onLoadFailed(const eng::AdNetworkError& error)
{
    // Raised before the delay is computed: the first failure gives attempt 1 and 2 s, the third 8
    // s.
    mRetryAttempt += 1;
    const float delay = MediationAd_Interstitial::RetryDelay(mRetryAttempt);
    eng::Log::Info("[MediationAd_Banner] load failed (" + errorText(error.code, error.description) +
                   "); next try in " + std::to_string(static_cast<int>(delay)) + " s");
    load(delay);
}
