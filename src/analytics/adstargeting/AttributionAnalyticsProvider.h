#pragma once

#include "analytics/adstargeting/AttributionEvent.h"
#include "analytics/adstargeting/IAnlyticsProvider.h"

#include "engine/objects/Component.h"

#include <deque>

// Milestones for the attribution service: each operation queues the service's event, which is sent
// once per frame after the provider is initialised.
class AttributionAnalyticsProvider : public eng::Component, public IAnlyticsProvider
{
public:
    bool inited = false;
    std::deque<AttributionEvent> queueEvents;

    void Init() override;
    void LOG_EVENT_DAY1_SESSION() override;
    void LOG_EVENT_DAY1_RETENTION() override;
    void LOG_EVENT_TUTORIAL_END() override;
    void LOG_EVENT_ADS_VIEWS_COUNT_1() override;
    void LOG_EVENT_ADS_VIEWS_COUNT_5() override;
    void LOG_EVENT_ADS_VIEWS_COUNT_10() override;
    void LOG_EVENT_ADS_VIEWS_COUNT_20() override;
    void LOG_EVENT_ADS_VIEWS_COUNT_30() override;
    void LOG_EVENT_ADS_VIEWS_COUNT_50() override;
    void LOG_EVENT_ADS_VIEWS_COUNT_100() override;
    void LOG_EVENT_ADS_VIEW(int cnt) override;
    void LOG_EVENT_LEVEL_COMPLETED_1() override;
    void LOG_EVENT_LEVEL_COMPLETED_3() override;
    void LOG_EVENT_LEVEL_COMPLETED_7() override;
    void LOG_EVENT_LEVEL_COMPLETED_14() override;
    void LOG_EVENT_LEVEL_COMPLETED_30() override;
    void LOG_EVENT_LEVEL_COMPLETED_60() override;

    // Sends every queued event (Update runs it each frame while inited).
    void SendQueued();

protected:
    void Update() override;

private:
    void enqueue(const char* eventName) { queueEvents.push_back({eventName, {}, {}}); }
};
