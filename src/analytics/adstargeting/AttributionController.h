#pragma once

#include "engine/objects/Component.h"

#include <map>
#include <string>

// Starts the attribution SDK once per run, reports the install with the SDK's device id and sends
// purchases straight to the SDK.
class AttributionController : public eng::Component
{
public:
    static AttributionController* instance;
    static bool s_SDKStarted;

    // Starts the SDK once per run, through a step-wise task.
    static void StartSDK();
    // "inapp_purchase_completed" with the currency, the price with '.' as decimal separator and a
    // quantity of 1. Consent is not checked here: without it the SDK's tracking was stopped at start.
    static void LogPurchase(const std::string& currency, const std::string& revenue);

    // The conversion-data listener: the payload or error goes to the SDK's log; a payload is
    // also read into a dictionary, which the game does not use further.
    static void onConversionDataSuccess(const std::string& payload);
    static void onConversionDataFail(const std::string& error);
    static void onAppOpenAttribution(const std::string& payload);
    static void onAppOpenAttributionFailure(const std::string& error);
    static std::map<std::string, std::string> ParsePayload(const std::string& payload);

    ~AttributionController() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    bool mIsInstallSession = false;
    bool mFirstEnableDone = false;
};
