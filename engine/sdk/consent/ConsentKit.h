#pragma once

#include "engine/core/Event.h"

#include <memory>
#include <string>

namespace eng {

class ConsentController;

// The answer of the kit's dialog-needed task: done once the region is decided; faulted when no
// decision could be made (an unknown zone in the settings).
struct ConsentDialogTask {
    bool done = false;
    bool faulted = false;
    bool result = false;  // true: the consent dialog is shown
    std::string error;
};

// The local consent kit. Its zone comes from the region service at consent.region_url ({"zone":
// "gdpr"|"ccpa"|"none", "min_age": N}; unreachable or unreadable: "gdpr" and 16) or, without an
// address, from consent.zone and consent.min_age. In the "gdpr" and "ccpa" zones it shows its
// consent dialog until the policy is accepted; the privacy-settings window changes the choices
// later. Decision and choices live in <data dir>/consent_kit.json (replaced atomically). Its events
// are raised on the main thread.
class ConsentKit {
public:
    struct Choices {
        std::string zone;  // "gdpr", "ccpa" or "none"; empty before the first decision
        int minAge = 16;
        bool dialogShown = false;
        bool policyAccepted = false;
        bool ads = true;
        bool analytics = true;
    };
    enum class View { None, Dialog, Manage, Settings };

    static Event<>& OnPolicyAccepted();
    static Event<bool>& OnAdsDataValue();
    static Event<bool>& OnAnalyticsDataValue();
    // Analytics of the kit: the zone; then zone, source ("dialog" or "settings"), ads, analytics.
    static Event<std::string>& OnPolicyAcceptedAnalytics();
    static Event<std::string, std::string, bool, bool>& OnSettingsSavedAnalytics();

    // Present once the kit's root object has started.
    static ConsentController* Controller();

    static bool IsSettingsButtonAvailable();
    static void ShowPrivacySettings();

    // What the player does in the kit's windows (its buttons call these).
    static void UserAcceptAll();
    // Answers the dialog with advertising and analytics data both refused.
    static void UserRejectAll();
    static void UserManage();
    static void UserSetAds(bool allowed);
    static void UserSetAnalytics(bool allowed);
    static void UserSave();
    static void UserBack();   // the manage view's back button, the settings window's close button
    static void UserOpenPrivacyPolicy();
    // The platform's back key: answered like the open view's back or close button. True when a kit
    // window took it; the first dialog view has no close button, so it takes the key and waits.
    static bool HandleBack();

    static View CurrentView();
    static const Choices& Saved();
    static const Choices& Pending();  // what the open view's toggles show
    static std::string PrivacyPolicyUrl();
    static std::string StatePath();

    // The controller's side.
    static void SetController(ConsentController* controller);
    static void StartDecision(std::shared_ptr<ConsentDialogTask> task);
    static void PumpDecision();

    static void Reset();
};

}  // namespace eng
