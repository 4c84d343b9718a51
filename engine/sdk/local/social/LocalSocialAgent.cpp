/*
 * Init only notes a due time and makes sure the analytics host exists; the host's frame update
 * later calls LocalSocialControls::Update, which opens the journal and reports back. From then on
 * LogAppEvent turns events into JSON lines for that journal, provided logging is switched on.
 * Everything shares the one State, which Reset replaces whole.
 */
#include "engine/sdk/social/SocialAgent.h"
#include "engine/sdk/local/social/LocalSocialControls.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/sdk/PlatformSettings.h"
#include "engine/sdk/local/journal/AnalyticsJournal.h"
#include "engine/sdk/local/journal/AnalyticsJournalHost.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace eng {

namespace {

struct State {
    bool initPending = false;
    double initDoneAt = 0.0;
    bool initialized = false;
    bool autoLog = false;
    bool advertiserId = false;
    SocialAgent::InitCompleteHandler onInitComplete;
    SocialAgent::HideGameHandler onHideGame;
    std::unique_ptr<AnalyticsJournal> journal = std::make_unique<AnalyticsJournal>();
};

State& state()
{
    static State s;
    return s;
}

const bool kRegistered = StaticState::Register([] { LocalSocialControls::Reset(); });

}  // namespace

void SocialAgent::Init(InitCompleteHandler onInitComplete, HideGameHandler onHideGame)
{
    State& s = state();
    s.onInitComplete = std::move(onInitComplete);
    s.onHideGame = std::move(onHideGame);
    // A repeated Init still replaces both handlers. Once initialised, the new handler is called at
    // once, inside Init; while the first attempt is pending, it is called when that attempt ends.
    if (s.initialized || s.initPending) {
        if (s.initialized && s.onInitComplete)
            s.onInitComplete();
        return;
    }
    s.initPending = true;
    // A negative latency counts as zero. With the default of 0.2, an Init at 10.0 s is finished by
    // the first Update at 10.2 s or later.
    s.initDoneAt = Time::realtimeSinceStartupAsDouble() + std::max(0.0, PlatformSettings::GetNumber("social.init_latency", 0.2));
    AnalyticsJournalHost::Ensure();
}

void LocalSocialControls::Update(double realNow)
{
    State& s = state();
    if (!s.initPending || realNow < s.initDoneAt)
        return;
    // A failed attempt leaves both flags false, so a later Init schedules a new try.
    s.initPending = false;
    if (PlatformSettings::GetBool("social.init_fails", false)) {
        eng::Log::Error("[Social] initialisation failed");
    } else {
        s.journal->Open(Paths::Join(Paths::DataDir(), "analytics"), "social");
        s.journal->SetCollector(CollectorSettings::FromPlatformSettings());
        // Applies a switch that may have been set before initialisation.
        s.journal->SetPostingAllowed(s.autoLog);
        s.initialized = true;
    }
    // The handler runs after a failure too and gets no result, so the caller has to ask
    // IsInitialized.
    if (s.onInitComplete)
        s.onInitComplete();
}

bool SocialAgent::IsInitialized() { return state().initialized; }

void SocialAgent::ActivateApp()
{
    if (!state().initialized)
        return;
    LogAppEvent("activate_app", std::nullopt, {});
}

void SocialAgent::SetAutoLogAppEventsEnabled(bool enabled)
{
    state().autoLog = enabled;
    state().journal->SetPostingAllowed(enabled);
}

void SocialAgent::SetAdvertiserIDCollectionEnabled(bool enabled) { state().advertiserId = enabled; }
bool LocalSocialControls::AutoLogAppEventsEnabled() { return state().autoLog; }
bool LocalSocialControls::AdvertiserIDCollectionEnabled() { return state().advertiserId; }

bool SocialAgent::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                              const std::map<std::string, std::string>& parameters)
{
    State& s = state();
    if (!s.initialized) {
        eng::Log::Warning("[Social] event " + name + " not recorded: the SDK is not initialised");
        return false;
    }
    // The switch is the player's analytics consent: what is not allowed now is not kept for later,
    // or a later grant would post what was recorded under the refusal.
    if (!s.autoLog) {
        eng::Log::Info("[Social] event " + name + " not recorded: app-event logging is off");
        return false;
    }
    // The ordered type keeps the keys in the order they are added, with the event name first.
    nlohmann::ordered_json body = {{"event", name}};
    if (valueToSum)
        body["value_to_sum"] = *valueToSum;
    if (!parameters.empty()) {
        body["params"] = nlohmann::ordered_json::object();
        for (const auto& [key, value] : parameters)
            body["params"][key] = value;
    }
    // With the replace handler, invalid UTF-8 in a name or parameter becomes a replacement
    // character; the default handler would throw.
    return s.journal->Append(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void LocalSocialControls::SimulateGameHidden(bool hidden)
{
    // The handler is told whether the game is shown, so hidden = true arrives as false.
    if (state().onHideGame)
        state().onHideGame(!hidden);
}

AnalyticsJournal& LocalSocialControls::Journal() { return *state().journal; }

// Drops the handlers and any pending initialisation, and destroys the old journal, so a reference
// taken from Journal() earlier is dangling afterwards.
void LocalSocialControls::Reset() { state() = State{}; }

}  // namespace eng
