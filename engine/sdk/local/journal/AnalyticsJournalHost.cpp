/*
 * Each frame this component first lets the social SDK finish an initialisation that is due, then
 * pumps the journals with the same time reading, so a journal opened in the first step is already
 * open when the pump runs.
 */
#include "engine/sdk/local/journal/AnalyticsJournalHost.h"

#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/objects/GameObject.h"
#include "engine/sdk/local/journal/AnalyticsJournal.h"
#include "engine/sdk/social/SocialAgent.h"
#include "engine/sdk/local/social/LocalSocialControls.h"

namespace eng {

AnalyticsJournalHost* AnalyticsJournalHost::instance = nullptr;

namespace {
const bool kRegistered = StaticState::Register([] { AnalyticsJournalHost::instance = nullptr; });
}

AnalyticsJournalHost* AnalyticsJournalHost::Ensure()
{
    if (instance && instance->IsAlive())
        return instance;
    GameObject* root = GameObject::Create("AnalyticsJournals");
    Object::DontDestroyOnLoad(root);
    return root->AddComponent<AnalyticsJournalHost>();
}

void AnalyticsJournalHost::Awake() { instance = this; }

void AnalyticsJournalHost::Update()
{
    const double now = Time::realtimeSinceStartupAsDouble();
    LocalSocialControls::Update(now);
    AnalyticsJournal::PumpAll(now);
}

void AnalyticsJournalHost::OnDestroy()
{
    // A host destroyed after another one took over the pointer must leave that newer pointer
    // alone.
    if (instance == this)
        instance = nullptr;
}

}  // namespace eng
