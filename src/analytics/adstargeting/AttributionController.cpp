/*
 * Starts the attribution SDK, reports an install session and passes purchases on to the SDK. The
 * component's first OnEnable and the attribution provider's Init both go through StartSDK, in
 * either order, and s_SDKStarted lets only the first of them launch the task. That task gives the
 * SDK the static listeners, which need no controller instance.
 */
#include "analytics/adstargeting/AttributionController.h"

#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "core/GlobalGameData.h"
#include "core/BuildSettings.h"
#include "services/GDPRManager.h"
#include "tools/TaskRunner.h"

#include "engine/core/StaticState.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/SingleInstance.h"
#include "engine/sdk/attribution/AttributionAgent.h"

#include <nlohmann/json.hpp>

AttributionController* AttributionController::instance = nullptr;
bool AttributionController::s_SDKStarted = false;

namespace {

// The started flag is reset with the pointer; left set, it would make the next StartSDK return
// without starting anything.
const bool s_registered = eng::StaticState::Register([] {
    AttributionController::instance = nullptr;
    AttributionController::s_SDKStarted = false;
});

eng::Task startTask()
{
    eng::AttributionAgent::SetIsDebug(false);
    eng::AttributionAgent::InitSDK(BuildSettings::AttributionDevKey(), BuildSettings::BundleId(),
                                   {AttributionController::onConversionDataSuccess,
                                    AttributionController::onConversionDataFail,
                                    AttributionController::onAppOpenAttribution,
                                    AttributionController::onAppOpenAttributionFailure});
    eng::AttributionAgent::StartSDK();
    // Consent is read when the task runs, after the SDK has been started.
    if (!GDPRManager::AnalyticsAccepted())
        eng::AttributionAgent::StopTracking(true);
    // The body awaits nothing, so this statement is what makes the function a coroutine that
    // yields an eng::Task.
    co_return;
}

} // namespace

AttributionController::~AttributionController()
{
    eng::SingleInstance<AttributionController>::Release(instance, this);
}

void AttributionController::Awake()
{
    if (!eng::SingleInstance<AttributionController>::KeepFirst(instance, this)) {
        // Unlike the manager's duplicate, this one passes its whole game object to Destroy.
        eng::Object::Destroy(gameObject());
        return;
    }
    mIsInstallSession = GlobalGameData::IsInstallSession();
}

void AttributionController::OnEnable()
{
    // Enabling the kept controller again does nothing, so bi_install goes out at most once per
    // controller.
    if (instance != this || mFirstEnableDone)
        return;
    mFirstEnableDone = true;
    // Comes before the device id is requested below, since that id is asked of the SDK.
    StartSDK();
    if (mIsInstallSession)
        GameEventsAnalyticsManager::SendEvent__bi_install(eng::AttributionAgent::GetDeviceId());
}

void AttributionController::OnDestroy()
{
    eng::SingleInstance<AttributionController>::Release(instance, this);
}

void AttributionController::StartSDK()
{
    if (s_SDKStarted)
        return;
    // Set before the task is launched, so a further call returns early even while the task is
    // still pending.
    s_SDKStarted = true;
    TaskRunner::Run(startTask());
}

// Turns "12,99" into "12.99". Every comma is replaced, so the revenue must come without thousands
// separators: "1,299.50" would become "1.299.50".
void AttributionController::LogPurchase(const std::string& currency, const std::string& revenue)
{
    std::string price = revenue;
    for (char& c : price)
        if (c == ',')
            c = '.';
    eng::AttributionAgent::SendEvent("inapp_purchase_completed",
                                     {{"af_currency", currency}, {"af_revenue", price}, {"af_quantity", "1"}});
}

// Flattens the top level of a JSON object into text. {"a":"x","n":5,"b":true} gives x, 5 and true:
// strings are fetched with get because dump would keep their quotes, and nested values stay as
// JSON text. A payload that is not an object gives an empty map, and a parse error is logged here
// instead of being thrown into the listener that called.
std::map<std::string, std::string> AttributionController::ParsePayload(const std::string& payload)
{
    std::map<std::string, std::string> values;
    try {
        const auto j = nlohmann::json::parse(payload);
        if (!j.is_object())
            return values;
        for (auto it = j.begin(); it != j.end(); ++it)
            values[it.key()] = it->is_string() ? it->get<std::string>() : it->dump();
    } catch (const std::exception&) {
        eng::AttributionAgent::Log("unreadable conversion payload");
    }
    return values;
}

void AttributionController::onConversionDataSuccess(const std::string& payload)
{
    eng::AttributionAgent::Log("onConversionDataSuccess " + payload);
    ParsePayload(payload);
}

void AttributionController::onConversionDataFail(const std::string& error)
{
    eng::AttributionAgent::Log("onConversionDataFail " + error);
}

void AttributionController::onAppOpenAttribution(const std::string& payload)
{
    eng::AttributionAgent::Log("onAppOpenAttribution " + payload);
    ParsePayload(payload);
}

void AttributionController::onAppOpenAttributionFailure(const std::string& error)
{
    eng::AttributionAgent::Log("onAppOpenAttributionFailure " + error);
}
