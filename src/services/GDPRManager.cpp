/*
 * Settles privacy consent at launch and keeps the three consent flags in step with the consent
 * kit. CheckGDPR first replays the kit's saved choice, then wakes the kit and runs checkTask,
 * which either settles at once or leaves the rest to the kit's policy-accepted event. Both ways
 * end in settle, which activates the services object and then runs the caller's callback.
 * Meanwhile the kit's ads and analytics events save their flags and push them to the services. The
 * flags are cached in file-level variables shared by the static getters and setters.
 */
#include "services/GDPRManager.h"

#include "core/BuildSettings.h"

#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "services/GDPRDependServices.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/SingleInstance.h"
#include "engine/sdk/consent/ConsentController.h"
#include "engine/sdk/consent/ConsentKit.h"
#include "engine/storage/PlayerPrefs.h"

#include <memory>

using Analytics = GameEventsAnalyticsManager;
using eng::ConsentKit;

GDPRManager* GDPRManager::s_instance = nullptr;

namespace {

// Cached flags: -1 means not read yet, 0 refused, 1 accepted.
int s_gdprAccepted = -1;
int s_adsAccepted = -1;
int s_analyticsAccepted = -1;

// Going back to -1 makes the next getter read the preferences again instead of using a value from
// before the reset.
const bool s_registered = eng::StaticState::Register([] {
    GDPRManager::s_instance = nullptr;
    s_gdprAccepted = -1;
    s_adsAccepted = -1;
    s_analyticsAccepted = -1;
});

// A missing key reads as 1, so a flag nobody has saved counts as accepted; a stored value other
// than 1 reads as refused.
bool Read(int& cache, const char* key)
{
    if (cache == -1)
        cache = eng::PlayerPrefs::GetInt(key, 1);
    return cache == 1;
}

// Updates the cache together with the preferences, so getters see the new value at once, and saves
// right away so that the choice does not wait for a later Save.
void Write(int& cache, const char* key, bool accepted)
{
    cache = accepted ? 1 : 0;
    eng::PlayerPrefs::SetInt(key, cache);
    eng::PlayerPrefs::Save();
}

} // namespace

bool GDPRManager::GdprAccepted() { return Read(s_gdprAccepted, "savedata_gdpr_accepted"); }
bool GDPRManager::AdsAccepted() { return Read(s_adsAccepted, "savedata_gdpr_ads_accepted"); }
bool GDPRManager::AnalyticsAccepted() { return Read(s_analyticsAccepted, "savedata_gdpr_analytics_accepted"); }
void GDPRManager::SetGdprAccepted(bool accepted) { Write(s_gdprAccepted, "savedata_gdpr_accepted", accepted); }
void GDPRManager::SetAdsAccepted(bool accepted) { Write(s_adsAccepted, "savedata_gdpr_ads_accepted", accepted); }
void GDPRManager::SetAnalyticsAccepted(bool accepted)
{
    Write(s_analyticsAccepted, "savedata_gdpr_analytics_accepted", accepted);
}

bool GDPRManager::CanShowGDPRBtn() { return ConsentKit::IsSettingsButtonAvailable(); }

void GDPRManager::ShowPrivacySettingsPopup() { ConsentKit::ShowPrivacySettings(); }

GDPRManager::~GDPRManager()
{
    eng::SingleInstance<GDPRManager>::Release(s_instance, this);
}

// The handlers are registered under `this` and three of them capture it, so each Add needs its
// matching Remove in OnDestroy; a handler left behind would call into a destroyed object.
void GDPRManager::Awake()
{
    eng::SingleInstance<GDPRManager>::Take(s_instance, this);
    ConsentKit::OnPolicyAccepted().Add(this, [this] { onPolicyAccepted(); });
    ConsentKit::OnAdsDataValue().Add(this, [this](bool v) { onAdsDataValue(v); });
    ConsentKit::OnAnalyticsDataValue().Add(this, [this](bool v) { onAnalyticsDataValue(v); });
    ConsentKit::OnPolicyAcceptedAnalytics().Add(this, [](const std::string& zone) {
        eng::Log::Info("OnPrivacyPolicyAccepted: " + zone);
        Analytics::SendEvent__privacy_policy_accepted(zone);
    });
    ConsentKit::OnSettingsSavedAnalytics().Add(
        this, [](const std::string& zone, const std::string& source, bool ads, bool analytics) {
            eng::Log::Info(eng::Format("OnPrivacySettingsSaved: {0}:{1}:{2}:{3}", zone, source, ads, analytics));
            Analytics::SendEvent__privacy_settings_saved(zone, source, ads, analytics);
        });
}

void GDPRManager::OnDestroy()
{
    ConsentKit::OnPolicyAccepted().Remove(this);
    ConsentKit::OnAdsDataValue().Remove(this);
    ConsentKit::OnAnalyticsDataValue().Remove(this);
    ConsentKit::OnPolicyAcceptedAnalytics().Remove(this);
    ConsentKit::OnSettingsSavedAnalytics().Remove(this);
    eng::SingleInstance<GDPRManager>::Release(s_instance, this);
}

