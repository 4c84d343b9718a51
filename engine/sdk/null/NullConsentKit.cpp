/*
 * Answers consent queries without any window and tracks the live controller through one pointer.
 * ConsentKitRoot::Start creates a controller when none is registered, Awake publishes it and
 * OnDestroy withdraws it, so Controller() can be null outside that span.
 */
#include "engine/sdk/consent/ConsentController.h"
#include "engine/sdk/consent/ConsentKit.h"
#include "engine/sdk/consent/ConsentKitRoot.h"

#include "engine/core/StaticState.h"
#include "engine/objects/GameObject.h"

// A build without a consent kit: no dialog is ever needed and no window opens. The kit's verdict is
// "everything refused", so the game keeps the choices it saved itself and grants nothing new.
namespace eng {

namespace {

ConsentController* s_controller = nullptr;
// Hands StaticState a callback that clears the pointer; the constant exists so that the
// registration runs during static initialisation.
const bool kRegistered = StaticState::Register([] { s_controller = nullptr; });

}  // namespace

Event<>& ConsentKit::OnPolicyAccepted()
{
    static Event<> event;
    return event;
}

Event<bool>& ConsentKit::OnAdsDataValue()
{
    static Event<bool> event;
    return event;
}

Event<bool>& ConsentKit::OnAnalyticsDataValue()
{
    static Event<bool> event;
    return event;
}

Event<std::string>& ConsentKit::OnPolicyAcceptedAnalytics()
{
    static Event<std::string> event;
    return event;
}

Event<std::string, std::string, bool, bool>& ConsentKit::OnSettingsSavedAnalytics()
{
    static Event<std::string, std::string, bool, bool> event;
    return event;
}

ConsentController* ConsentKit::Controller() { return s_controller; }
void ConsentKit::SetPrivacyPolicyUrl(const std::string&) {}
bool ConsentKit::IsSettingsButtonAvailable() { return false; }
void ConsentKit::ShowPrivacySettings() {}

const ConsentKit::Choices& ConsentKit::Saved()
{
    // Built once and kept static because callers receive a reference to it.
    static const Choices refused = [] {
        Choices c;
        c.ads = false;
        c.analytics = false;
        return c;
    }();
    return refused;
}

void ConsentKitRoot::Start()
{
    // A second root finds the pointer set and creates no second controller.
    if (!s_controller)
        GameObject::Create("ConsentController", gameObject())->AddComponent<ConsentController>();
}

void ConsentController::Awake() { s_controller = this; }

std::shared_ptr<ConsentDialogTask> ConsentController::IsDialogNeeded()
{
    auto task = std::make_shared<ConsentDialogTask>();
    // The task is finished before it is returned, so a caller that polls done goes on at its first
    // check.
    task->done = true;
    task->result = false;
    return task;
}

void ConsentController::Update() {}

void ConsentController::OnDestroy()
{
    // Only the registered controller clears the pointer: if A wakes, then B, destroying A leaves B
    // published.
    if (s_controller == this)
        s_controller = nullptr;
}

}  // namespace eng
