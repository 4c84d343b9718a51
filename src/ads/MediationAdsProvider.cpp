/*
 * Starts the ad network and routes each request to the unit for its ad type. Init passes the
 * consent and settings to the network, starts it, then builds the three units as child objects.
 * Full-screen ads go through AdIsReady and ShowAd, while the banner has its own show, hide and
 * height calls. A unit pointer that is null makes the request a no-op, or answers false or zero.
 */
#include "ads/MediationAdsProvider.h"
#include "core/BuildSettings.h"

#include <nlohmann/json.hpp>

#include "ads/MediationAd_Banner.h"
#include "ads/MediationAd_Interstitial.h"
#include "ads/MediationAd_Rewarded.h"
#include "services/GDPRManager.h"

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/objects/GameObject.h"
#include "engine/sdk/ads/AdNetworkAgent.h"

using eng::AdNetworkAgent;
using eng::AdNetworkUnit;

// Meant to run once: a second call would create another set of child units, each with its own
// event handlers.
void MediationAdsProvider::Init()
{
    // Read once here, so a consent given later does not reach the network through this code.
    const bool consent = GDPRManager::AdsAccepted();
    AdNetworkAgent::SetConsent(consent);
    AdNetworkAgent::SetUserId(eng::Device::deviceUniqueIdentifier());
    AdNetworkAgent::ShouldTrackNetworkState(true);
    AdNetworkAgent::SetMetaData("do_not_sell", "false");
    AdNetworkAgent::Init(BuildSettings::AdAppKey(),
                         {AdNetworkUnit::RewardedVideo, AdNetworkUnit::Interstitial, AdNetworkUnit::Banner});
    AdNetworkAgent::SetAdaptersDebug(true);
    AdNetworkAgent::ValidateIntegration();

    // Apart from consent these are literals repeated by hand, so a setting changed above must be
    // changed here too.
    const nlohmann::json flags = {
        {"consent", consent}, {"do_not_sell", false}, {"advertiser_tracking", false}, {"adapters_debug", true}};
    eng::Log::Warning("[MediationAdsProvider::Init] init flags: " + flags.dump());

    mAdRevarded = addUnit<MediationAd_Rewarded>("RewardedVideo");
    mAdInterstitial = addUnit<MediationAd_Interstitial>("InterstitialVideo");
    mAdBanner = addUnit<MediationAd_Banner>("BannerAd");
}

template <typename T>
T* MediationAdsProvider::addUnit(const char* objectName)
{
    // The unit lives on its own child object, and its Init runs before the pointer is handed back,
    // so a stored unit already has its handlers.
    eng::GameObject* child = eng::GameObject::Create(objectName, gameObject());
    T* unit = child->AddComponent<T>();
    unit->Init();
    return unit;
}

bool MediationAdsProvider::AdIsReady(PlacementId needPlacement, AdTypes needAdType)
{
    switch (needAdType) {
    case AdTypes::Interstitial: return mAdInterstitial != nullptr && mAdInterstitial->AdIsReady(needPlacement);
    case AdTypes::Rewarded: return mAdRevarded != nullptr && mAdRevarded->AdIsReady(needPlacement);
    // Answered here because the banner unit's own AdIsReady only logs an error and returns false.
    case AdTypes::Banner: break;
    }
    return false;
}

void MediationAdsProvider::ShowAd(PlacementId needPlacement, AdTypes needAdType,
                                  ShowCompleteCallback completeShowCallback)
{
    // A banner is never shown through here: it has no end, so its completion would never come.
    if (needAdType == AdTypes::Interstitial && mAdInterstitial)
        mAdInterstitial->ShowAd(needPlacement, std::move(completeShowCallback));
    else if (needAdType == AdTypes::Rewarded && mAdRevarded)
        mAdRevarded->ShowAd(needPlacement, std::move(completeShowCallback));
}

void MediationAdsProvider::ShowBanner()
{
    if (mAdBanner)
        mAdBanner->ShowAd(PlacementId::banner, nullptr);
}

// ShownHeight is not part of the common unit base, hence the cast. It is unchecked, so another
// banner type in Init would break it.
float MediationAdsProvider::BannerHeight() const
{
    // the banner unit is always a MediationAd_Banner (see Init)
    return mAdBanner ? static_cast<const MediationAd_Banner*>(mAdBanner)->ShownHeight() : 0.0f;
}

// Also cancels a load retry still waiting, not just a visible banner.
void MediationAdsProvider::HideBanner()
{
    if (mAdBanner)
        mAdBanner->HideAd();
}

void MediationAdsProvider::OnApplicationPause(bool paused)
{
    AdNetworkAgent::OnApplicationPause(paused);
}