// Only the flags are written here, without a push to the services. If the preferences are lost,
// all three flags read as granted; with a kit choice of ads refused and analytics granted, the ads
// comparison fails and the refusal is written back.
void GDPRManager::ReplayKitChoice()
{
    const ConsentKit::Choices& choice = ConsentKit::Saved();
    // Until the player has answered the kit's dialog there is no choice to replay: the saved flags stand.
    if (!choice.policyAccepted)
        return;
    if (GdprAccepted() && AdsAccepted() == choice.ads && AnalyticsAccepted() == choice.analytics)
        return;
    eng::Log::Warning(std::string("[GDPRManager::CheckGDPR] the saved flags differ from the consent kit's choice; "
                                  "replayed: ads ") +
                      (choice.ads ? "true" : "false") + ", analytics " + (choice.analytics ? "true" : "false"));
    SetGdprAccepted(true);
    SetAdsAccepted(choice.ads);
    SetAnalyticsAccepted(choice.analytics);
}

void GDPRManager::CheckGDPR(std::function<void()> complete)
{
    // The kit's file is the one record of what the player chose; the flags in the preferences are a
    // copy that a lost or damaged preferences file would turn back into "granted".
    ReplayKitChoice();
    // Stored before the task starts, because checkTask can reach settle without a single wait and
    // settle is what consumes the callback.
    mCompleteCallback = std::move(complete);
    // The kit's root has to be active for the controller that checkTask waits for to appear.
    if (eng::GameObject* kitRoot = GDPRGO.Get())
        kitRoot->SetActive(true);
    StartTask(checkTask());
}

// Each path that returns early settles consent or starts the task that does; only the last one
// leaves settling to onPolicyAccepted.
eng::Task GDPRManager::checkTask()
{
    ConsentKit::SetPrivacyPolicyUrl(BuildSettings::PrivacyPolicyUrl());
    if (!GDPRGO.Get()) {
        eng::Log::Error("[GDPRManager::CheckGDPR] the consent kit is not in the scene; consent counts as settled");
        settle();
        co_return;
    }
    // The kit makes its controller when its root starts; a kit that never does must not hold the launch.
    constexpr int kControllerWaitFrames = 300;
    // The limit counts frames, not time: 300 frames are about 5 seconds at 60 fps and 10 seconds
    // at 30 fps.
    for (int frame = 0; !ConsentKit::Controller() && frame < kControllerWaitFrames; ++frame)
        co_await eng::NextFrame();
    if (!ConsentKit::Controller()) {
        eng::Log::Error("[GDPRManager::CheckGDPR] the consent kit did not start; consent counts as settled");
        settle();
        co_return;
    }
    // The shared pointer keeps the request alive across the frames spent polling it.
    const std::shared_ptr<eng::ConsentDialogTask> dialogNeeded = ConsentKit::Controller()->IsDialogNeeded();
    while (!dialogNeeded->done)
        co_await eng::NextFrame();
    if (dialogNeeded->faulted) {
        // Without the kit's verdict the saved flags stand (granted unless refused before) and play goes on.
        eng::Log::Error("[GDPRManager::CheckGDPR] the consent kit failed (" + dialogNeeded->error +
                        "); continuing as if no dialog were needed");
        settle();
        co_return;
    }
    // No dialog is needed, so the flags stand as they are after the replay.
    if (!dialogNeeded->result) {
        settle();
        co_return;
    }
    // The acceptance came while the verdict was still pending. Its event has passed, so waiting
    // for it now could hold the launch for good.
    if (mPolicyAcceptedEarly) {
        StartTask(settleAfterPolicyAccepted());
        co_return;
    }
    mWaitingForPolicy = true; // the kit's policy-accepted event goes on from here
}

// The flag is saved in each case, but what follows depends on timing: while checkTask waits, this
// continues to settling; before that, it leaves a note for checkTask; after settling, there is
// nothing left to do.
void GDPRManager::onPolicyAccepted()
{
    eng::Log::Info("[GDPRManager] OnPolicyAccepted");
    SetGdprAccepted(true);
    if (!mWaitingForPolicy) {
        mPolicyAcceptedEarly = !mSettled; // accepted before the check saw the dialog's answer
        return;
    }
    mWaitingForPolicy = false;
    StartTask(settleAfterPolicyAccepted());
}

// The one-frame pause lets other kit events of the same frame store their values before the
// services start.
eng::Task GDPRManager::settleAfterPolicyAccepted()
{
    co_await eng::NextFrame();
    settle();
    Analytics::SendEvent__popup_show(Analytics::PopupShowTypes::gdpr, Analytics::PopupShowStatus::accept,
                                     s_adsAccepted == 1);
}

// Several paths lead here, and mSettled makes sure the services are activated and the callback is
// run only once.
void GDPRManager::settle()
{
    if (mSettled)
        return;
    mSettled = true;
    // The services go active before the callback, so the code that continues the launch finds
    // their object already enabled.
    if (GDPRDependServices* dependServices = services.Get())
        dependServices->gameObject()->SetActive(true);
    // The callback is moved out and the member cleared before the call, so it runs from a local
    // copy and leaves nothing stored, even if it calls back into this manager.
    auto complete = std::move(mCompleteCallback);
    mCompleteCallback = nullptr;
    if (complete)
        complete();
}

// The value is saved even when the policy is not accepted, but pushed only when it is. An answer
// that is not pushed here is still picked up from the saved flag when the services start.
void GDPRManager::onAdsDataValue(bool value)
{
    eng::Log::Info(std::string("[GDPRManager] ads consent: ") + (value ? "true" : "false"));
    SetAdsAccepted(value);
    if (GdprAccepted() && services)
        services->UpdateAdsStates();
}

void GDPRManager::onAnalyticsDataValue(bool value)
{
    eng::Log::Info(std::string("[GDPRManager] analytics consent: ") + (value ? "true" : "false"));
    SetAnalyticsAccepted(value);
    if (GdprAccepted() && services)
        services->UpdateAnalyticsStates();
}
