#pragma once

#include "engine/objects/Component.h"

#include <memory>

namespace eng {

struct ConsentDialogTask;

// The kit's controller: decides whether the dialog is needed and owns the kit's windows.
class ConsentController : public Component {
public:
    // Starts the region decision; the task is done once it is made.
    std::shared_ptr<ConsentDialogTask> IsDialogNeeded();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace eng
