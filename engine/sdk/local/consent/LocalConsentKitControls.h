#pragma once

#include <memory>
#include <string>

#include "engine/sdk/consent/ConsentKit.h"

namespace eng {

class ConsentKitView;

// The local consent kit's own side: its windows and the player's taps in them (as its buttons, the
// autoplay bot and tests give them), its state file and its controller's pump.
// The local kit's zone comes from the region service at consent.region_url ({"zone":
// "gdpr"|"ccpa"|"none", "min_age": N}; unreachable or unreadable: "gdpr" and 16) or, without an
// address, from consent.zone and consent.min_age. In the "gdpr" and "ccpa" zones it shows its
// consent dialog until the policy is accepted; the privacy-settings window changes the choices
// later. Decision and choices live in <data dir>/consent_kit.json (replaced atomically).
class LocalConsentKitControls {
public:
    enum class View { None, Dialog, Manage, Settings };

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
    // The kit's windows, made with its controller; null before.
    static ConsentKitView* Window();
    static const ConsentKit::Choices& Pending();  // what the open view's toggles show
    static std::string PrivacyPolicyUrl();
    static std::string StatePath();

    // The controller's side.
    static void SetController(ConsentController* controller, ConsentKitView* window);
    static void StartDecision(std::shared_ptr<ConsentDialogTask> task);
    static void PumpDecision();

    static void Reset();
};

}  // namespace eng
