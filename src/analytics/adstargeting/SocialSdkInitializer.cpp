/*
 * Brings up the social SDK and tells the waiting callers whether it worked. InitSdk answers at
 * once when the SDK is ready; otherwise it stores the completion in callbacks, and one task serves
 * all that gather there. The state is static, so the component and the social provider share the
 * same attempt.
 */
#include "analytics/adstargeting/SocialSdkInitializer.h"

#include "services/GDPRManager.h"
#include "tools/TaskRunner.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/sdk/social/SocialAgent.h"
#include "engine/tasks/Completion.h"

#include <memory>

bool SocialSdkInitializer::initInProcess = false;
std::vector<SocialSdkInitializer::Completion> SocialSdkInitializer::callbacks;

namespace {

const bool s_registered = eng::StaticState::Register([] {
    SocialSdkInitializer::initInProcess = false;
    SocialSdkInitializer::callbacks.clear();
});

// Showing the game again sets the scale to 1, whatever it was before the game was hidden.
void onGameVisibility(bool isGameShown) { eng::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }

eng::Task initTask()
{
    // Set before the first wait, so that calls arriving during it join the list instead of
    // starting a second task.
    SocialSdkInitializer::initInProcess = true;
    co_await eng::NextFrame();
    eng::Completion<> initComplete;
    eng::SocialAgent::Init(initComplete.Callback(), onGameVisibility);
    co_await initComplete;
    // The completion carries no result, so success is asked of the SDK.
    const bool success = eng::SocialAgent::IsInitialized();
    if (success) {
        const bool analytics = GDPRManager::AnalyticsAccepted();
        eng::SocialAgent::SetAutoLogAppEventsEnabled(analytics);
        eng::SocialAgent::SetAdvertiserIDCollectionEnabled(analytics);
        eng::SocialAgent::ActivateApp();
        eng::Log::Info("[SocialSdkInitializer] social SDK initialised");
    } else {
        eng::Log::Error("[SocialSdkInitializer] social SDK failed to initialise");
    }
    // The callbacks are moved out first, so the loop walks its own list, which a push_back to the
    // shared one cannot invalidate.
    std::vector<SocialSdkInitializer::Completion> pending = std::move(SocialSdkInitializer::callbacks);
    SocialSdkInitializer::callbacks.clear();
    for (auto& completion : pending)
        if (completion)
            completion(success);
    SocialSdkInitializer::initInProcess = false;
}

} // namespace

void SocialSdkInitializer::InitSdk(Completion completion)
{
    // Tested before IsInitialized, so a caller that arrives during an attempt waits for the task's
    // result.
    if (initInProcess) {
        callbacks.push_back(std::move(completion));
        return;
    }
    if (eng::SocialAgent::IsInitialized()) {
        if (completion)
            completion(true);
        return;
    }
    // Also reached after a failed attempt, so a later call tries again.
    callbacks.push_back(std::move(completion));
    TaskRunner::Run(initTask());
}

void SocialSdkInitializer::OnEnable()
{
    if (mFirstEnableDone)
        return;
    mFirstEnableDone = true;
    // No completion is needed here; the task skips empty ones.
    InitSdk(nullptr);
}
