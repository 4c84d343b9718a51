#pragma once

#include "engine/objects/Component.h"

#include <cstddef>
#include <optional>
#include <vector>

class IAnlyticsProvider;

// Marketing milestones for the attribution and social services. The static LOG_EVENT_ operations
// only queue the milestone, so they may be called before the manager exists; the manager forwards
// the queue to its providers once per frame, dropping what arrives while analytics consent is
// missing.
class AdsTargetingAnalyticsManager : public eng::Component
{
public:
    static AdsTargetingAnalyticsManager* instance;

    bool inited = false;
    std::vector<IAnlyticsProvider*> providersList; // attribution, then social; children of this object

    // One queued operation, named after the provider operation it runs.
    enum class Operation
    {
        DAY1_SESSION,
        DAY1_RETENTION,
        TUTORIAL_END,
        ADS_VIEWS_COUNT_1,
        ADS_VIEWS_COUNT_5,
        ADS_VIEWS_COUNT_10,
        ADS_VIEWS_COUNT_20,
        ADS_VIEWS_COUNT_30,
        ADS_VIEWS_COUNT_50,
        ADS_VIEWS_COUNT_100,
        ADS_VIEW,
        LEVEL_COMPLETED_1,
        LEVEL_COMPLETED_3,
        LEVEL_COMPLETED_7,
        LEVEL_COMPLETED_14,
        LEVEL_COMPLETED_30,
        LEVEL_COMPLETED_60,
    };

    struct QueuedAction
    {
        Operation operation = Operation::DAY1_SESSION;
        int count = 0; // only ADS_VIEW carries one
    };

    static void LOG_EVENT_DAY1_SESSION();
    static void LOG_EVENT_DAY1_RETENTION();
    static void LOG_EVENT_TUTORIAL_END();
    static void LOG_EVENT_ADS_VIEWS_COUNT_1();
    static void LOG_EVENT_ADS_VIEWS_COUNT_5();
    static void LOG_EVENT_ADS_VIEWS_COUNT_10();
    static void LOG_EVENT_ADS_VIEWS_COUNT_20();
    static void LOG_EVENT_ADS_VIEWS_COUNT_30();
    static void LOG_EVENT_ADS_VIEWS_COUNT_50();
    static void LOG_EVENT_ADS_VIEWS_COUNT_100();
    static void LOG_EVENT_ADS_VIEW(int cnt);
    static void LOG_EVENT_LEVEL_COMPLETED_1();
    static void LOG_EVENT_LEVEL_COMPLETED_3();
    static void LOG_EVENT_LEVEL_COMPLETED_7();
    static void LOG_EVENT_LEVEL_COMPLETED_14();
    static void LOG_EVENT_LEVEL_COMPLETED_30();
    static void LOG_EVENT_LEVEL_COMPLETED_60();

    // The delivering side: the oldest queued operation, if any.
    static std::optional<QueuedAction> TakeQueued();
    static size_t QueuedCount();

    // Runs or drops every queued operation (Update runs it each frame once inited).
    void DeliverQueued();

    ~AdsTargetingAnalyticsManager() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void initialise();
    static void run(IAnlyticsProvider& provider, const QueuedAction& action);
};
