/*
 * Decides whether the player must be asked for consent, then keeps and publishes the choices.
 * StartDecision ends at once on an earlier acceptance, takes the zone from platform settings, or
 * sends a region request that PumpDecision finishes. decide opens the dialog where the zone calls
 * for one, and resolve hands the outcome to the waiting task. The User functions act on the open
 * view; accepting or saving copies pending choices to the saved ones, writes the file and raises
 * events.
 */
#include "engine/sdk/consent/ConsentKit.h"
#include "engine/sdk/local/consent/LocalConsentKitControls.h"
#include "engine/sdk/local/consent/ConsentKitView.h"
#include "engine/objects/Ref.h"

#include "engine/core/JsonUtil.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"
#include "engine/device/Device.h"
#include "engine/sdk/PlatformSettings.h"
#include "engine/sdk/local/journal/AnalyticsJournal.h"
#include "engine/net/WebRequest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace eng {

namespace {

using View = LocalConsentKitControls::View;

// The warnings in PumpDecision spell this age out in their text, so change them together.
constexpr int kFallbackMinAge = 16;
constexpr std::size_t kMaxStateBytes = 4096;
constexpr std::size_t kMaxRegionAnswerBytes = 4096;

// saved is what goes to the file; pending is what the open window edits, and its choices reach
// saved only on accept or save. view alone says which window is open.
struct KitState {
    Event<> onPolicyAccepted;
    Event<bool> onAdsDataValue;
    Event<bool> onAnalyticsDataValue;
    Event<std::string> onPolicyAcceptedAnalytics;
    Event<std::string, std::string, bool, bool> onSettingsSavedAnalytics;
    ConsentController* controller = nullptr;
    bool loaded = false;
    ConsentKit::Choices saved;
    ConsentKit::Choices pending;
    std::string privacyPolicyUrl;
    Ref<ConsentKitView> window;
    LocalConsentKitControls::View view = LocalConsentKitControls::View::None;
    std::shared_ptr<ConsentDialogTask> task;
    std::shared_ptr<WebRequest> regionRequest;
};

KitState& kit()
{
    static KitState s;
    return s;
}

const bool kRegistered = StaticState::Register([] { LocalConsentKitControls::Reset(); });

void log(const std::string& line) { Log::Info("[ConsentKit] " + line); }

void load()
{
    KitState& k = kit();
    if (k.loaded)
        return;
    // Set before reading, so a missing or damaged file is tried once and not at each call; Reset
    // allows another read.
    k.loaded = true;
    std::string text;
    if (!ReadSmallFile(LocalConsentKitControls::StatePath(), kMaxStateBytes, &text))
        return;
    try {
        const auto j = nlohmann::json::parse(text);
        // Filled aside and copied at the end: a value of the wrong type throws, and then nothing
        // half-read stays.
        ConsentKit::Choices c;
        c.zone = j.value("zone", std::string());
        // A minimum age the kit could have saved (0..99); anything else is no age.
        const auto age = j.find("min_age");
        // Whole numbers that fit an int are clamped, so 150 becomes 99 and -3 becomes 0; a
        // missing, fractional or text value gives 16.
        if (age != j.end() && age->is_number_integer() && JsonUtil::NumberFits<int>(*age))
            c.minAge = std::clamp(age->get<int>(), 0, 99);
        else
            c.minAge = kFallbackMinAge;
        c.dialogShown = j.value("dialog_shown", false);
        c.policyAccepted = j.value("policy_accepted", false);
        c.ads = j.value("ads", true);
        c.analytics = j.value("analytics", true);
        k.saved = c;
    } catch (const std::exception& e) {
        Log::Error(std::string("[ConsentKit] damaged ") + LocalConsentKitControls::StatePath() + " (" + e.what() +
                   "); the player is asked again");
        k.saved = {};
    }
}

void save()
{
    const ConsentKit::Choices& c = kit().saved;
    const nlohmann::json j = {{"zone", c.zone},        {"min_age", c.minAge},
                              {"dialog_shown", c.dialogShown}, {"policy_accepted", c.policyAccepted},
                              {"ads", c.ads},          {"analytics", c.analytics}};
    Paths::EnsureDir(Paths::DataDir());
    if (!WriteFileAtomically(LocalConsentKitControls::StatePath(), j.dump() + "\n"))
        Log::Error("[ConsentKit] cannot save " + LocalConsentKitControls::StatePath());
}

// result is written before done, so whoever sees done finds the answer. Dropping the task makes a
// further call do nothing.
void resolve(bool dialog)
{
    KitState& k = kit();
    if (!k.task)
        return;
    k.task->result = dialog;
    k.task->done = true;
    k.task.reset();
}

// Case is ignored and an empty zone means none, so "GDPR" and "gdpr" agree. Any other name faults
// the task and leaves the saved choices and the view as they were.
void decide(std::string zone, int minAge)
{
    KitState& k = kit();
    std::transform(zone.begin(), zone.end(), zone.begin(), [](unsigned char c) { return std::tolower(c); });
    if (zone.empty())
        zone = "none";
    if (zone != "gdpr" && zone != "ccpa" && zone != "none") {
        Log::Error("[ConsentKit] unknown zone \"" + zone + "\"; no decision");
        if (k.task) {
            k.task->faulted = true;
            k.task->error = "unknown zone " + zone;
            k.task->done = true;
            k.task.reset();
        }
        return;
    }
    k.saved.zone = zone;
    k.saved.minAge = std::clamp(minAge, 0, 99);
    if (zone == "none") {
        save();
        log("zone none: no dialog");
        resolve(false);
        return;
    }
    // Stored when the dialog opens, not when it is answered: a player who quits here still has
    // policyAccepted false and is asked again.
    k.saved.dialogShown = true;
    save();
    // Copied after zone and age are set, since the dialog text reads both from pending.
    k.pending = k.saved;
    k.view = LocalConsentKitControls::View::Dialog;
    log("zone " + zone + ", minimum age " + std::to_string(k.saved.minAge) + ": consent dialog shown");
    // True means that a dialog is open; the player's answer comes later through the events.
    resolve(true);
}

void raiseValues()
{
    KitState& k = kit();
    k.onAdsDataValue.Invoke(k.saved.ads);
    k.onAnalyticsDataValue.Invoke(k.saved.analytics);
}

// File and view are settled before the events, so a handler already sees the final state.
// fromManage adds the settings-saved report and is also true for reject all, which raises false
// for ads and for analytics, then the acceptance, its analytics event and the report marked
// "dialog".
void acceptPolicy(bool fromManage)
{
    KitState& k = kit();
    k.saved.ads = k.pending.ads;
    k.saved.analytics = k.pending.analytics;
    k.saved.policyAccepted = true;
    save();
    k.view = LocalConsentKitControls::View::None;
    raiseValues();
    k.onPolicyAccepted.Invoke();
    k.onPolicyAcceptedAnalytics.Invoke(k.saved.zone);
    if (fromManage)
        k.onSettingsSavedAnalytics.Invoke(k.saved.zone, "dialog", k.saved.ads, k.saved.analytics);
}

}  // namespace

