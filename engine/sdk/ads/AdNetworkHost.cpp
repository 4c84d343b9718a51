/*
 * Keeps one object alive across scenes and turns its frame updates into the network's clock, while
 * Awake and OnDestroy keep instance in step with the component's life.
 */
#include "engine/sdk/ads/AdNetworkHost.h"

#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/objects/GameObject.h"
#include "engine/sdk/ads/AdNetworkAgent.h"
#include "engine/sdk/ads/AdNetworkView.h"

namespace eng {

AdNetworkHost* AdNetworkHost::instance = nullptr;

namespace {
const bool kRegistered = StaticState::Register([] { AdNetworkHost::instance = nullptr; });
}

AdNetworkHost* AdNetworkHost::Ensure()
{
    if (instance && instance->IsAlive())
        return instance;
    GameObject* root = GameObject::Create("AdNetworkAgent");
    Object::DontDestroyOnLoad(root);
    // Ensure does not set instance itself; Awake does.
    auto* host = root->AddComponent<AdNetworkHost>();
    AdNetworkView::Build(root);
    return host;
}

void AdNetworkHost::Awake()
{
    instance = this;
}

void AdNetworkHost::Update()
{
    AdNetworkAgent::Update(Time::realtimeSinceStartupAsDouble());
}

void AdNetworkHost::OnDestroy()
{
    // The check keeps a host that is no longer the current one from clearing its successor's
    // pointer.
    if (instance == this)
        instance = nullptr;
}

}  // namespace eng
