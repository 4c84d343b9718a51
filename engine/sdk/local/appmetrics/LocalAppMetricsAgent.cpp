/*
 * Buffers reports as JSON line bodies and appends them to a journal, while a small state file
 * carries the app version and session count from one launch to the next. Reports may arrive before
 * activation; they wait in the buffer and can be written only once Activate has opened the
 * journal. Public methods take mMutex and then call the helpers ending in Locked, which expect it
 * to be held already, because std::mutex cannot be locked twice by one thread. Session state
 * changes only through Activate, PauseSession and ResumeSession.
 */
#include "engine/sdk/local/appmetrics/LocalAppMetricsAgent.h"

#include "engine/core/BoundedFile.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/sdk/local/journal/AnalyticsJournalHost.h"

#include <nlohmann/json.hpp>


#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <type_traits>

namespace eng {

std::unique_ptr<AppMetricsAgent> AppMetricsAgent::Create() { return std::make_unique<LocalAppMetricsAgent>(); }

namespace {

constexpr size_t kMaxBuffered = 1000; // before activation nothing can be written; keep memory bounded
constexpr std::size_t kMaxStateBytes = 64UL * 1024;

// The divisor is the number of ticks in a millisecond, and integer division drops any fraction of
// one.
int64_t NowUnixMillis()
{
    return (Clock::UtcNow().Ticks() - DateTime::UnixEpochTicks) / (DateTime::TicksPerSecond / 1000);
}

// A report's line body: its kind and time first, then its own fields.
nlohmann::ordered_json Body(const char* type)
{
    // An ordered_json keeps insertion order, so the kind and time stay in front; a plain json
    // object would sort its keys.
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["type"] = type;
    body["timestamp"] = NowUnixMillis();
    return body;
}

struct SavedState {
    std::string appVersion;
    int64_t sessions = 0;
};

// What earlier launches left; nothing when there is no such file (or it cannot be used).
std::optional<SavedState> ReadState(const std::string& path)
{
    std::string error;
    const std::optional<std::string> text = BoundedFile::ReadText(path, kMaxStateBytes, &error);
    if (!text) {
        // Only an error that begins with "not found" counts as no earlier launch. Other read
        // failures give an empty state instead, so Activate does not take a device with an
        // unreadable file for a new install.
        if (error.rfind("not found", 0) == 0)
            return std::nullopt;
        Log::Warning("[AppMetrics] " + path + " is not a state file of ours (" + error + "); starting over");
        return SavedState{};
    }
    SavedState state;
    // Each field is checked by itself, so a missing one or one of the wrong type keeps its default
    // while the other is still used. A negative session count is refused as well and stays 0.
    try {
        const auto j = nlohmann::json::parse(*text);
        if (const auto v = j.find("app_version"); v != j.end() && v->is_string())
            state.appVersion = v->get<std::string>();
        if (const auto n = j.find("sessions"); n != j.end() && n->is_number_integer() && n->get<int64_t>() >= 0)
            state.sessions = n->get<int64_t>();
    } catch (const std::exception&) {
        Log::Warning("[AppMetrics] damaged state file " + path + "; starting over");
    }
    return state;
}

nlohmann::ordered_json ToJson(const AppMetricsParams& params)
{
    nlohmann::ordered_json obj = nlohmann::ordered_json::object();
    for (const auto& entry : params) {
        const auto& key = entry.first;
        // The visitor stores the alternative the variant holds, so a number stays a JSON number
        // and is not turned into text.
        std::visit([&obj, &key](const auto& v) { obj[key] = v; }, entry.second);
    }
    return obj;
}

std::string Dump(const nlohmann::ordered_json& j)
{
    // Indent -1 puts the whole object on one line, as a line-based journal needs. The replace
    // handler swaps invalid UTF-8 for U+FFFD; the default handler would throw out of the reporting
    // call.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace

void LocalAppMetricsAgent::Activate(const AppMetricsConfig& config)
{
    std::lock_guard lock(mMutex);
    mConfig = config;
    const std::string dir = Paths::Join(Paths::DataDir(), "analytics");
    mJournal.Open(dir, "app_metrics");
    mJournal.SetCollector(CollectorSettings::FromPlatformSettings());
    AnalyticsJournalHost::Ensure();
    mStatePath = Paths::Join(dir, "app_metrics_state.json");
    const std::optional<SavedState> saved = ReadState(mStatePath);
    // Read after Open, which supplies the last sequence number. Both traces must be absent for a
    // first activation: with the state file gone but the journal at number 40, the kind is
    // "launch".
    const bool first = !saved && mJournal.LastSequenceNumber() == 0;
    const char* kind = first ? (mConfig.handleFirstActivationAsUpdate ? "update" : "install")
                             : (saved && !saved->appVersion.empty() && saved->appVersion != mConfig.appVersion ? "update" : "launch");
    // Continues the count without opening a session: with 4 saved, the next ResumeSession starts
    // session 5.
    mSession = saved ? saved->sessions : 0;
    mActivated = true;
    mPaused = false;
    mSessionOpen = false;
    // Must follow the choice of kind, since it replaces the saved version with the current one
    // that the choice compares against.
    SaveStateLocked();
    nlohmann::ordered_json body = Body("activation");
    body["app_version"] = mConfig.appVersion;
    body["activation"] = kind;
    body["params"] = ToJson(mEnvironment);
    // mActivated is already true here, so this line can trigger the first write: 19 reports
    // waiting from before plus this one reach the limit of 20.
    BufferLocked(Dump(body));
    if (mConfig.logs)
        Log::Info("[AppMetrics] activated; journal " + mJournal.Path());
}

void LocalAppMetricsAgent::SaveStateLocked() const
{
    nlohmann::ordered_json state = nlohmann::ordered_json::object();
    state["app_version"] = mConfig.appVersion;
    state["sessions"] = mSession;
    // A failed write is only logged; the session count in memory goes on, and the next save tries
    // again.
    if (!WriteFileAtomically(mStatePath, Dump(state) + "\n"))
        Log::Error("[AppMetrics] cannot replace " + mStatePath);
}

void LocalAppMetricsAgent::SetEnvironment(AppMetricsParams environment)
{
    std::lock_guard lock(mMutex);
    mEnvironment = std::move(environment);
}

void LocalAppMetricsAgent::BufferLifecycleLocked(const char* type, int64_t session, const char* extraKey, double extraValue)
{
    nlohmann::ordered_json body = Body(type);
    body["session"] = session;
    if (extraKey)
        body[extraKey] = extraValue;
    body["params"] = ToJson(mEnvironment);
    BufferLocked(Dump(body));
}

bool LocalAppMetricsAgent::activated() const
{
    std::lock_guard lock(mMutex);
    return mActivated;
}

void LocalAppMetricsAgent::ReportEvent(const std::string& name, const AppMetricsParams& params)
{
    // The time is taken and the JSON built before Buffer takes the lock, so other threads wait
    // only for the push itself.
    nlohmann::ordered_json body = Body("event");
    body["event"] = name;
    body["params"] = ToJson(params);
    Buffer(Dump(body));
}

void LocalAppMetricsAgent::ReportRevenue(double price, const std::string& currency, const AppMetricsParams& params)
{
    nlohmann::ordered_json body = Body("revenue");
    body["price"] = price;
    body["currency"] = currency;
    body["params"] = ToJson(params);
    Buffer(Dump(body));
}

void LocalAppMetricsAgent::Buffer(std::string lineBody)
{
    std::lock_guard lock(mMutex);
    BufferLocked(std::move(lineBody));
}

void LocalAppMetricsAgent::BufferLocked(std::string lineBody)
{
    // Covers lifecycle lines too: with sending off, activation and session lines are dropped like
    // events.
    if (!mConfig.statisticsSending)
        return;
    // After activation the cap matters only when writes keep failing. At 1000 held lines the
    // oldest goes first, so the newest 1000 remain.
    if (mBuffer.size() >= kMaxBuffered) {
        Log::Warning("[AppMetrics] buffer full; the oldest report is dropped");
        mBuffer.erase(mBuffer.begin());
    }
    mBuffer.push_back(std::move(lineBody));
    // Tests for at least the limit, so after a failed write leaves 20 or more lines, each further
    // report tries again.
    if (mActivated && mBuffer.size() >= BufferLimit)
        FlushLocked();
}

bool LocalAppMetricsAgent::SendEventsBuffer()
{
    std::lock_guard lock(mMutex);
    return FlushLocked();
}

bool LocalAppMetricsAgent::FlushLocked()
{
    if (mBuffer.empty())
        return true;
    if (!mActivated)
        return false;
    // Append returns how many lines it took from the front, and just those are removed. If 12 of
    // 20 are taken, 8 stay in order for the next attempt and the result is false.
    const size_t sent = mJournal.Append(mBuffer);
    mBuffer.erase(mBuffer.begin(), mBuffer.begin() + static_cast<std::ptrdiff_t>(sent));
    return mBuffer.empty();
}

void LocalAppMetricsAgent::PauseSession()
{
    std::lock_guard lock(mMutex);
    // A repeated pause adds no second line and keeps the first pause time, so the pause is
    // measured from its true start.
    if (mActivated && mSessionOpen && !mPaused) {
        BufferLifecycleLocked("session_pause", mSession);
        mPausedAtMs = NowUnixMillis();
    }
    mPaused = true;
    // Comes after the pause line is buffered, so that line goes out in the same write.
    FlushLocked();
}

void LocalAppMetricsAgent::ResumeSession()
{
    std::lock_guard lock(mMutex);
    if (mActivated) {
        // Milliseconds to seconds: paused at 1000 and resumed at 13500 gives 12.5. With a timeout
        // of 10 that opens a new session; a pause of exactly 10 would only resume the old one.
        const double pausedSeconds = mPaused && mSessionOpen ? (NowUnixMillis() - mPausedAtMs) / 1000.0 : 0.0;
        if (!mSessionOpen || pausedSeconds > mConfig.sessionTimeoutSec) {
            ++mSession;
            mSessionOpen = true;
            // The new number is saved before its line is buffered, so a crash afterwards does not
            // lead the next launch to use it again.
            SaveStateLocked();
            BufferLifecycleLocked("session_start", mSession);
        } else if (mPaused) {
            BufferLifecycleLocked("session_resume", mSession, "paused_seconds", pausedSeconds);
        }
    }
    mPaused = false;
}

int64_t LocalAppMetricsAgent::SessionNumber() const
{
    std::lock_guard lock(mMutex);
    return mSession;
}

void LocalAppMetricsAgent::SetStatisticsSending(bool enabled)
{
    std::lock_guard lock(mMutex);
    mConfig.statisticsSending = enabled;
    mJournal.SetPostingAllowed(enabled);
    // Discards reports not yet written; lines already handed to the journal are not touched here.
    if (!enabled)
        mBuffer.clear();
}

size_t LocalAppMetricsAgent::BufferedCount() const
{
    std::lock_guard lock(mMutex);
    return mBuffer.size();
}

int64_t LocalAppMetricsAgent::LastSequenceNumber() const
{
    return mJournal.LastSequenceNumber();
}

std::string LocalAppMetricsAgent::JournalPath() const
{
    return mJournal.Path();
}

} // namespace eng
