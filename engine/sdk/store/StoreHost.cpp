/*
 * Keeps one lasting object that drives the store: Ensure builds it together with its sheet, Awake
 * publishes it as the shared instance, and Update hands StoreAgent the current real time.
 */
#include "engine/sdk/store/StoreHost.h"

#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/objects/GameObject.h"
#include "engine/sdk/store/StoreAgent.h"
#include "engine/sdk/store/StoreView.h"

namespace eng {

StoreHost* StoreHost::instance = nullptr;

namespace {
const bool kRegistered = StaticState::Register([] { StoreHost::instance = nullptr; });
}

StoreHost* StoreHost::Ensure()
{
    if (instance && instance->IsAlive())
        return instance;
    GameObject* root = GameObject::Create("StoreAgent");
    Object::DontDestroyOnLoad(root);
    auto* host = root->AddComponent<StoreHost>();
    StoreView::Build(root);
    return host;
}

void StoreHost::Awake()
{
    instance = this;
}

void StoreHost::Update()
{
    StoreAgent::Update(Time::realtimeSinceStartupAsDouble());
}

void StoreHost::OnDestroy()
{
    // Ensure may already have made a successor, whose Awake took over the pointer; an old host
    // must not clear that one.
    if (instance == this)
        instance = nullptr;
}

}  // namespace eng
