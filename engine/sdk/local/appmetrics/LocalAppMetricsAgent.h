#pragma once

#include "engine/sdk/appmetrics/AppMetricsAgent.h"
#include "engine/sdk/local/journal/AnalyticsJournal.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

// The local app-metrics SDK, a working stand-in: reports are buffered in memory and written as JSON lines to
// <data dir>/analytics/app_metrics.jsonl when the buffer is sent (on request, once it holds
// BufferLimit reports, and when the session pauses). Each line holds a sequence number, the kind,
// the time of the report ("timestamp", ms since 1970 on Clock::UtcNow) and the report; a line
// reaches the file whole or not at all. Kinds:
//   "activation"      every Activate: "app_version" and "activation" = "install" (the first
//                     activation on this device), "update" (the first one handled as an update, or
//                     a new app version since the last one) or "launch"
//   "session_start"   the first resume after activation, or a resume after a pause longer than
//                     the session timeout; "session" numbers the sessions on this device
//   "session_pause", "session_resume"
//   "event", "revenue"
// Activation and session lines carry the environment values the app last set (SetEnvironment) as
// "params", revenue lines the parameters given with them. What the SDK remembers between launches
// (the last app version, the session count) is in analytics/app_metrics_state.json. The shared
// AnalyticsJournal keeps the file and, when a collector is set, posts it while statistics sending
// is on. Posting starts with the first SetStatisticsSending(true), so the game's consent decision
// comes before anything leaves the device.
// Safe to call from any thread.
class LocalAppMetricsAgent final : public AppMetricsAgent {
public:
    static constexpr size_t BufferLimit = 20;

    // Opens the journal (repairing a line torn by a crash) and continues its sequence numbers.
    void Activate(const AppMetricsConfig& config) override;
    bool activated() const override;
    const AppMetricsConfig& config() const override { return mConfig; }
    AnalyticsJournal& journal() { return mJournal; }

    void ReportEvent(const std::string& name, const AppMetricsParams& params) override;
    void ReportRevenue(double price, const std::string& currency, const AppMetricsParams& params) override;
    // Values (level, coins, cohort, ...) attached to the activation and session lines from now on.
    void SetEnvironment(AppMetricsParams environment) override;
    // Writes every buffered report now. False when the journal could not be written (the reports
    // stay buffered for the next attempt).
    bool SendEventsBuffer() override;

    void PauseSession() override;
    void ResumeSession() override;
    // With statistics sending off, reports are dropped and nothing is posted.
    void SetStatisticsSending(bool enabled) override;

    size_t BufferedCount() const;
    int64_t LastSequenceNumber() const;
    std::string JournalPath() const;
    int64_t SessionNumber() const;

private:
    void Buffer(std::string lineBody);
    void BufferLocked(std::string lineBody);
    void BufferLifecycleLocked(const char* type, int64_t session, const char* extraKey = nullptr, double extraValue = 0);
    bool FlushLocked();
    void SaveStateLocked() const;

    mutable std::mutex mMutex;
    AppMetricsConfig mConfig;
    bool mActivated = false;
    bool mPaused = false;
    bool mSessionOpen = false;
    int64_t mPausedAtMs = 0;
    int64_t mSession = 0;
    AppMetricsParams mEnvironment;
    std::string mStatePath;
    std::vector<std::string> mBuffer; // line bodies without the sequence number
    AnalyticsJournal mJournal;
};

} // namespace eng
