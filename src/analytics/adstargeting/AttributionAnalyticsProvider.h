#pragma once

#include "analytics/adstargeting/AttributionEvent.h"
#include "analytics/adstargeting/QueuedAnalyticsProvider.h"

#include <deque>

// Milestones for the attribution service: each operation queues the service's event, which is sent
// once per frame after the provider is initialised.
class AttributionAnalyticsProvider : public QueuedAnalyticsProvider
{
public:
    std::deque<AttributionEvent> queueEvents;

    void Init() override;
    void SendQueued() override;

protected:
    void Queue(AnlyticsMilestone milestone, int count) override;
};
