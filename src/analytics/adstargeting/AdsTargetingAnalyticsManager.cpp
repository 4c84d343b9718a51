/*
 * Collects marketing milestones in one file-wide queue and hands them to the attribution and
 * social providers from the manager's frame update. A LOG_EVENT_ call stores just an operation
 * code; once initialise has built the providers, Update drains the queue and run turns each code
 * back into the matching provider call. The queue belongs to no manager object, so what is queued
 * early waits there. TakeQueued and DeliverQueued consume the same queue, so an action removed by
 * one is never seen by the other.
 */
#include "analytics/adstargeting/AdsTargetingAnalyticsManager.h"

#include "analytics/adstargeting/AttributionAnalyticsProvider.h"
#include "analytics/adstargeting/SocialAnalyticsProvider.h"
#include "services/GDPRManager.h"

#include "engine/core/ConcurrentQueue.h"
#include "engine/core/StaticState.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/SingleInstance.h"

AdsTargetingAnalyticsManager* AdsTargetingAnalyticsManager::instance = nullptr;

namespace {

eng::ConcurrentQueue<AdsTargetingAnalyticsManager::QueuedAction> s_ActionsQueue;

// The constant exists for its initialiser, which registers the reset while statics are being
// initialised. The reset empties the queue as well as the pointer, so milestones left over from
// before it are not delivered afterwards.
const bool s_registered = eng::StaticState::Register([] {
    s_ActionsQueue.Clear();
    AdsTargetingAnalyticsManager::instance = nullptr;
});

void Enqueue(AdsTargetingAnalyticsManager::Operation operation, int count = 0)
{
    s_ActionsQueue.Enqueue({operation, count});
}

} // namespace

using Op = AdsTargetingAnalyticsManager::Operation;

void AdsTargetingAnalyticsManager::LOG_EVENT_DAY1_SESSION() { Enqueue(Op::DAY1_SESSION); }
void AdsTargetingAnalyticsManager::LOG_EVENT_DAY1_RETENTION() { Enqueue(Op::DAY1_RETENTION); }
void AdsTargetingAnalyticsManager::LOG_EVENT_TUTORIAL_END() { Enqueue(Op::TUTORIAL_END); }
// The number is part of the operation's name, not a test. Nothing here compares counts or filters
// repeats, so the caller decides when a threshold is reached, and calling twice queues two events.
void AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_1() { Enqueue(Op::ADS_VIEWS_COUNT_1); }
void AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_5() { Enqueue(Op::ADS_VIEWS_COUNT_5); }
void AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_10() { Enqueue(Op::ADS_VIEWS_COUNT_10); }
void AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_20() { Enqueue(Op::ADS_VIEWS_COUNT_20); }
void AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_30() { Enqueue(Op::ADS_VIEWS_COUNT_30); }
void AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_50() { Enqueue(Op::ADS_VIEWS_COUNT_50); }
void AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_100() { Enqueue(Op::ADS_VIEWS_COUNT_100); }
// The count travels with the code: a call with 12 is queued as {ADS_VIEW, 12} and reaches each
// provider as LOG_EVENT_ADS_VIEW(12).
void AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEW(int cnt) { Enqueue(Op::ADS_VIEW, cnt); }
void AdsTargetingAnalyticsManager::LOG_EVENT_LEVEL_COMPLETED_1() { Enqueue(Op::LEVEL_COMPLETED_1); }
void AdsTargetingAnalyticsManager::LOG_EVENT_LEVEL_COMPLETED_3() { Enqueue(Op::LEVEL_COMPLETED_3); }
void AdsTargetingAnalyticsManager::LOG_EVENT_LEVEL_COMPLETED_7() { Enqueue(Op::LEVEL_COMPLETED_7); }
void AdsTargetingAnalyticsManager::LOG_EVENT_LEVEL_COMPLETED_14() { Enqueue(Op::LEVEL_COMPLETED_14); }
void AdsTargetingAnalyticsManager::LOG_EVENT_LEVEL_COMPLETED_30() { Enqueue(Op::LEVEL_COMPLETED_30); }
void AdsTargetingAnalyticsManager::LOG_EVENT_LEVEL_COMPLETED_60() { Enqueue(Op::LEVEL_COMPLETED_60); }

// Removes the action without running it, so it passes neither the consent check nor the providers.
std::optional<AdsTargetingAnalyticsManager::QueuedAction> AdsTargetingAnalyticsManager::TakeQueued()
{
    return s_ActionsQueue.TryDequeue();
}

size_t AdsTargetingAnalyticsManager::QueuedCount() { return s_ActionsQueue.Count(); }

// Repeats the release done in OnDestroy, which covers an object that is destructed without that
// callback having run.
AdsTargetingAnalyticsManager::~AdsTargetingAnalyticsManager()
{
    eng::SingleInstance<AdsTargetingAnalyticsManager>::Release(instance, this);
}

