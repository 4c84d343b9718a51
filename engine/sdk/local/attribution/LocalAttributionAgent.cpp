/*
 * Records attribution events in a journal and answers the app's conversion listener on the local
 * side. One process-wide state holds the flags, the listener, the device id and the journal.
 * InitSDK must succeed before StartSDK has any effect, and SendEvent records only while the SDK is
 * started and not stopped. Posting follows the same started and stopped flags.
 */
#include "engine/sdk/attribution/AttributionAgent.h"
#include "engine/sdk/local/attribution/LocalAttributionControls.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"
#include "engine/sdk/PlatformSettings.h"
#include "engine/sdk/local/journal/AnalyticsJournal.h"
#include "engine/sdk/local/journal/AnalyticsJournalHost.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <memory>
#include <random>

namespace eng {

namespace {

struct State {
    bool debug = false;
    bool inited = false;
    bool started = false;
    bool stopped = false;
    std::string appId;
    std::string deviceId;
    AttributionConversionListener listener;
    std::unique_ptr<AnalyticsJournal> journal = std::make_unique<AnalyticsJournal>();
};

// A function-local static is built at its first use, so code running during static initialisation
// can already reach it.
State& state()
{
    static State s;
    return s;
}

// The constant exists for its initialiser, which hands Reset to StaticState during static
// initialisation.
const bool kRegistered = StaticState::Register([] { LocalAttributionControls::Reset(); });

std::string analyticsDir() { return Paths::Join(Paths::DataDir(), "analytics"); }

// Derives the permission from both flags, so each method that changes one calls this afterwards. A
// stop requested before the start therefore still holds once the SDK starts.
void updatePosting()
{
    State& s = state();
    s.journal->SetPostingAllowed(s.started && !s.stopped);
}

}  // namespace

bool LocalAttributionControls::IsValidDevKey(const std::string& key)
{
    if (key.size() != 22)
        return false;
    // The unsigned char matters: std::isalnum is undefined for negative values, which a plain char
    // can give for non-ASCII bytes.
    for (unsigned char c : key)
        if (!std::isalnum(c))
            return false;
    return true;
}

void AttributionAgent::SetIsDebug(bool debug) { state().debug = debug; }

bool AttributionAgent::InitSDK(const std::string& devKey, const std::string& appId,
                               AttributionConversionListener listener)
{
    State& s = state();
    // A refused key returns before anything is changed, so an earlier successful init stays in
    // force.
    if (!LocalAttributionControls::IsValidDevKey(devKey)) {
        eng::Log::Error("[Attribution] init refused: the developer key (attribution.dev_key) must be 22 letters or digits");
        return false;
    }
    s.appId = appId;
    s.listener = std::move(listener);
    s.journal->Open(analyticsDir(), "attribution");
    s.journal->SetCollector(CollectorSettings::FromPlatformSettings());
    AnalyticsJournalHost::Ensure();
    s.inited = true;
    updatePosting();
    Log("initialised for " + appId);
    return true;
}

void AttributionAgent::StartSDK()
{
    State& s = state();
    if (!s.inited) {
        Log("start ignored: the SDK is not initialised");
        return;
    }
    // A second start does nothing, so the listener gets one answer per start until Reset clears
    // the flag.
    if (s.started)
        return;
    // Set before the listener is called, so an event sent from inside the callback is accepted
    // unless tracking is stopped.
    s.started = true;
    updatePosting();
    // The device id travels only inside recorded events, never into the log.
    Log("started");
    // Offline, the listener hears of a failure but the SDK stays started, and events can still be
    // recorded.
    if (PlatformSettings::Offline()) {
        if (s.listener.onConversionDataFail)
            s.listener.onConversionDataFail("network unreachable");
        return;
    }
    const nlohmann::json payload = {{"af_status", "Organic"}, {"is_first_launch", s.journal->LastSequenceNumber() == 0},
                                    {"install_time", Clock::UtcNow().ToUnixSeconds()}};
    if (s.listener.onConversionDataSuccess)
        s.listener.onConversionDataSuccess(payload.dump());
}

void AttributionAgent::StopTracking(bool stop)
{
    State& s = state();
    if (s.stopped != stop)
        Log(stop ? "tracking stopped" : "tracking resumed");
    s.stopped = stop;
    updatePosting();
}

bool AttributionAgent::IsTrackingStopped() { return state().stopped; }
bool AttributionAgent::Started() { return state().started; }

// Looks in memory first, then in the saved file, and makes a new id only when neither gives a
// usable one. SendEvent calls this, so the file may first appear with the first recorded event.
std::string AttributionAgent::GetDeviceId()
{
    State& s = state();
    if (!s.deviceId.empty())
        return s.deviceId;
    const std::string path = Paths::Join(analyticsDir(), "attribution_device_id");
    std::string saved;
    if (ReadSmallFile(path, 256, &saved)) {
        // Removes the line ending that saving adds, which would otherwise fail the character check
        // below.
        while (!saved.empty() && (saved.back() == '\n' || saved.back() == '\r'))
            saved.pop_back();
        // At least 16 characters, all hex digits or dashes; an empty file fails on length. An id
        // made below has 16 + 1 + 16 = 33 and passes.
        bool ok = saved.size() >= 16;
        for (unsigned char c : saved)
            ok = ok && ((std::isxdigit(c) != 0) || c == '-');
        if (ok)
            return s.deviceId = saved;
        eng::Log::Warning("[Attribution] damaged device id file; a new id is made");
    }
    std::random_device rd;
    // Joins two random draws into one 64-bit seed; the cast comes before the shift because
    // shifting a 32-bit value by 32 is undefined.
    std::mt19937_64 gen((static_cast<uint64_t>(rd()) << 32) ^ rd());
    char buf[40];
    const uint64_t a = gen(), b = gen();
    std::snprintf(buf, sizeof buf, "%016llx-%016llx", static_cast<unsigned long long>(a),
                  static_cast<unsigned long long>(b));
    // Kept in memory before the save, so a failed write still leaves one id for the rest of this
    // run.
    s.deviceId = buf;
    Paths::EnsureDir(analyticsDir());
    if (!WriteFileAtomically(path, s.deviceId + "\n"))
        eng::Log::Error("[Attribution] cannot save the device id; it changes next launch");
    return s.deviceId;
}

bool AttributionAgent::SendEvent(const std::string& eventName, const std::map<std::string, std::string>& values)
{
    State& s = state();
    // Refused events are logged and dropped, not queued for a later start.
    if (!s.started || s.stopped) {
        Log("event " + eventName + " not recorded: " + (s.started ? "tracking is stopped" : "the SDK is not started"));
        return false;
    }
    nlohmann::ordered_json body = {{"event", eventName}, {"values", nlohmann::ordered_json::object()}};
    for (const auto& [key, value] : values)
        body["values"][key] = value;
    body["device_id"] = GetDeviceId();
    return s.journal->Append(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void AttributionAgent::Log(const std::string& line) { eng::Log::Info("[Attribution] " + line); }

AnalyticsJournal& LocalAttributionControls::Journal() { return *state().journal; }

void LocalAttributionControls::Reset()
{
    State& s = state();
    // Replaces every field, the journal object included, so a reference obtained earlier from
    // Journal() is no longer valid.
    s = State{};
}

}  // namespace eng
