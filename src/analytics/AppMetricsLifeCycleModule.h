#pragma once

#include "engine/objects/Component.h"

#include <string>

namespace eng {
class AppMetricsAgent;
}

// Activates the app-metrics SDK at start-up and owns its agent; passes pause and resume on.
class AppMetricsLifeCycleModule : public eng::Component
{
public:
    std::string ApiKey;
    bool ExceptionsReporting = false;
    unsigned SessionTimeoutSec = 10;
    bool LocationTracking = false;
    bool Logs = false;
    bool StatisticsSending = true;

    // The SDK agent; reports made before activation wait in its buffer.
    static eng::AppMetricsAgent& Instance();
    static bool IsInitialized();

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    // Writes what is still buffered, so the last reports of a run are not lost.
    void OnApplicationQuit() override;

private:
    eng::Task Activate();
    bool _actualPauseStatus = false;
    // Taken at creation: the start-up sequence writes the version key (which ends the install
    // session) before activation runs.
    bool mInstallSession = false;
};