void AdsTargetingAnalyticsManager::Awake()
{
    if (!eng::SingleInstance<AdsTargetingAnalyticsManager>::KeepFirst(instance, this)) {
        // Only this component is passed to Destroy, not the game object that carries it.
        eng::Object::Destroy(this); // the first manager stays in charge
        return;
    }
}

void AdsTargetingAnalyticsManager::OnDestroy()
{
    eng::SingleInstance<AdsTargetingAnalyticsManager>::Release(instance, this);
}

void AdsTargetingAnalyticsManager::OnEnable()
{
    // The instance test keeps a manager that lost in Awake from building a second set of
    // providers; inited does the same when the kept manager is disabled and enabled again.
    if (instance == this && !inited)
        initialise();
}

void AdsTargetingAnalyticsManager::initialise()
{
    eng::GameObject* attributionGo = eng::GameObject::Create("AttributionAnalyticsProvider", gameObject());
    providersList.push_back(attributionGo->AddComponent<AttributionAnalyticsProvider>());
    eng::GameObject* socialGo = eng::GameObject::Create("SocialAnalyticsProvider", gameObject());
    providersList.push_back(socialGo->AddComponent<SocialAnalyticsProvider>());
    // Init runs only after both providers are in the list. It need not finish at once: the social
    // provider may still be waiting for its SDK and then holds milestones in its own queue.
    for (IAnlyticsProvider* provider : providersList)
        provider->Init();
    // Set last, because Update takes it as the sign that the list is complete.
    inited = true;
}

void AdsTargetingAnalyticsManager::Update()
{
    if (inited)
        DeliverQueued();
}

// Takes actions until the queue is empty, so one enqueued during the loop is handled in the same
// call. Before initialise the provider list is empty and the actions would be consumed with no
// receiver, which the inited test in Update prevents.
void AdsTargetingAnalyticsManager::DeliverQueued()
{
    while (std::optional<QueuedAction> action = s_ActionsQueue.TryDequeue()) {
        // Asked again for each action, so a change of consent applies from the next action on.
        if (!GDPRManager::AnalyticsAccepted())
            continue; // consent counts at delivery: without it the milestone is dropped
        for (IAnlyticsProvider* provider : providersList)
            run(*provider, *action);
    }
}

// There is no default case, so an operation without a case would be taken from the queue and do
// nothing. A new milestone needs its enumerator, its static operation, its case here and the
// matching provider operation.
void AdsTargetingAnalyticsManager::run(IAnlyticsProvider& provider, const QueuedAction& action)
{
    switch (action.operation) {
    case Op::DAY1_SESSION: provider.LOG_EVENT_DAY1_SESSION(); break;
    case Op::DAY1_RETENTION: provider.LOG_EVENT_DAY1_RETENTION(); break;
    case Op::TUTORIAL_END: provider.LOG_EVENT_TUTORIAL_END(); break;
    case Op::ADS_VIEWS_COUNT_1: provider.LOG_EVENT_ADS_VIEWS_COUNT_1(); break;
    case Op::ADS_VIEWS_COUNT_5: provider.LOG_EVENT_ADS_VIEWS_COUNT_5(); break;
    case Op::ADS_VIEWS_COUNT_10: provider.LOG_EVENT_ADS_VIEWS_COUNT_10(); break;
    case Op::ADS_VIEWS_COUNT_20: provider.LOG_EVENT_ADS_VIEWS_COUNT_20(); break;
    case Op::ADS_VIEWS_COUNT_30: provider.LOG_EVENT_ADS_VIEWS_COUNT_30(); break;
    case Op::ADS_VIEWS_COUNT_50: provider.LOG_EVENT_ADS_VIEWS_COUNT_50(); break;
    case Op::ADS_VIEWS_COUNT_100: provider.LOG_EVENT_ADS_VIEWS_COUNT_100(); break;
    case Op::ADS_VIEW: provider.LOG_EVENT_ADS_VIEW(action.count); break;
    case Op::LEVEL_COMPLETED_1: provider.LOG_EVENT_LEVEL_COMPLETED_1(); break;
    case Op::LEVEL_COMPLETED_3: provider.LOG_EVENT_LEVEL_COMPLETED_3(); break;
    case Op::LEVEL_COMPLETED_7: provider.LOG_EVENT_LEVEL_COMPLETED_7(); break;
    case Op::LEVEL_COMPLETED_14: provider.LOG_EVENT_LEVEL_COMPLETED_14(); break;
    case Op::LEVEL_COMPLETED_30: provider.LOG_EVENT_LEVEL_COMPLETED_30(); break;
    case Op::LEVEL_COMPLETED_60: provider.LOG_EVENT_LEVEL_COMPLETED_60(); break;
    }
}
