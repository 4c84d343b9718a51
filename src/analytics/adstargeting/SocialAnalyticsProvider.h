#pragma once

#include "analytics/adstargeting/SocialEvent.h"
#include "analytics/adstargeting/QueuedAnalyticsProvider.h"

#include <deque>

// Milestones for the social service: each operation queues the service's app event, which is logged
// once per frame after the SDK has initialised (a failed initialisation keeps them queued for the run).
class SocialAnalyticsProvider : public QueuedAnalyticsProvider
{
public:
    std::deque<SocialEvent> queueEvents;

    void Init() override;
    void SendQueued() override;

protected:
    void Queue(AnlyticsMilestone milestone, int count) override;
};
