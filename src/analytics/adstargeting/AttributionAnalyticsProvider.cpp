/*
 * Translates milestones into the attribution service's event names and hands them to its SDK. The
 * milestone calls only append to this provider's own queue, a second one behind the manager's, and
 * Update empties it once Init has run. Nearly all events are a bare name; the ad view also carries
 * a count.
 */
#include "analytics/adstargeting/AttributionAnalyticsProvider.h"

#include "analytics/adstargeting/AttributionController.h"

#include "engine/core/Log.h"
#include "engine/sdk/attribution/AttributionAgent.h"

#include <map>

void AttributionAnalyticsProvider::Init()
{
    // StartSDK may already have been called by the AttributionController component; the call that
    // comes second does nothing. It goes before the flag, so no event is sent until a start has
    // been requested.
    AttributionController::StartSDK();
    inited = true;
}

void AttributionAnalyticsProvider::LOG_EVENT_DAY1_SESSION() { enqueue("day_1_session"); }
void AttributionAnalyticsProvider::LOG_EVENT_DAY1_RETENTION() { enqueue("day_1_retention"); }
void AttributionAnalyticsProvider::LOG_EVENT_TUTORIAL_END() { enqueue("custom_tutorial_end"); }
void AttributionAnalyticsProvider::LOG_EVENT_ADS_VIEWS_COUNT_1() { enqueue("ad_performed_inter_1"); }
void AttributionAnalyticsProvider::LOG_EVENT_ADS_VIEWS_COUNT_5() { enqueue("ad_performed_inter_5"); }
void AttributionAnalyticsProvider::LOG_EVENT_ADS_VIEWS_COUNT_10() { enqueue("ad_performed_inter_10"); }
void AttributionAnalyticsProvider::LOG_EVENT_ADS_VIEWS_COUNT_20() { enqueue("ad_performed_inter_20"); }
void AttributionAnalyticsProvider::LOG_EVENT_ADS_VIEWS_COUNT_30() { enqueue("ad_performed_inter_30"); }
void AttributionAnalyticsProvider::LOG_EVENT_ADS_VIEWS_COUNT_50() { enqueue("ad_performed_inter_50"); }
void AttributionAnalyticsProvider::LOG_EVENT_ADS_VIEWS_COUNT_100() { enqueue("ad_performed_inter_100"); }
// The count is boxed as a 32-bit integer and becomes text only on sending: 7 goes out as
// count="7".
void AttributionAnalyticsProvider::LOG_EVENT_ADS_VIEW(int cnt)
{
    queueEvents.push_back({"custom_ad_view", "count", static_cast<int32_t>(cnt)});
}
void AttributionAnalyticsProvider::LOG_EVENT_LEVEL_COMPLETED_1() { enqueue("level_1_finished"); }
void AttributionAnalyticsProvider::LOG_EVENT_LEVEL_COMPLETED_3() { enqueue("level_3_finished"); }
void AttributionAnalyticsProvider::LOG_EVENT_LEVEL_COMPLETED_7() { enqueue("level_7_finished"); }
void AttributionAnalyticsProvider::LOG_EVENT_LEVEL_COMPLETED_14() { enqueue("level_14_finished"); }
void AttributionAnalyticsProvider::LOG_EVENT_LEVEL_COMPLETED_30() { enqueue("level_30_finished"); }
void AttributionAnalyticsProvider::LOG_EVENT_LEVEL_COMPLETED_60() { enqueue("level_60_finished"); }

void AttributionAnalyticsProvider::Update()
{
    if (inited)
        SendQueued();
}

void AttributionAnalyticsProvider::SendQueued()
{
    while (!queueEvents.empty()) {
        // The event is moved out before pop_front, which destroys the front element; a reference
        // to it would dangle.
        AttributionEvent event = std::move(queueEvents.front());
        queueEvents.pop_front();
        std::map<std::string, std::string> values;
        // Events made by enqueue have an empty parameter name, so they skip this block and go out
        // with an empty map.
        if (!event.paramName.empty()) {
            // A named parameter without a value drops the whole event. It has already left the
            // queue, so it is not tried again.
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
