#include "analytics/adstargeting/AdsTargetingAnalyticsManager.h"

#include "engine/core/ConcurrentQueue.h"
#include "engine/core/StaticState.h"

namespace {

eng::ConcurrentQueue<AdsTargetingAnalyticsManager::QueuedAction> s_ActionsQueue;

const bool s_registered = eng::StaticState::Register([] { s_ActionsQueue.Clear(); });

void Enqueue(AdsTargetingAnalyticsManager::Operation operation, int count = 0)
{
    s_ActionsQueue.Enqueue({operation, count});
}

} // namespace

using Op = AdsTargetingAnalyticsManager::Operation;

void AdsTargetingAnalyticsManager::LOG_EVENT_DAY1_SESSION() { Enqueue(Op::DAY1_SESSION); }
void AdsTargetingAnalyticsManager::LOG_EVENT_DAY1_RETENTION() { Enqueue(Op::DAY1_RETENTION); }
void AdsTargetingAnalyticsManager::LOG_EVENT_TUTORIAL_END() { Enqueue(Op::TUTORIAL_END); }
void AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_1() { Enqueue(Op::ADS_VIEWS_COUNT_1); }
void AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_5() { Enqueue(Op::ADS_VIEWS_COUNT_5); }
void AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_10() { Enqueue(Op::ADS_VIEWS_COUNT_10); }
void AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_20() { Enqueue(Op::ADS_VIEWS_COUNT_20); }
void AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_30() { Enqueue(Op::ADS_VIEWS_COUNT_30); }
void AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_50() { Enqueue(Op::ADS_VIEWS_COUNT_50); }
void AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_100() { Enqueue(Op::ADS_VIEWS_COUNT_100); }
void AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEW(int cnt) { Enqueue(Op::ADS_VIEW, cnt); }
void AdsTargetingAnalyticsManager::LOG_EVENT_LEVEL_COMPLETED_1() { Enqueue(Op::LEVEL_COMPLETED_1); }
void AdsTargetingAnalyticsManager::LOG_EVENT_LEVEL_COMPLETED_3() { Enqueue(Op::LEVEL_COMPLETED_3); }
void AdsTargetingAnalyticsManager::LOG_EVENT_LEVEL_COMPLETED_7() { Enqueue(Op::LEVEL_COMPLETED_7); }
void AdsTargetingAnalyticsManager::LOG_EVENT_LEVEL_COMPLETED_14() { Enqueue(Op::LEVEL_COMPLETED_14); }
void AdsTargetingAnalyticsManager::LOG_EVENT_LEVEL_COMPLETED_30() { Enqueue(Op::LEVEL_COMPLETED_30); }
void AdsTargetingAnalyticsManager::LOG_EVENT_LEVEL_COMPLETED_60() { Enqueue(Op::LEVEL_COMPLETED_60); }

std::optional<AdsTargetingAnalyticsManager::QueuedAction> AdsTargetingAnalyticsManager::TakeQueued()
{
    return s_ActionsQueue.TryDequeue();
}

size_t AdsTargetingAnalyticsManager::QueuedCount() { return s_ActionsQueue.Count(); }
