#include "analytics/AppMetricsLifeCycleModule.h"

#include "analytics/AppMetricsManager.h"
#include "analytics/gameevents/EventData.h"
#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "core/GlobalGameData.h"

#include "engine/device/Application.h"

#include "engine/core/StaticState.h"
#include "engine/sdk/appmetrics/AppMetricsAgent.h"

#include <memory>
#include <mutex>

namespace {

std::mutex s_lock;
bool s_isInitialized = false;
std::unique_ptr<eng::AppMetricsAgent> s_agent;

const bool s_registered = eng::StaticState::Register([] {
    std::lock_guard lock(s_lock);
    s_isInitialized = false;
    s_agent.reset();
});

// The player's level, coins and cohort as every event carries them (the time is the SDK's own).
void UpdateEnvironment(eng::AppMetricsAgent& agent)
{
    EventData common;
    common.AddAdditionalParams(GameEventsAnalyticsManager::BuildCommonParams());
    EventParams environment;
    for (const auto& [key, value] : common.AdditionalParams)
        if (key != "event_timestamp")
            environment.Set(key, value);
    agent.SetEnvironment(AppMetricsManager::ToSdkParams(environment));
}

} // namespace

eng::AppMetricsAgent& AppMetricsLifeCycleModule::Instance()
{
    std::lock_guard lock(s_lock);
    if (!s_agent)
        s_agent = eng::AppMetricsAgent::Create();
    return *s_agent;
}

bool AppMetricsLifeCycleModule::IsInitialized()
{
    std::lock_guard lock(s_lock);
    return s_isInitialized;
}

void AppMetricsLifeCycleModule::Awake() { mInstallSession = GlobalGameData::IsInstallSession(); }

void AppMetricsLifeCycleModule::Start() { StartTask(Activate()); }

eng::Task AppMetricsLifeCycleModule::Activate()
{
    eng::AppMetricsConfig config;
    config.apiKey = ApiKey;
    config.appVersion = eng::Application::version();
    config.sessionTimeoutSec = SessionTimeoutSec;
    config.logs = false;
    config.handleFirstActivationAsUpdate = !mInstallSession;
    // Consent is applied by the game-events manager before an event reaches this SDK, so an event
    // delivered after a late consent is still reported.
    config.statisticsSending = StatisticsSending;
    config.locationTracking = LocationTracking;
    config.crashReporting = ExceptionsReporting;
    eng::AppMetricsAgent& agent = Instance();
    UpdateEnvironment(agent);
    agent.Activate(config);
    agent.ResumeSession();
    {
        std::lock_guard lock(s_lock);
        s_isInitialized = true;
    }
    co_return;
}

void AppMetricsLifeCycleModule::OnApplicationPause(bool paused)
{
    _actualPauseStatus = paused;
    UpdateEnvironment(Instance());
    if (paused)
        Instance().PauseSession();
    else
        Instance().ResumeSession();
}

void AppMetricsLifeCycleModule::OnApplicationQuit()
{
    // Quitting ends the session like going to the background, and writes what is still buffered.
    UpdateEnvironment(Instance());
    Instance().PauseSession();
}