Event<>& ConsentKit::OnPolicyAccepted() { return kit().onPolicyAccepted; }
Event<bool>& ConsentKit::OnAdsDataValue() { return kit().onAdsDataValue; }
Event<bool>& ConsentKit::OnAnalyticsDataValue() { return kit().onAnalyticsDataValue; }
Event<std::string>& ConsentKit::OnPolicyAcceptedAnalytics() { return kit().onPolicyAcceptedAnalytics; }
Event<std::string, std::string, bool, bool>& ConsentKit::OnSettingsSavedAnalytics()
{
    return kit().onSettingsSavedAnalytics;
}

ConsentController* ConsentKit::Controller() { return kit().controller; }
void LocalConsentKitControls::SetController(ConsentController* controller, ConsentKitView* window)
{
    kit().controller = controller;
    kit().window = window;
}

ConsentKitView* LocalConsentKitControls::Window() { return kit().window.Get(); }

std::string LocalConsentKitControls::StatePath() { return Paths::Join(Paths::DataDir(), "consent_kit.json"); }

void ConsentKit::SetPrivacyPolicyUrl(const std::string& url) { kit().privacyPolicyUrl = url; }

std::string LocalConsentKitControls::PrivacyPolicyUrl() { return kit().privacyPolicyUrl; }

const ConsentKit::Choices& ConsentKit::Saved()
{
    load();
    return kit().saved;
}

const ConsentKit::Choices& LocalConsentKitControls::Pending() { return kit().pending; }
LocalConsentKitControls::View LocalConsentKitControls::CurrentView() { return kit().view; }

void LocalConsentKitControls::StartDecision(std::shared_ptr<ConsentDialogTask> task)
{
    load();
    KitState& k = kit();
    k.task = std::move(task);
    // An earlier acceptance skips the zone lookup altogether. A saved zone of none does not count,
    // so the zone is settled again each time.
    if (k.saved.policyAccepted && (k.saved.zone == "gdpr" || k.saved.zone == "ccpa")) {
        log("consent given earlier in zone " + k.saved.zone + ": no dialog");
        resolve(false);
        return;
    }
    const std::string url = PlatformSettings::GetString("consent.region_url", "");
    // Without an address the task is done before this returns; otherwise it waits for
    // PumpDecision.
    if (url.empty()) {
        decide(PlatformSettings::GetString("consent.zone", "none"),
               static_cast<int>(PlatformSettings::GetNumber("consent.min_age", kFallbackMinAge)));
        return;
    }
    k.regionRequest = WebRequest::GetText(url, PlatformSettings::GetNumber("consent.region_timeout", 5),
                                          kMaxRegionAnswerBytes);
}

