/*
 * Connects a controller component to the consent kit: it registers itself and a new window on
 * waking, starts the decision on request and polls it from Update.
 */
#include "engine/sdk/consent/ConsentController.h"

#include "engine/sdk/consent/ConsentKit.h"
#include "engine/sdk/local/consent/LocalConsentKitControls.h"
#include "engine/sdk/local/consent/ConsentKitView.h"

namespace eng {

void ConsentController::Awake()
{
    LocalConsentKitControls::SetController(this, ConsentKitView::Build(gameObject()));
}

std::shared_ptr<ConsentDialogTask> ConsentController::IsDialogNeeded()
{
    auto task = std::make_shared<ConsentDialogTask>();
    LocalConsentKitControls::StartDecision(task);
    return task;
}

void ConsentController::Update() { LocalConsentKitControls::PumpDecision(); }

void ConsentController::OnDestroy()
{
    // A controller that was already replaced must not clear its successor's registration.
    if (ConsentKit::Controller() == this)
        LocalConsentKitControls::SetController(nullptr, nullptr);
}

}  // namespace eng
