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

// A consent kit, as the game reaches it: its controller decides whether the consent dialog is needed
// (a region decision) and shows it; the saved choices and their events; the privacy-settings window.
// Its windows are its own and answer the player (and the Back key) by themselves. Its events are
// raised on the main thread. One implementation is linked in: the local stand-in
// (engine/sdk/local/consent) or the null kit (engine/sdk/null), which shows nothing and reports the
// choices saved on this device, or everything refused when there are none.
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

    static Event<>& OnPolicyAccepted();
    static Event<bool>& OnAdsDataValue();
    static Event<bool>& OnAnalyticsDataValue();
    // Analytics of the kit: the zone; then zone, source ("dialog" or "settings"), ads, analytics.
    static Event<std::string>& OnPolicyAcceptedAnalytics();
    static Event<std::string, std::string, bool, bool>& OnSettingsSavedAnalytics();

    // Present once the kit's root object has started.
    static ConsentController* Controller();
    // The app's privacy-policy page, which the kit's windows link to.
    static void SetPrivacyPolicyUrl(const std::string& url);
    static bool IsSettingsButtonAvailable();
    static void ShowPrivacySettings();
    static const Choices& Saved();
};

}  // namespace eng