void LocalConsentKitControls::PumpDecision()
{
    KitState& k = kit();
    if (!k.regionRequest || !k.regionRequest->IsDone())
        return;
    // Moved out first, so the next Update finds no request and the answer is handled once.
    const std::shared_ptr<WebRequest> request = std::move(k.regionRequest);
    if (!request->Succeeded()) {
        Log::Warning("[ConsentKit] region service unreachable (" + request->Error() + "); zone gdpr, age 16");
        decide("gdpr", kFallbackMinAge);
        return;
    }
    // zone is required and min_age is not: {"zone":"ccpa"} gives ccpa with 16, while a missing
    // zone or an age given as text throws and ends in gdpr.
    try {
        const auto j = nlohmann::json::parse(request->ResponseText());
        decide(j.at("zone").get<std::string>(), j.value("min_age", kFallbackMinAge));
    } catch (const std::exception& e) {
        Log::Warning(std::string("[ConsentKit] unreadable region answer (") + e.what() + "); zone gdpr, age 16");
        decide("gdpr", kFallbackMinAge);
    }
}

bool ConsentKit::IsSettingsButtonAvailable()
{
    const Choices& c = Saved();
    return c.dialogShown && c.policyAccepted;
}

void ConsentKit::ShowPrivacySettings()
{
    if (!IsSettingsButtonAvailable()) {
        log("privacy settings are only offered after the consent dialog");
        return;
    }
    // Copied afresh, so the switches start from the saved choices and edits dropped by an earlier
    // close do not return.
    kit().pending = kit().saved;
    kit().view = View::Settings;
}

void LocalConsentKitControls::UserAcceptAll()
{
    // Once accepted the view is None, so a second press raises no second round of events.
    if (kit().view != View::Dialog && kit().view != View::Manage)
        return;
    kit().pending.ads = true;
    kit().pending.analytics = true;
    acceptPolicy(false);
}

void LocalConsentKitControls::UserRejectAll()
{
    if (kit().view != View::Dialog && kit().view != View::Manage)
        return;
    kit().pending.ads = false;
    kit().pending.analytics = false;
    acceptPolicy(true);  // a choice other than "all": reported as settings saved from the dialog
}

void LocalConsentKitControls::UserManage()
{
    if (kit().view == View::Dialog)
        kit().view = View::Manage;
}

// Changes pending only; nothing is stored or announced until UserSave.
void LocalConsentKitControls::UserSetAds(bool allowed)
{
    if (kit().view == View::Manage || kit().view == View::Settings)
        kit().pending.ads = allowed;
}

void LocalConsentKitControls::UserSetAnalytics(bool allowed)
{
    if (kit().view == View::Manage || kit().view == View::Settings)
        kit().pending.analytics = allowed;
}

// Saving in the manage view counts as accepting the policy. The settings window is offered only
// after acceptance, so there just the two values and the report marked "settings" go out.
void LocalConsentKitControls::UserSave()
{
    KitState& k = kit();
    if (k.view == View::Manage) {
        acceptPolicy(true);
        return;
    }
    if (k.view != View::Settings)
        return;
    k.saved.ads = k.pending.ads;
    k.saved.analytics = k.pending.analytics;
    save();
    k.view = View::None;
    raiseValues();
    k.onSettingsSavedAnalytics.Invoke(k.saved.zone, "settings", k.saved.ads, k.saved.analytics);
}

void LocalConsentKitControls::UserBack()
{
    KitState& k = kit();
    if (k.view == View::Manage) {
        // Drops the switch changes; the decision is still open, so the dialog comes back.
        k.pending = k.saved;
        k.view = View::Dialog;
    } else if (k.view == View::Settings) {
        k.view = View::None;  // closed without saving
    }
}

void LocalConsentKitControls::UserOpenPrivacyPolicy() { Device::OpenURL(PrivacyPolicyUrl()); }

bool LocalConsentKitControls::HandleBack()
{
    switch (kit().view) {
    case View::None: return false;
    case View::Dialog: return true;  // no close button: the dialog waits for a decision, the game below stays put
    case View::Manage:
    case View::Settings: UserBack(); return true;
    }
    return false;
}

// Forgets what is in memory but leaves the state file, which the next load reads again.
// Subscribers are cleared too and must sign up anew.
void LocalConsentKitControls::Reset()
{
    KitState& k = kit();
    k.onPolicyAccepted.Clear();
    k.onAdsDataValue.Clear();
    k.onAnalyticsDataValue.Clear();
    k.onPolicyAcceptedAnalytics.Clear();
    k.onSettingsSavedAnalytics.Clear();
    k.controller = nullptr;
    k.window = Ref<ConsentKitView>();
    k.privacyPolicyUrl.clear();
    k.loaded = false;
    k.saved = {};
    k.pending = {};
    k.view = View::None;
    k.task.reset();
    k.regionRequest.reset();
}

}  // namespace eng
