/*
 * Keeps one hidden scene object per name that drives an SDK's pump from Update. Ensure makes the
 * object and enters it in a map shared with Find, and OnDestroy takes it out again.
 */
#include "engine/sdk/local/SdkHost.h"

#include <map>

#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/objects/GameObject.h"

namespace eng {

namespace {

std::map<std::string, SdkHost*>& hosts()
{
    static std::map<std::string, SdkHost*> live;
    return live;
}

const bool kRegistered = StaticState::Register([] { hosts().clear(); });

}  // namespace

SdkHost* SdkHost::Ensure(const std::string& name, Pump pump, BuildViews buildViews)
{
    if (SdkHost* host = Find(name))
        return host;
    GameObject* root = GameObject::Create(name);
    Object::DontDestroyOnLoad(root);
    auto* host = root->AddComponent<SdkHost>();
    host->mName = name;
    host->mPump = pump;
    // Registered before the views are built, so a builder that looks up this name finds this host.
    hosts()[name] = host;
    if (buildViews)
        buildViews(root);
    return host;
}

SdkHost* SdkHost::Find(const std::string& name)
{
    const auto it = hosts().find(name);
    return it != hosts().end() && it->second->IsAlive() ? it->second : nullptr;
}

void SdkHost::Update()
{
    if (mPump)
        mPump(Time::realtimeSinceStartupAsDouble());
}

void SdkHost::OnDestroy()
{
    const auto it = hosts().find(mName);
    // A newer host may hold the name by now; its entry has to stay.
    if (it != hosts().end() && it->second == this)
        hosts().erase(it);
}

}  // namespace eng
