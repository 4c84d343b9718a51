#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/tasks/Task.h"

#include <functional>
#include <string>

namespace eng {
class ConsentKitRoot;
class GameObject;
} // namespace eng
class GDPRDependServices;

// Privacy consent. The three flags count as granted until the player says otherwise. The consent
// kit decides whether to ask; its verdicts are saved here and pushed to the services.
class GDPRManager : public eng::Component
{
public:
    static GDPRManager* s_instance;

    // Under the services object: every component there starts only once consent is settled.
    eng::Ref<GDPRDependServices> services;
    eng::Ref<eng::GameObject> GDPRGO;
    eng::Ref<eng::ConsentKitRoot> GDPRRoot;

    // Read from the saved key on first use (default 1); true when the cached value is 1.
    static bool GdprAccepted();
    static bool AdsAccepted();
    static bool AnalyticsAccepted();
    // Whether the kit's settings button may be offered: its dialog was shown and its policy accepted.
    static bool CanShowGDPRBtn();
    static void ShowPrivacySettingsPopup();

    // Cache and save a flag.
    static void SetGdprAccepted(bool accepted);
    static void SetAdsAccepted(bool accepted);
    static void SetAnalyticsAccepted(bool accepted);

    // Copies the choice saved by the consent kit (once the player answered its dialog) into the three
    // flags. Run at the start of every consent check.
    static void ReplayKitChoice();

    // Settles consent, then calls `complete` once.
    void CheckGDPR(std::function<void()> complete);
    bool ConsentSettled() const { return mSettled; }

    ~GDPRManager() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    eng::Task checkTask();
    eng::Task settleAfterPolicyAccepted();
    void settle();
    void onPolicyAccepted();
    void onAdsDataValue(bool value);
    void onAnalyticsDataValue(bool value);

    std::function<void()> mCompleteCallback;
    bool mWaitingForPolicy = false;
    bool mPolicyAcceptedEarly = false;
    bool mSettled = false;
};
