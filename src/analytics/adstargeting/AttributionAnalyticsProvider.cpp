/*
 * Turns milestones into named attribution events, keeps them in queueEvents and sends them oldest
 * first. Queue only looks up a name and appends, so it works before Init; the inherited Update
 * calls SendQueued once inited is set.
 */
#include "analytics/adstargeting/AttributionAnalyticsProvider.h"

#include "analytics/adstargeting/AttributionController.h"

#include "engine/core/Log.h"
#include "engine/sdk/attribution/AttributionAgent.h"

#include <iterator>
#include <map>

void AttributionAnalyticsProvider::Init()
{
    // StartSDK reports no result, so inited means that the start was requested, not that the SDK
    // confirmed it.
    AttributionController::StartSDK();
    inited = true;
}

namespace {

// The attribution service's event for each milestone, in AnlyticsMilestone's order.
constexpr const char* kEventNames[] = {
    "day_1_session",         "day_1_retention",      "custom_tutorial_end",   "ad_performed_inter_1",
    "ad_performed_inter_5",  "ad_performed_inter_10", "ad_performed_inter_20", "ad_performed_inter_30",
    "ad_performed_inter_50", "ad_performed_inter_100", "custom_ad_view",       "level_1_finished",
    "level_3_finished",      "level_7_finished",     "level_14_finished",     "level_30_finished",
    "level_60_finished",
};
// Queue indexes the table without a bounds check, so a missing name would be read past the end.
// LevelCompleted60 is 16, so 17 names are required. This catches a wrong number of names, not a
// wrong order.
static_assert(std::size(kEventNames) == static_cast<size_t>(AnlyticsMilestone::LevelCompleted60) + 1);

}  // namespace

void AttributionAnalyticsProvider::Queue(AnlyticsMilestone milestone, int count)
{
    const char* name = kEventNames[static_cast<size_t>(milestone)];
    // AdView with a count of 3 becomes custom_ad_view with count=3; for other milestones the count
    // is ignored.
    if (milestone == AnlyticsMilestone::AdView)
        queueEvents.push_back({name, "count", static_cast<int32_t>(count)});
    else
        queueEvents.push_back({name, {}, {}});
}

void AttributionAnalyticsProvider::SendQueued()
{
    while (!queueEvents.empty()) {
        AttributionEvent event = std::move(queueEvents.front());
        queueEvents.pop_front();
        std::map<std::string, std::string> values;
        if (!event.paramName.empty()) {
            // A named parameter without a value drops the whole event. It has already been popped,
            // so the loop goes on with the next one.
            if (std::holds_alternative<std::monostate>(event.paramValue)) {
                eng::Log::Warning("[AttributionAnalyticsProvider] " + event.eventName + " has no value for " +
                                  event.paramName + "; dropped");
                continue;
            }
            values[event.paramName] = AnalyticsParamValueText(event.paramValue);
        }
        eng::AttributionAgent::SendEvent(event.eventName, values);
        eng::Log::Info("[AttributionAnalyticsProvider] send event: " + event.eventName +
                       (event.paramName.empty() ? std::string() : " " + event.paramName + "=" + values[event.paramName]));
    }
}
