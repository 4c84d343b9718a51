#pragma once

#include "ui/ILifeLoseOnFailManager.h"
#include "ui/LifeLoseScreenBtnTypes.h"

#include "engine/objects/Component.h"

#include <optional>

// A lost level costs a life: shows the life-lose screen, takes the life once it is open, and lets
// the player replay (buying a life first when none is left) or go back to the start screen.
class LifeLoseOnFailManager : public eng::Component, public ILifeLoseOnFailManager
{
public:
    LifeLoseOnFailManager() = default;
    LifeLoseOnFailManager(const LifeLoseOnFailManager& other) : eng::Component(other) {}

    void StartLifeLose(LifeLoseOnFailManagerRequestTypes reqType,
                       std::function<void(LifeLoseOnFailManagerResultTypes)> complete) override;

private:
    eng::Task lifeLoseTask(std::function<void(LifeLoseOnFailManagerResultTypes)> complete);

    std::optional<LifeLoseScreenBtnTypes> mPendingBtn;
};
