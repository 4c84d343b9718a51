/*
 * Reports ad-targeting milestones to the social SDK through a first-in, first-out queue. Init asks
 * SocialSdkInitializer for the SDK and records the outcome in inited. Update sends nothing until
 * that flag is true, so entries queued earlier go out in order on the first Update after a
 * successful start. SendQueued then turns each SocialEvent into one LogAppEvent call.
 */
#include "analytics/adstargeting/SocialAnalyticsProvider.h"

#include "analytics/adstargeting/SocialSdkInitializer.h"
#include "services/GDPRManager.h"

#include "engine/core/Log.h"
#include "engine/objects/Ref.h"
#include "engine/sdk/social/SocialAgent.h"

#include <map>
#include <optional>

void SocialAnalyticsProvider::Init()
{
    eng::Ref<SocialAnalyticsProvider> self(this);
    // The completion runs at once if the SDK is already up, or some frames later if it is not. It
    // therefore holds a Ref and checks Get() before writing inited, as the provider may be gone by
    // then.
    SocialSdkInitializer::InitSdk([self](bool success) {
        const bool analytics = GDPRManager::AnalyticsAccepted();
        eng::SocialAgent::SetAutoLogAppEventsEnabled(analytics);
        eng::SocialAgent::SetAdvertiserIDCollectionEnabled(analytics);
        if (SocialAnalyticsProvider* provider = self.Get())
            provider->inited = success;
    });
}

void SocialAnalyticsProvider::LOG_EVENT_DAY1_SESSION() { enqueue("day_1_session", 0); }
void SocialAnalyticsProvider::LOG_EVENT_DAY1_RETENTION() { enqueue("day_1_retention", 0); }
void SocialAnalyticsProvider::LOG_EVENT_TUTORIAL_END() { enqueue("custom_tutorial_end", 1); }
void SocialAnalyticsProvider::LOG_EVENT_ADS_VIEWS_COUNT_1() { enqueue("custom_ads_views_count_1", 1); }
void SocialAnalyticsProvider::LOG_EVENT_ADS_VIEWS_COUNT_5() { enqueue("custom_ads_views_count_5", 1); }
void SocialAnalyticsProvider::LOG_EVENT_ADS_VIEWS_COUNT_10() { enqueue("custom_ads_views_count_10", 1); }
void SocialAnalyticsProvider::LOG_EVENT_ADS_VIEWS_COUNT_20() { enqueue("custom_ads_views_count_20", 1); }
void SocialAnalyticsProvider::LOG_EVENT_ADS_VIEWS_COUNT_30() { enqueue("custom_ads_views_count_30", 1); }
void SocialAnalyticsProvider::LOG_EVENT_ADS_VIEWS_COUNT_50() { enqueue("custom_ads_views_count_50", 1); }
void SocialAnalyticsProvider::LOG_EVENT_ADS_VIEWS_COUNT_100() { enqueue("custom_ads_views_count_100", 1); }
// Fills the queue entry itself because it carries a parameter: a cnt of 12 is sent as count = 12,
// and the 0.0f means that no sum goes with it.
void SocialAnalyticsProvider::LOG_EVENT_ADS_VIEW(int cnt)
{
    queueEvents.push_back({"custom_ad_view", "count", static_cast<int32_t>(cnt), 0.0f});
}
void SocialAnalyticsProvider::LOG_EVENT_LEVEL_COMPLETED_1() { enqueue("level_1_finished", 1); }
void SocialAnalyticsProvider::LOG_EVENT_LEVEL_COMPLETED_3() { enqueue("level_3_finished", 1); }
void SocialAnalyticsProvider::LOG_EVENT_LEVEL_COMPLETED_7() { enqueue("level_7_finished", 1); }
void SocialAnalyticsProvider::LOG_EVENT_LEVEL_COMPLETED_14() { enqueue("level_14_finished", 1); }
void SocialAnalyticsProvider::LOG_EVENT_LEVEL_COMPLETED_30() { enqueue("level_30_finished", 1); }
void SocialAnalyticsProvider::LOG_EVENT_LEVEL_COMPLETED_60() { enqueue("level_60_finished", 1); }

void SocialAnalyticsProvider::Update()
{
    if (inited)
        SendQueued();
}

void SocialAnalyticsProvider::SendQueued()
{
    while (!queueEvents.empty()) {
        // The entry is moved out first, since pop_front destroys the element that front() refers
        // to.
        SocialEvent event = std::move(queueEvents.front());
        queueEvents.pop_front();
        std::map<std::string, std::string> parameters;
        if (!event.paramName.empty())
            parameters[event.paramName] = AnalyticsParamValueText(event.paramValue);
        // A sum of 1 is passed on, while 0 or less becomes nullopt, so the SDK gets no sum rather
        // than a zero.
        const std::optional<float> valueToSum =
            event.valueToSum > 0.0f ? std::optional<float>(event.valueToSum) : std::nullopt;
        eng::SocialAgent::LogAppEvent(event.eventName, valueToSum, parameters);
        eng::Log::Info("[SocialAnalyticsProvider] log app event: " + event.eventName);
    }
}
