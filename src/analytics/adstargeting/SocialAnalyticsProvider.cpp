/*
 * Queues milestones as app events of the social service and logs them once its SDK is ready. Init
 * finishes in a callback that sets inited; until then the inherited Update sends nothing and
 * queueEvents keeps growing. Event names and sums come from a table indexed by milestone.
 */
#include "analytics/adstargeting/SocialAnalyticsProvider.h"

#include "analytics/adstargeting/SocialSdkInitializer.h"
#include "services/GDPRManager.h"

#include "engine/core/Log.h"
#include "engine/objects/Ref.h"
#include "engine/sdk/social/SocialAgent.h"

#include <iterator>
#include <map>
#include <optional>

void SocialAnalyticsProvider::Init()
{
    // The callback may run frames later, when this provider could be gone, so it holds a Ref
    // instead of this. If Get then gives null, only the SDK switches are set.
    eng::Ref<SocialAnalyticsProvider> self(this);
    SocialSdkInitializer::InitSdk([self](bool success) {
        // Consent is read when the callback runs. If the SDK was already initialised, InitSdk
        // starts no task, so the switches get the current consent here.
        const bool analytics = GDPRManager::AnalyticsAccepted();
        eng::SocialAgent::SetAutoLogAppEventsEnabled(analytics);
        eng::SocialAgent::SetAdvertiserIDCollectionEnabled(analytics);
        if (SocialAnalyticsProvider* provider = self.Get())
            provider->inited = success;
    });
}

namespace {

// The social service's app event for each milestone, in AnlyticsMilestone's order, with the value to
// sum it carries (0: none).
struct AppEventName
{
    const char* name;
    float valueToSum;
};
constexpr AppEventName kAppEvents[] = {
    {"day_1_session", 0},
    {"day_1_retention", 0},
    {"custom_tutorial_end", 1},
    {"custom_ads_views_count_1", 1},
    {"custom_ads_views_count_5", 1},
    {"custom_ads_views_count_10", 1},
    {"custom_ads_views_count_20", 1},
    {"custom_ads_views_count_30", 1},
    {"custom_ads_views_count_50", 1},
    {"custom_ads_views_count_100", 1},
    {"custom_ad_view", 0},
    {"level_1_finished", 1},
    {"level_3_finished", 1},
    {"level_7_finished", 1},
    {"level_14_finished", 1},
    {"level_30_finished", 1},
    {"level_60_finished", 1},
};
// Queue indexes the table directly, so it needs one row per milestone: 17, as LevelCompleted60 is
// 16. The order of the rows is not checked.
static_assert(std::size(kAppEvents) == static_cast<size_t>(AnlyticsMilestone::LevelCompleted60) + 1);

}  // namespace

void SocialAnalyticsProvider::Queue(AnlyticsMilestone milestone, int count)
{
    const AppEventName& event = kAppEvents[static_cast<size_t>(milestone)];
    // The number of ads travels as the "count" parameter, not as the value to sum, which comes
    // from the table and is 0 for AdView.
    if (milestone == AnlyticsMilestone::AdView)
        queueEvents.push_back({event.name, "count", static_cast<int32_t>(count), event.valueToSum});
    else
        queueEvents.push_back({event.name, {}, {}, event.valueToSum});
}

void SocialAnalyticsProvider::SendQueued()
{
    while (!queueEvents.empty()) {
        SocialEvent event = std::move(queueEvents.front());
        queueEvents.pop_front();
        std::map<std::string, std::string> parameters;
        if (!event.paramName.empty())
            parameters[event.paramName] = AnalyticsParamValueText(event.paramValue);
        // A sum of 0 is passed as absent: day_1_session is logged without one, level_1_finished
        // with 1.
        const std::optional<float> valueToSum =
            event.valueToSum > 0.0f ? std::optional<float>(event.valueToSum) : std::nullopt;
        eng::SocialAgent::LogAppEvent(event.eventName, valueToSum, parameters);
        eng::Log::Info("[SocialAnalyticsProvider] log app event: " + event.eventName);
    }
}
