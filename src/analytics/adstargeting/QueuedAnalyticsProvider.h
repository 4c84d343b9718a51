#pragma once

#include "analytics/adstargeting/IAnlyticsProvider.h"

#include "engine/objects/Component.h"

// The milestones an outside analytics service hears about, in the order of IAnlyticsProvider.
enum class AnlyticsMilestone
{
    Day1Session,
    Day1Retention,
    TutorialEnd,
    AdsViewsCount1,
    AdsViewsCount5,
    AdsViewsCount10,
    AdsViewsCount20,
    AdsViewsCount30,
    AdsViewsCount50,
    AdsViewsCount100,
    AdView,
    LevelCompleted1,
    LevelCompleted3,
    LevelCompleted7,
    LevelCompleted14,
    LevelCompleted30,
    LevelCompleted60,
};

// What the attribution and social providers share: every operation becomes one milestone for the
// provider to queue under its service's own name, and the queue is sent once per frame after the
// provider is initialised.
class QueuedAnalyticsProvider : public eng::Component, public IAnlyticsProvider
{
public:
    bool inited = false;

    void LOG_EVENT_DAY1_SESSION() final { Queue(AnlyticsMilestone::Day1Session, 0); }
    void LOG_EVENT_DAY1_RETENTION() final { Queue(AnlyticsMilestone::Day1Retention, 0); }
    void LOG_EVENT_TUTORIAL_END() final { Queue(AnlyticsMilestone::TutorialEnd, 0); }
    void LOG_EVENT_ADS_VIEWS_COUNT_1() final { Queue(AnlyticsMilestone::AdsViewsCount1, 0); }
    void LOG_EVENT_ADS_VIEWS_COUNT_5() final { Queue(AnlyticsMilestone::AdsViewsCount5, 0); }
    void LOG_EVENT_ADS_VIEWS_COUNT_10() final { Queue(AnlyticsMilestone::AdsViewsCount10, 0); }
    void LOG_EVENT_ADS_VIEWS_COUNT_20() final { Queue(AnlyticsMilestone::AdsViewsCount20, 0); }
    void LOG_EVENT_ADS_VIEWS_COUNT_30() final { Queue(AnlyticsMilestone::AdsViewsCount30, 0); }
    void LOG_EVENT_ADS_VIEWS_COUNT_50() final { Queue(AnlyticsMilestone::AdsViewsCount50, 0); }
    void LOG_EVENT_ADS_VIEWS_COUNT_100() final { Queue(AnlyticsMilestone::AdsViewsCount100, 0); }
    void LOG_EVENT_ADS_VIEW(int cnt) final { Queue(AnlyticsMilestone::AdView, cnt); }
    void LOG_EVENT_LEVEL_COMPLETED_1() final { Queue(AnlyticsMilestone::LevelCompleted1, 0); }
    void LOG_EVENT_LEVEL_COMPLETED_3() final { Queue(AnlyticsMilestone::LevelCompleted3, 0); }
    void LOG_EVENT_LEVEL_COMPLETED_7() final { Queue(AnlyticsMilestone::LevelCompleted7, 0); }
    void LOG_EVENT_LEVEL_COMPLETED_14() final { Queue(AnlyticsMilestone::LevelCompleted14, 0); }
    void LOG_EVENT_LEVEL_COMPLETED_30() final { Queue(AnlyticsMilestone::LevelCompleted30, 0); }
    void LOG_EVENT_LEVEL_COMPLETED_60() final { Queue(AnlyticsMilestone::LevelCompleted60, 0); }

    // Sends every queued event (Update runs it each frame while inited).
    virtual void SendQueued() = 0;

protected:
    // count is the number of ads for AdView, 0 for every other milestone.
    virtual void Queue(AnlyticsMilestone milestone, int count) = 0;
    void Update() override
    {
        if (inited)
            SendQueued();
    }
};
