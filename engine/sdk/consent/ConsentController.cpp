/*
 * Connects the consent kit to a scene object: waking registers the controller and builds the
 * windows, and Update pumps a started decision.
 */
#include "engine/sdk/consent/ConsentController.h"

#include "engine/sdk/consent/ConsentKit.h"
#include "engine/sdk/consent/ConsentKitView.h"

namespace eng {

void ConsentController::Awake()
{
    ConsentKit::SetController(this);
    view = ConsentKitView::Build(gameObject());
}

std::shared_ptr<ConsentDialogTask> ConsentController::IsDialogNeeded()
{
    auto task = std::make_shared<ConsentDialogTask>();
    ConsentKit::StartDecision(task);
    return task;
}

void ConsentController::Update() { ConsentKit::PumpDecision(); }

void ConsentController::OnDestroy()
{
    // Another controller may have registered since; its registration must survive.
    if (ConsentKit::Controller() == this)
        ConsentKit::SetController(nullptr);
}

}  // namespace eng
