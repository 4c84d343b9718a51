#pragma once

#include "engine/objects/Component.h"

// Holder of the in-game log viewer; the log viewer itself is the engine's log file.
class ReporterManager : public eng::Component
{
public:
    void InstantiateReporter() {}

protected:
    void OnEnable() override;

private:
    bool mMarkedPersistent = false;
};
