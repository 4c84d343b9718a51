/*
 * Copies the saved consent flags into the ad, attribution, metrics and social SDKs. Start does it
 * once, a frame late and only with the policy accepted. The two update methods can also be called
 * singly when one flag changes; each reads its flag back from GDPRManager, so the flag must be
 * saved before the call.
 */
#include "services/GDPRDependServices.h"

#include "analytics/AppMetricsLifeCycleModule.h"
#include "services/GDPRManager.h"

#include "engine/sdk/ads/AdNetworkAgent.h"
#include "engine/sdk/appmetrics/AppMetricsAgent.h"
#include "engine/sdk/attribution/AttributionAgent.h"
#include "engine/sdk/social/SocialAgent.h"

void GDPRDependServices::Start()
{
    // One frame later every service under this object has started with its own defaults.
    StartTask([](GDPRDependServices* self) -> eng::Task {
        co_await eng::NextFrame();
        if (!GDPRManager::GdprAccepted())
            co_return;
        self->UpdateAdsStates();
        self->UpdateAnalyticsStates();
    }(this));
}

void GDPRDependServices::UpdateAdsStates()
{
    const bool ads = GDPRManager::AdsAccepted();
    eng::AdNetworkAgent::SetConsent(ads);
    // The metadata is the inverse of the consent: ads refused gives "true".
    eng::AdNetworkAgent::SetMetaData("do_not_sell", ads ? "false" : "true");
}

void GDPRDependServices::UpdateAnalyticsStates()
{
    const bool analytics = GDPRManager::AnalyticsAccepted();
    eng::AttributionAgent::StopTracking(!analytics);
    AppMetricsLifeCycleModule::Instance().SetStatisticsSending(analytics);
    if (eng::SocialAgent::IsInitialized()) {
        eng::SocialAgent::SetAutoLogAppEventsEnabled(analytics);
        eng::SocialAgent::SetAdvertiserIDCollectionEnabled(analytics);
    }
}
